// SPDX-License-Identifier: MIT
// The real program played from the keyboard: Play, pause and resume, a throw aimed with the arrows,
// full screen and back, today's game and the pace chosen, and the settings it leaves.
#include "end_to_end.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

class Keys : public EndToEnd {
protected:
    void startPlaying() {
        start();
        ASSERT_TRUE(answerDialog("press:Ok"));
        findWindow();
        point(300, 470);
        firstFrame();
    }
    // Keys as xdotool names them, typed at the game window.
    void press(const std::string& keys) { commandOutput("xdotool key " + keys); }
    void quit() {
        click(580, 440);
        expectCleanEnd();
    }

    const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
};

// "PAUSED" over the middle of the field, where the background shows the field's floor.
bool showsPaused(const Screen& s, const Screen& background) {
    return s.differs(background, 90, 150, 250, 170);
}

// The middle of every cell darker than the background shows it, but under the lid (row 0) and
// "PAUSED" (row 4).
bool fieldDarkened(const Screen& s, const Screen& background) {
    for (int row = 1; row < 9; ++row) {
        for (int column = 0; column < 9 && row != 4; ++column) {
            const int x = layout::screen::cellX(column) + 15, y = layout::screen::cellY(row) + 15;
            const unsigned char *p = s.at(x, y), *b = background.at(x, y);
            if (p[0] > b[0] || p[1] > b[1] || p[2] > b[2] || p[0] + p[1] + p[2] >= b[0] + b[1] + b[2])
                return false;
        }
    }
    return true;
}

TEST_F(Keys, PauseHidesTheFieldAndHoldsAFallingRowStillUntilPressedAgain) {
    startPlaying();
    // Play, and the pause as soon as the game has seen the click, while the new row falls for some
    // 0.8 s.
    click(420, 440);
    commandOutput("xdotool key --window " + window + " p");
    point(300, 470);
    const Screen paused = captureUntil([&](const Screen& s) { return showsPaused(s, background); });
    saveScreenshot(window, "paused.png");
    EXPECT_TRUE(fieldDarkened(paused, background));
    sleep(1);
    EXPECT_EQ(capture().rgb, paused.rgb) << "the screen moved while paused";

    // Resumed, the row falls on from where it was held.
    press("Pause");
    const Screen resumed = captureUntil([&](const Screen& s) { return !showsPaused(s, background); });
    EXPECT_FALSE(bottomRowFull(resumed, background)) << "the row landed while paused";
    captureUntil([&](const Screen& s) { return bottomRowFull(s, background); });

    // Paused again with the row down, the field shows what it showed with the row up: no cube.
    press("p");
    const Screen pausedAgain = captureUntil([&](const Screen& s) { return showsPaused(s, background); });
    EXPECT_FALSE(pausedAgain.differs(paused, layout::screen::fieldX, layout::screen::cellY(0),
                                     layout::screen::cellX(9), layout::screen::cellY(9)))
        << "the cubes show while paused";

    // A click resumes too; a pause asked for again then holds until it is asked to end.
    click(300, 470);
    captureUntil([&](const Screen& s) { return !showsPaused(s, background); });
    press("p");
    captureUntil([&](const Screen& s) { return showsPaused(s, background); });
    usleep(500000);
    EXPECT_TRUE(showsPaused(capture(), background)) << "the pause ended by itself";
    press("p");
    captureUntil([&](const Screen& s) { return !showsPaused(s, background); });
    quit();
}

TEST_F(Keys, EnterPlaysAndArrowsPullAThrowThatSpaceLetsGo) {
    startPlaying();
    const Screen over = capture();
    press("Return");
    captureUntil([&](const Screen& s) { return bottomRowFull(s, background); });
    usleep(300000); // the ball comes back once the field has settled
    const Screen settled = capture();
    EXPECT_FALSE(settled.differs(over, 384, 321, 440, 343)); // the score still reads 0

    // Fourteen pixels down, the mouse test's pull, onto the bottom row's column 4.
    std::string pull;
    for (int i = 0; i < 14; ++i) pull += " Down";
    commandOutput("xdotool key --window " + window + " --delay 30" + pull);
    usleep(100000);
    saveScreenshot(window, "landing_marker.png");
    press("space");
    const int x = 22 + 33 * 4 + 15, y = 23 + 31 * 8 + 15;
    captureUntil([&](const Screen& s) { return s.differs(settled, 384, 321, 440, 343); });
    captureUntil([&](const Screen& s) { return s.sameAs(background, x, y); });
    quit();
}

TEST_F(Keys, F11AndAltEnterSwitchFullScreenAndBackAndTheSettingsKeepIt) {
    startPlaying();
    const std::string screen = commandOutput("xdotool getdisplaygeometry | tr ' ' x");
    const auto geometry = [&] { return commandOutput("xdotool getwindowgeometry " + window); };
    const auto becomes = [&](const std::string& size) {
        for (int i = 0; i < 100 && geometry().find("Geometry: " + size) == std::string::npos; ++i)
            usleep(100000);
        EXPECT_NE(geometry().find("Geometry: " + size), std::string::npos) << geometry();
    };
    press("F11");
    becomes(screen);
    // Alt+Enter is the switch, not Play.
    press("alt+Return");
    becomes("640x480");
    usleep(1500000); // a row that Play brings in would have landed
    EXPECT_FALSE(bottomRowFull(capture(), background)) << "Alt+Enter started a game";
    press("F11");
    becomes(screen);
    press("F11");
    becomes("640x480");
    // T between games chooses today's game, whose switch then shows without its strike line.
    const Screen normal = capture();
    press("t");
    captureUntil([&](const Screen& s) { return s.differs(normal, 480, 452, 542, 453); });
    press("t");
    captureUntil([&](const Screen& s) { return !s.differs(normal, 480, 452, 542, 453); });
    // The marker's switch, the next game's pace (C: Classic to Fast) and the window are in the
    // settings the program leaves.
    press("a");
    press("c");
    press("F11");
    becomes(screen);
    press("ctrl+q");
    expectCleanEnd();
    EXPECT_EQ(dir.read("config/vumo/settings.ini"),
              "[window]\nwidth=640\nheight=480\nfullscreen=1\n[play]\nlanding=0\npace=fast\ntodays_game=0\n"
              "[sound]\nmusic_volume=100\neffects_volume=100\n");
}

} // namespace
