// SPDX-License-Identifier: MIT
// The real program's menus and window, driven from outside: the sound switches on the screen, in the
// sound output and in the preferences file, by click and by key; the help page and the home page
// handed to the desktop's opener; the window's close box; the game paused while another window has
// the focus.
#include "end_to_end.h"
#include "layout/identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The disk driver writes what the device plays: 44100 frames a second, two 16-bit samples each.
const std::size_t kSoundBytesPerSecond = 44100 * 4;

class Menus : public EndToEnd {
protected:
    // prefs.raw as the game leaves it with the music switched off and the effects on.
    void expectMusicOffEffectsOnSaved() {
        const std::string prefs = dir.read("prefs.raw");
        ASSERT_EQ(prefs.size(), 16u);
        EXPECT_EQ(prefs[8], 0) << "music";
        EXPECT_EQ(prefs[9], 1) << "effects";
    }
    // The program started, its dialog answered with Ok, its first frame on the screen and the pointer
    // away from every button. With `diskSound` the mixed output goes to the file "sound.raw".
    void startPlaying(bool diskSound = false) {
        const char* suiteDriver = getenv("SDL_AUDIODRIVER");
        const std::string driver = suiteDriver ? suiteDriver : "";
        if (diskSound) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", dir.file("sound.raw").c_str(), 1);
        }
        start();
        if (suiteDriver) {
            setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        unsetenv("SDL_DISKAUDIOFILE");
        ASSERT_TRUE(answerDialog("press:Ok"));
        findWindow();
        point(300, 470);
        firstFrame();
    }
    // A click, and the pointer away again, so that it hides no label.
    void clickAndLeave(int x, int y) {
        click(x, y);
        point(300, 470);
    }
    void quit() {
        click(580, 440);
        expectCleanEnd();
    }

    // What the opener was handed, once it holds `lines` lines and a moment has passed for any more.
    std::string openedLines(int lines) {
        const auto count = [&] {
            const std::string text = dir.read("opened");
            return std::count(text.begin(), text.end(), '\n');
        };
        for (int i = 0; i < 100 && count() < lines; ++i) usleep(100000);
        usleep(500000);
        return dir.read("opened");
    }

    // The sound output written so far, in bytes, and its loudest sample from byte `from` on (up to
    // byte `to`).
    std::size_t soundBytes() { return dir.read("sound.raw").size(); }
    int loudestFrom(std::size_t from, std::size_t to = SIZE_MAX) {
        const std::string bytes = dir.read("sound.raw");
        int loudest = 0;
        for (std::size_t at = from & ~std::size_t{3}; at + 2 <= std::min(bytes.size(), to); at += 2) {
            int16_t sample;
            std::memcpy(&sample, bytes.data() + at, 2);
            loudest = std::max(loudest, std::abs(int{sample}));
        }
        return loudest;
    }
    // The output's length once its last fifth of a second is silent: what the mixer played after the
    // music was switched off has reached the file, however far behind the driver writes.
    std::size_t soundFallenSilent() {
        const std::size_t fifth = kSoundBytesPerSecond / 5;
        for (int i = 0; i < 100; ++i) {
            const std::size_t size = soundBytes();
            if (size >= fifth && loudestFrom(size - fifth) == 0) return size;
            usleep(100000);
        }
        ADD_FAILURE() << "the sound output never fell silent";
        return soundBytes();
    }
    // Waits until the output holds `bytes`.
    void soundWrittenTo(std::size_t bytes) {
        for (int i = 0; i < 100 && soundBytes() < bytes; ++i) usleep(100000);
        ASSERT_GE(soundBytes(), bytes);
    }
};

