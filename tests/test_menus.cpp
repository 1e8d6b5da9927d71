// SPDX-License-Identifier: MIT
// The play screen's buttons, clicked with the real pointer of a real window (xdotool on Xvfb), and the
// sounds they start, read from the real sound objects.
#include "play_screen.h"

#include "sound/KSound.h"
#include "srcs/KInput.h"
#include "tests/x11_client.h"

#include "game_effects.h"
#include "ogg_encoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Drives the menus through X: the helpers move the pointer or the button with xdotool, take input
// until KInput reports the change, and leave it to frame() to let the menus act on it. A press and
// its release therefore need a frame each to be noticed. The tests share one window, one recorder
// of effects and the game's globals; SetUp restores the field, score, preferences and game-over
// state, while a test that changes the pace, the pause or the music object puts it back itself.
class Menus : public PlayScreen {
public:
    static void SetUpTestSuite() {
        PlayScreen::SetUpTestSuite();
        // The base class has to open the window first, as --sync waits for one of this title.
        // Should the command print nothing, atol gives 0, which SetUp refuses.
        windowId = std::atol(
            commandOutput("xdotool search --sync --name '^Vumo! screen test$' | head -n 1").c_str());
        effects = new GameEffects;
    }
    static void TearDownTestSuite() {
        delete effects;
        effects = nullptr;
        PlayScreen::TearDownTestSuite();
    }

protected:
    void SetUp() override {
        PlayScreen::SetUp();
        ASSERT_NE(windowId, 0);
        // Addresses and documents go to a recording opener instead of a browser.
        opened = opener.file("opened");
        // Appends its first argument as a line of its own, so the number of lines is the number of
        // openings.
        opener.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n");
        chmod(opener.file("xdg-open").c_str(), 0755);
        savedPath = getenv("PATH");
        // Put in front, the recorder is found before a real xdg-open, while the rest of the path
        // still serves xdotool and the shell.
        setenv("PATH", (opener.path() + ":" + savedPath).c_str(), 1);

        release();
        frame(); // both menus remember the button up
        for (sCube& cell : gameField) cell = sCube{0, 0.0f, 0, kNoBonus};
        // Set after the frame above, so that nothing that frame did carries over into the test.
        gGameover = true;
        gScore = 0;
        gPrefs = sPreferences{50.0, 1, 1, {}};
        effects->silence();
    }
    void TearDown() override {
        release();
        setenv("PATH", savedPath.c_str(), 1);
    }

    // Moves the pointer to (x, y) of the window's client area, and waits until the game can see it.
    static void point(int x, int y) {
        commandOutput("xdotool mousemove --window " + std::to_string(windowId) + " " + std::to_string(x) +
                      " " + std::to_string(y));
        // Gives up after 200 tries of a millisecond or more, so a lost event ends in a failed
        // expectation and not in a hang.
        for (int i = 0; i < 200 && (KInput::getMouseX() != x || KInput::getMouseY() != y); ++i) {
            usleep(1000);
            KInput::takeInput();
        }
    }
    static void press() { button("mousedown"); }
    static void release() { button("mouseup"); }
    static void button(const char* action) {
        // The state to wait for; if the button is already in it, the loop ends at once, as when
        // SetUp releases a button that is up.
        const bool down = std::string(action) == "mousedown";
        commandOutput(std::string("xdotool ") + action + " 1");
        for (int i = 0; i < 200 && KInput::getLeftButtonState() != down; ++i) {
            usleep(1000);
            KInput::takeInput();
        }
    }

    // One frame of the two menus, in the frame loop's order.
    static void frame() {
        clearScreen();
        DoThePrefMenu();
        DisplayNoMusic();
        DoTheMenus();
    }
    // A press and release at (x, y), one frame each.
    static void click(int x, int y) {
        point(x, y);
        press();
        frame();
        release();
        frame();
    }

    std::string openedLines() {
        // The opener runs on its own after the click, so its first line gets up to a second (50
        // times 20 ms) to appear. Once the file holds a line, only the pause below is waited.
        for (int i = 0; i < 50 && opener.read("opened").empty(); ++i) usleep(20000);
        usleep(100000); // a second opening would have arrived by now
        return opener.read("opened");
    }

    // Tells whether row y has the strike's colour from x1 up to but not including x2: struck(330,
    // 577, 613) reads 577 to 612, and one other pixel makes it false.
    static bool struck(int y, int x1, int x2) {
        for (int x = x1; x < x2; ++x) { // the last point is not lit
            const ScreenPixel p = pixel(x, y);
            if (p.r != 255 || p.g != 204 || p.b != 102) return false;
        }
        return true;
    }

    static long windowId;
    static inline GameEffects* effects = nullptr;
    TempDir opener;
    std::string opened;
    std::string savedPath;
};

long Menus::windowId = 0;

