// The real program played from the keyboard: pause and resume.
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
    void press(const std::string& keys) { commandOutput("xdotool key --window " + window + " " + keys); }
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

TEST_F(Keys, PauseHoldsAFallingRowStillUntilPressedAgain) {
    startPlaying();
    // Play, and the pause at once, while the new row falls for some 0.8 s.
    point(420, 440);
    commandOutput("xdotool mousedown 1 sleep 0.1 mouseup 1 key --window " + window + " p");
    point(300, 470);
    const Screen paused = captureUntil([&](const Screen& s) { return showsPaused(s, background); });
    saveScreenshot(window, "paused.png");
    sleep(1);
    const Screen later = capture();
    EXPECT_EQ(later.rgb, paused.rgb) << "the screen moved while paused";
    EXPECT_FALSE(bottomRowFull(later, background)) << "the row landed while paused";

    press("Pause");
    captureUntil(
        [&](const Screen& s) { return bottomRowFull(s, background) && !showsPaused(s, background); });
    quit();
}

} // namespace