TEST_F(Menus, TheSoundSwitchesStrikeTheirLabelsSilenceTheEffectsAndAreSaved) {
    startPlaying(true);
    const Screen first = capture();
    EXPECT_FALSE(struck(first, kMusicStrike));
    EXPECT_FALSE(struck(first, kEffectsStrike));

    // Both off: the music goes quiet with its switch, and nothing the game does is heard.
    clickAndLeave(590, 327);
    captureUntil([](const Screen& s) { return struck(s, kMusicStrike); });
    clickAndLeave(590, 347);
    captureUntil([](const Screen& s) { return struck(s, kEffectsStrike) && struck(s, kMusicStrike); });
    const std::size_t silentFrom = soundFallenSilent();
    clickAndLeave(420, 440); // Play: a click, then a row of cubes that falls
    const Screen ready = captureUntil([&](const Screen& s) { return s.differs(first, 100, 140, 227, 171); });
    throwBall();
    captureUntil([&](const Screen& s) { return s.differs(ready, 384, 321, 440, 343); }); // it scored
    soundWrittenTo(soundBytes() + kSoundBytesPerSecond / 2); // past the landing's effect
    EXPECT_EQ(loudestFrom(silentFrom), 0);

    // Effects on again: the line goes, and the next throw is heard.
    clickAndLeave(590, 347);
    captureUntil([](const Screen& s) { return !struck(s, kEffectsStrike) && struck(s, kMusicStrike); });
    // The ball back at rest at its anchor, as it was before the first throw.
    captureUntil([&](const Screen& s) { return !s.differs(ready, 157, 310, 184, 336); });
    const std::size_t heardFrom = soundBytes();
    throwBall();
    for (int i = 0; i < 100 && loudestFrom(heardFrom) < 1000; ++i) usleep(100000);
    EXPECT_GE(loudestFrom(heardFrom), 1000);

    // The music switch back on and off again, its line with it.
    clickAndLeave(590, 327);
    captureUntil([](const Screen& s) { return !struck(s, kMusicStrike); });
    clickAndLeave(590, 327);
    captureUntil([](const Screen& s) { return struck(s, kMusicStrike); });

    quit();
    expectMusicOffEffectsOnSaved();
}

// The music's volume from the settings window (F2), heard in the mixed output while the window is
// still open: 50 brings the music's loudest samples 10 dB down (a third of their amplitude, 0.31 as
// measured; the music's own swell between two seconds and the next is allowed for), and 0 silences it.
TEST_F(Menus, TheMusicsVolumeIsHeardAtOnce) {
    const std::size_t twoSeconds = 2 * kSoundBytesPerSecond;
    startPlaying(true);
    std::size_t from = soundBytes();
    soundWrittenTo(from + twoSeconds);
    const int full = loudestFrom(from, from + twoSeconds);
    ASSERT_GE(full, 1000) << "the music was not heard";
    commandOutput("xdotool windowfocus --sync " + window + " key F2");
    EXPECT_EQ(waitForExit(spawnProcess({DIALOG_DRIVER, "Settings", "set:Music volume:50"})), 0);
    // What the mixer had played before the change has reached the file.
    soundWrittenTo(soundBytes() + kSoundBytesPerSecond / 2);
    from = soundBytes();
    soundWrittenTo(from + twoSeconds);
    const double half = static_cast<double>(loudestFrom(from, from + twoSeconds)) / full;
    EXPECT_GT(half, 0.25) << "softer than 12 dB down";
    EXPECT_LT(half, 0.40) << "louder than 8 dB down";
    EXPECT_EQ(waitForExit(spawnProcess({DIALOG_DRIVER, "Settings", "set:Music volume:0"})), 0);
    soundFallenSilent();
    EXPECT_EQ(waitForExit(spawnProcess({DIALOG_DRIVER, "Settings", "press:Close"})), 0);
    quit();
    EXPECT_NE(dir.read("config/vumo/settings.ini").find("music_volume=0\n"), std::string::npos);
}

TEST_F(Menus, AClickLetGoAtOnceCountsEveryTime) {
    struct Case {
        const char* name;
        int x, y;
        bool opensTable; // else it is the music switch
    };
    const Case cases[] = {
        {"the music switch", 590, 327, false},
        {"the best score's figure", 480, 365, true},
    };
    startPlaying();
    bool musicOn = true;
    for (int round = 1; round <= 5; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", click " << round);
            const pid_t driver = c.opensTable ? spawnProcess({DIALOG_DRIVER, "Best games", "press:Ok"}) : -1;
            instantClick(c.x, c.y);
            if (c.opensTable) {
                EXPECT_EQ(waitForExit(driver), 0) << "the table of best games did not open";
            }
            point(300, 470); // the pointer off the label
            if (!c.opensTable) {
                musicOn = !musicOn;
                captureUntil([&](const Screen& s) { return struck(s, kMusicStrike) != musicOn; });
            }
        }
    }
    quit();
    expectMusicOffEffectsOnSaved();
}

TEST_F(Menus, HelpHandsTheOpenerTheHelpPageBesideTheProgramInTheGamesLanguage) {
    struct Case {
        const char* language;
        const char* caption;
        const char* ok;
        const char* quit;
        const char* page;
    };
    const Case cases[] = {
        {"C", "Welcome to Vumo!", "Ok", "Quit", "/help/help.html"},
        {"fr", "Bienvenue dans Vumo!", "Valider", "Quitter", "/help/fr/help.html"},
    };
    const char* suites = getenv("LANGUAGE");
    const std::string suiteLanguage = suites ? suites : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        dir.write("opened", "");
        setenv("LANGUAGE", c.language, 1);
        setenv("CANCEL_LABEL", c.quit, 1);
        dialogCaption = c.caption;
        start();
        ASSERT_TRUE(answerDialog(std::string("press:") + c.ok));
        findWindow();
        point(300, 470);
        firstFrame();
        clickAndLeave(600, 367);
        // The program knows its directory from the system, with every link resolved.
        char* programDirectory = realpath(dir.path().c_str(), nullptr);
        ASSERT_NE(programDirectory, nullptr);
        EXPECT_EQ(openedLines(1), std::string(programDirectory) + c.page + "\n");
        std::free(programDirectory);
        quit();
        window.clear();
    }
    setenv("LANGUAGE", suiteLanguage.c_str(), 1);
}