TEST_F(Menus, PlayStartsAGameOnlyOnAReleaseInsideWhileTheGameIsOver) {
    struct Case {
        const char* name;
        int pressX, pressY, releaseX, releaseY;
        bool starts;
    };
    // Only the place of the release decides. The bounds themselves are outside: x 385 and y 460
    // start nothing, while 386 and 459 do.
    const Case cases[] = {
        {"press inside, release outside", 420, 440, 300, 440, false},
        {"release on the left bound", 300, 440, 385, 440, false},
        {"release on the bottom bound", 420, 400, 420, 460, false},
        {"press outside, release inside", 420, 400, 386, 459, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameover = true;
        point(c.pressX, c.pressY);
        press();
        frame();
        point(c.releaseX, c.releaseY);
        // Shows the menus the button still held at the new place, before the release there.
        frame();
        release();
        frame();
        EXPECT_EQ(!gGameover, c.starts);
    }
    // The new game begins with its entry row complete.
    for (int c = 0; c < kFieldSize; ++c) EXPECT_EQ(fieldCell(c, 0).zoom, 1.0f);

    // While the game runs, Play reacts to the pointer but not to a click.
    gScore = 7;
    click(420, 440);
    EXPECT_FALSE(gGameover);
    EXPECT_EQ(gScore, 7);
}

TEST_F(Menus, AButtonUnderThePointerIsSwollen) {
    // The pointer away from the button gives the same pixel's state at rest, to compare with.
    point(300, 300);
    frame();
    EXPECT_FALSE(pixel(378, 440).fromSheet());
    point(420, 440);
    frame();
    EXPECT_TRUE(pixel(378, 440).fromSheet()); // a tenth wider than its 84 pixels
}

TEST_F(Menus, TheMusicSwitchTogglesOnEachClickAndIsStruckWhileOff) {
    EXPECT_FALSE(struck(330, 577, 613));
    point(590, 327);
    press();
    frame();
    // The press alone must change nothing; the switch turns on the release.
    EXPECT_EQ(gPrefs.music, 1);
    release();
    frame();
    EXPECT_EQ(gPrefs.music, 0);
    EXPECT_TRUE(struck(330, 577, 613));
    // A further frame with the button up must not turn the switch again.
    frame();
    EXPECT_TRUE(struck(330, 577, 613));
    click(590, 327);
    EXPECT_EQ(gPrefs.music, 1);
    EXPECT_FALSE(struck(330, 577, 613));
}

TEST_F(Menus, ThePaceAndTodaysSwitchChooseTheNextGameOnlyBetweenGames) {
    const int paceX = 510, paceY = 428, todayX = 510, todayY = 450;
    struct Case {
        const char* name;
        bool gameOver;
        EPace pace;
        bool todays;
        int x, y;
        EPace paceAfter;
        bool todaysAfter;
    };
    // The pace goes round from classic to fast to relaxed and back. With today's game on, a click
    // on the pace only leaves that game, so relaxed stays relaxed.
    const Case cases[] = {
        {"classic to fast", true, EPace::classic, false, paceX, paceY, EPace::fast, false},
        {"fast to relaxed", true, EPace::fast, false, paceX, paceY, EPace::relaxed, false},
        {"relaxed to classic", true, EPace::relaxed, false, paceX, paceY, EPace::classic, false},
        {"today's game on", true, EPace::fast, false, todayX, todayY, EPace::fast, true},
        {"today's game off", true, EPace::fast, true, todayX, todayY, EPace::fast, false},
        {"a pace chosen leaves today's game", true, EPace::relaxed, true, paceX, paceY, EPace::relaxed,
         false},
        {"during a game the pace stays", false, EPace::classic, false, paceX, paceY, EPace::classic, false},
        {"during a game today's switch stays", false, EPace::classic, false, todayX, todayY, EPace::classic,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameover = c.gameOver;
        gGameIsTodays = false;
        gPace = c.pace;
        gTodaysGame = c.todays;
        click(c.x, c.y);
        EXPECT_EQ(gPace, c.paceAfter);
        EXPECT_EQ(gTodaysGame, c.todaysAfter);
        // Draws the state the click left, for the strike to be read from.
        frame();
        EXPECT_EQ(struck(452, 480, 542), !c.todaysAfter) << "today's switch is struck out while off";
    }
    gPace = EPace::classic;
    gTodaysGame = false;
}

TEST_F(Menus, AStoredSwitchByteOfTwoCountsAsOnAndTheFirstClickMakesItOne) {
    gPrefs.music = 2;
    gPrefs.sfx = 2;
    frame();
    EXPECT_EQ(gVolumeSfx, 100);
    EXPECT_FALSE(struck(330, 577, 613));
    // This click takes 2 to 1, which is still on, so the volume stays 100; the next one takes 1 to
    // 0 and silences the effects.
    click(590, 327);
    click(590, 347);
    EXPECT_EQ(gPrefs.music, 1);
    EXPECT_EQ(gPrefs.sfx, 1);
    EXPECT_EQ(gVolumeSfx, 100);
    click(590, 327);
    click(590, 347);
    EXPECT_EQ(gPrefs.music, 0);
    EXPECT_EQ(gPrefs.sfx, 0);
    EXPECT_EQ(gVolumeSfx, 0);
    EXPECT_TRUE(struck(330, 577, 613));
    EXPECT_TRUE(struck(350, 571, 615));
}

TEST_F(Menus, HelpOpensTheHelpPageBesideTheProgram) {
    click(600, 367);
    const std::string lines = openedLines();
    const std::string suffix = "/help/help.html\n";
    // Without this a shorter text would make the unsigned subtraction below wrap, and substr
    // throw.
    ASSERT_GE(lines.size(), suffix.size());
    EXPECT_EQ(lines.substr(lines.size() - suffix.size()), suffix);
    // The first newline being the last character means that exactly one line was written.
    EXPECT_EQ(lines.find('\n'), lines.size() - 1);
}

TEST_F(Menus, TheLinkAreaOpensOncePerPressHoweverLongItIsHeld) {
    point(570, 135);
    press();
    for (int i = 0; i < 5; ++i) frame();
    release();
    frame();
    const std::string once = openedLines();
    EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), 1);
    press();
    frame();
    release();
    frame();
    const std::string twice = openedLines();
    // The record is not cleared in between, so two lines mean one opening for each press.
    EXPECT_EQ(std::count(twice.begin(), twice.end(), '\n'), 2);
}

