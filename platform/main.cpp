// The program's entry point: the C runtime's main stands in for the system's start and hands over to
// the game's entry with no instance, no command line and the plain show state.
// Depends on: nothing. Limits: the command-line arguments are not passed on; the game takes none.
// kept: the game's entry has the Windows name and four arguments, none of which carries anything here.
extern int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow);

int main() {
    return WinMain(nullptr, nullptr, nullptr, 0);
}