TEST_F(Menus, KeysWorkTheSwitchesAndHelpAsTheirButtonsDoAndControlQQuits) {
    startPlaying(true);
    const auto press = [&](const char* keys) {
        commandOutput("xdotool key --window " + window + " " + keys);
    };
    const std::size_t playing = soundBytes();
    soundWrittenTo(playing + kSoundBytesPerSecond / 2);
    EXPECT_GE(loudestFrom(playing), 1000) << "the music was not heard";

    // M silences the music in the output.
    press("m");
    captureUntil([](const Screen& s) { return struck(s, kMusicStrike); });
    soundFallenSilent();
    press("e");
    captureUntil([](const Screen& s) { return struck(s, kEffectsStrike); });
    press("e");
    captureUntil([](const Screen& s) { return !struck(s, kEffectsStrike); });

    press("F1");
    char* programDirectory = realpath(dir.path().c_str(), nullptr);
    ASSERT_NE(programDirectory, nullptr);
    EXPECT_EQ(openedLines(1), std::string(programDirectory) + "/help/help.html\n");
    std::free(programDirectory);

    // Q alone does nothing, and the game goes on answering; with Control it is Quit.
    press("q");
    usleep(300000);
    press("m");
    captureUntil([](const Screen& s) { return !struck(s, kMusicStrike); });
    press("m");
    captureUntil([](const Screen& s) { return struck(s, kMusicStrike); });
    press("ctrl+q");
    expectCleanEnd();
    expectMusicOffEffectsOnSaved();
}

TEST_F(Menus, TheLinkAreaOpensTheHomePageOncePerPressHoweverLongItIsHeld) {
    startPlaying();
    point(576, 135);
    const std::string once = std::string(layout::identity::homePage) + "\n";
    // Held until the address has gone out, and a second longer: dozens of frames with the button down.
    commandOutput("xdotool mousedown 1");
    openedLines(1);
    commandOutput("xdotool sleep 1 mouseup 1");
    EXPECT_EQ(openedLines(1), once);
    commandOutput("xdotool mousedown 1");
    openedLines(2);
    commandOutput("xdotool mouseup 1");
    EXPECT_EQ(openedLines(2), once + once);
    point(300, 470);
    quit();
}

TEST_F(Menus, TheCloseBoxEndsTheProgramAndSavesThePreferences) {
    startPlaying();
    clickAndLeave(590, 327);
    captureUntil([](const Screen& s) { return struck(s, kMusicStrike); });
    X11Client desktop;
    desktop.askToClose(std::stoul(window));
    expectCleanEnd();
    expectMusicOffEffectsOnSaved();
}

TEST_F(Menus, AnotherWindowWithTheFocusPausesTheGameUntilAClick) {
    startPlaying();
    X11Client desktop;
    const unsigned long other = desktop.makeWindow();
    ASSERT_NE(other, 0u);

    // Play, and the focus elsewhere as soon as the game has seen the click, while the new row falls for
    // some 0.8 s and the statistics columns glide.
    click(420, 440);
    commandOutput("xdotool windowfocus --sync " + std::to_string(other));
    Screen held = capture();
    bool still = false;
    for (int i = 0; i < 20 && !still; ++i) {
        usleep(500000);
        const Screen next = capture();
        still = next.rgb == held.rgb;
        held = next;
    }
    ASSERT_TRUE(still) << "the screen kept moving without the focus";
    // "PAUSED" as the held screen shows it, which hides the field.
    const auto paused = [&](const Screen& s) { return !s.differs(held, 90, 150, 250, 170); };

    // Back in focus, the game stays paused until a click, which resumes it with the row still falling.
    commandOutput("xdotool windowfocus --sync " + window);
    usleep(500000);
    EXPECT_EQ(capture().rgb, held.rgb) << "the game went on before the click";
    commandOutput("xdotool click 1");
    const Screen resumed = captureUntil([&](const Screen& s) { return !paused(s); });
    const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
    EXPECT_FALSE(bottomRowFull(resumed, background)) << "the row stopped falling only once it had landed";
    captureUntil([&](const Screen& s) { return bottomRowFull(s, background); });
    quit();
}

} // namespace