TEST_F(Menus, PlayClicksAndStartsAGameWhileTheSwitchesAndHelpMakeNoSound) {
    struct Case {
        const char* name;
        int x, y;
        bool gameOver, effectsOn;
        Effects sounds; // StartGame's complete entry row plays "fall"
    };
    // With the effects off, Play's sounds are still started, at volume 0, so they are expected in
    // the list.
    const Case cases[] = {
        {"Play while the game is over", 420, 440, true, true, {{"click", 100}, {"fall", 100}}},
        {"Play with the effects off", 420, 440, true, false, {{"click", 0}, {"fall", 0}}},
        {"Play during a game", 420, 440, false, true, {}},
        {"music switch", 590, 327, true, true, {}},
        {"effects switch", 590, 347, true, true, {}},
        {"help", 600, 367, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameover = c.gameOver;
        gPrefs = sPreferences{50.0, 1, static_cast<unsigned char>(c.effectsOn ? 1 : 0), {}};
        frame(); // the effects' volume follows the switch
        // Forgets what sounded before, so that the click's own sounds are compared.
        effects->silence();
        click(c.x, c.y);
        EXPECT_EQ(effects->sounding(), c.sounds);
    }
}

TEST_F(Menus, TheMusicPlaysAtHalfLevelSofterWhilePausedAndNotAtAllWhenOff) {
    // A tenth of a second of silence will do, as the buffer's level is read and not its samples.
    opener.write("tune.ogg", sound_support::encodeOgg(std::vector<int16_t>(4410, 0), 1, 44100));
    snd_music = new KSound;
    ASSERT_TRUE(snd_music->loadStream(opener.file("tune.ogg").c_str()));
    struct Case {
        const char* name;
        unsigned char music;
        bool paused;
        long level; // of the music's buffer, in hundredths of a decibel
    };
    // The scale is steeper than amplitude: going from volume 50 to 25 takes off 14.49 dB, where
    // halving the amplitude would take about 6. Off is expected at -10000, paused or not.
    const Case cases[] = {
        {"on: volume 50, 18.62 dB down", 1, false, -1862},
        {"on and paused: volume 25, 33.11 dB down", 1, true, -3311},
        {"off", 0, false, -10000},
        {"off and paused", 0, true, -10000},
        {"on again", 1, false, -1862},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPrefs.music = c.music;
        gPaused = c.paused;
        frame();
        EXPECT_EQ(snd_music->getBufferVolume(), c.level);
    }
    gPaused = false;
    delete snd_music;
    // The frames of later tests run the same menus, so the global must not keep pointing at the
    // deleted sound.
    snd_music = nullptr;
}

// Last: once asked to quit, the window stays quitting.
TEST_F(Menus, QuitEndsTheLoopEvenDuringAGame) {
    gGameover = false;
    // Shows that no earlier test has asked to quit, without which the check after the click would
    // prove nothing.
    EXPECT_FALSE(KWindow::isQuit());
    click(580, 440);
    EXPECT_TRUE(KWindow::isQuit());
    // The click sounds alone: "fall" would mean that a game had been started.
    EXPECT_EQ(effects->sounding(), (Effects{{"click", 100}}));
}

} // namespace
