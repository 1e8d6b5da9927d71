// The real program under Xvfb: its dialog answered through the accessibility tree, its window driven
// by xdotool with the real pointer and read back from the screen. With VUMO_SCREENSHOTS set to a
// directory, the dialog, the game over and a game in progress are saved there as pictures.
#include "end_to_end.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST_F(EndToEnd, APlayerStartsAGameScoresAndQuits) {
    start();
    if (getenv("VUMO_SCREENSHOTS")) {
        const std::string dialog =
            commandOutput("xdotool search --sync --onlyvisible --name '^Welcome to Vumo!$' | head -n 1");
        usleep(500000);
        saveScreenshot(dialog.substr(0, dialog.find('\n')), "dialog.png");
    }
    ASSERT_TRUE(answerDialog("press:Ok"));
    findWindow();
    point(300, 470); // away from every button

    // The first frames: the empty field over the background, the game-over picture over it, no cube.
    const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
    const Screen over = firstFrame();
    saveScreenshot(window, "game_over.png");
    for (int r = 1; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int x = 22 + 33 * c + 15, y = 23 + 31 * r + 15;
            const bool underGameOver = 100 <= x && x < 227 && 140 <= y && y < 171;
            EXPECT_EQ(over.sameAs(background, x, y), !underGameOver) << c << ", " << r;
        }
    }

    // Shown once, the still start screen is left alone: nothing on it moves, so no frame is presented
    // again; the pointer moving over it is. The pointer is put down anew, so that the frame showing it
    // has been presented before the count begins, however late a loaded machine drew the first ones.
    point(310, 470);
    X11Client display;
    EXPECT_EQ(display.presentsOver(std::stoul(window), 1500), 0)
        << "frames presented on the still start screen";

    // Live menus: Play swells under the pointer.
    EXPECT_GT(display.presentsOver(std::stoul(window), 0, [&] { point(420, 440); }), 0);
    captureUntil([&](const Screen& s) { return s.differs(over, 375, 416, 470, 462); });

    // Play fills the entry row at once, nine cubes that fall together to the bottom of the field.
    click(420, 440);
    point(300, 470);
    captureUntil([&](const Screen& s) { return bottomRowFull(s, background); });
    usleep(300000); // the ball comes back once the field has settled
    const Screen settled = capture();
    EXPECT_FALSE(settled.differs(over, 384, 321, 440, 343)); // the score still reads 0

    throwBall();
    captureUntil([&](const Screen& s) { return s.differs(settled, 384, 321, 440, 343); });
    saveScreenshot(window, "game.png");

    // Quit ends the program cleanly, leaving its preferences beside it.
    click(580, 440);
    expectCleanEnd();
    struct stat prefs {};
    ASSERT_EQ(stat(dir.file("prefs.raw").c_str(), &prefs), 0);
    EXPECT_EQ(prefs.st_size, 16);
}

TEST_F(EndToEnd, QuitInTheDialogEndsBeforeAnyWindow) {
    start();
    ASSERT_TRUE(answerDialog("press:Quit"));
    expectCleanEnd();
    EXPECT_NE(access(dir.file("prefs.raw").c_str(), F_OK), 0);
}

// The command line as a desktop program answers it, and a run that cannot open its window: the status,
// and words of what it printed on standard output and standard error.
TEST_F(EndToEnd, CommandLinesEndWithTheirStatus) {
    struct Case {
        const char* name;
        const char* arguments;
        bool withDisplay;
        int status;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {"help", "--help", true, 0, "Usage: vumo [--help | --version]", ""},
        {"version", "--version", true, 0, "vumo " VUMO_VERSION "\n", ""},
        {"the first option answered", "--version --help", true, 0, "vumo " VUMO_VERSION, ""},
        {"an unknown option", "--fullscreen", true, 2, "",
         "unknown option '--fullscreen'\nTry 'vumo --help'"},
        {"an argument", "scores.ini", true, 2, "", "unknown argument 'scores.ini'"},
        {"no display", "", false, 1, "", "no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string status = commandOutput("cd '" + dir.path() + "' && " +
                                                 (c.withDisplay ? "" : "env -u DISPLAY -u WAYLAND_DISPLAY ") +
                                                 "./vumo " + c.arguments + " >out 2>err; echo $?");
        EXPECT_EQ(status, std::to_string(c.status));
        EXPECT_NE(dir.read("out").find(c.out), std::string::npos) << dir.read("out");
        EXPECT_NE(dir.read("err").find(c.err), std::string::npos) << dir.read("err");
        if (*c.out == '\0') {
            EXPECT_EQ(dir.read("out"), "");
        }
    }
    EXPECT_NE(access(dir.file("prefs.raw").c_str(), F_OK), 0) << "no run got as far as the game";
}

} // namespace
