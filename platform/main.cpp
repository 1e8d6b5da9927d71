// The program's entry point. Windows starts a program at WinMain; here the C runtime's main stands in
// and hands over to the game's WinMain with no instance, no command line and the plain show state.
// Depends on: nothing. Limits: the command-line arguments are not passed on; the game takes none.
extern int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow);

int main() {
    return WinMain(nullptr, nullptr, nullptr, 0);
}
