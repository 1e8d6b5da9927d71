// SPDX-License-Identifier: MIT
// The program's entry point. Windows starts a program at WinMain; here the C runtime's main stands in:
// it answers the desktop's conventional options itself, names the program for the desktop, and hands
// over to the game's WinMain with no instance, the plain show state and, for a command line, the
// recorded game to watch if one is named.
// Depends on: platform/video.h; VUMO_APP_ID and VUMO_VERSION from the build. Limits: the game takes one
// option with an argument, --replay FILE; any other word on the command line is refused.
#include "platform/video.h"

#include <cstdio>
#include <cstring>

extern int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow);

namespace {

const char kUsage[] =
    "Usage: vumo [--help | --version | --replay FILE]\n"
    "Vumo!, an arcade puzzle game: smash groups of same-coloured cubes with a catapult "
    "ball.\n"
    "A dialog comes first; the game then plays in a window or on the whole screen.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "  --replay FILE\n"
    "             watch the recorded game in FILE (Tab: 1x or 4x; Escape or a click ends)\n";

// Status 2 for a command line that cannot be followed, as the shell's own tools have it.
constexpr int kMisused = 2;

} // namespace

// The options are taken in order, and the first one answered ends the program.
int main(int argc, char** argv) {
    char* replay = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--replay") == 0 && !replay) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fputs("vumo: --replay needs the file of a recorded game\nTry 'vumo --help' for more "
                           "information.\n",
                           stderr);
                return kMisused;
            }
            replay = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("vumo " VUMO_VERSION);
            return 0;
        }
        std::fprintf(stderr, "vumo: unknown %s '%s'\nTry 'vumo --help' for more information.\n",
                     argv[i][0] == '-' ? "option" : "argument", argv[i]);
        return kMisused;
    }
    platform::nameApplication(VUMO_APP_ID);
    return WinMain(nullptr, nullptr, replay, 0);
}
