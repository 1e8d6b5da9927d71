// SPDX-License-Identifier: MIT
// The running game's dialogs under a window manager (openbox): the table of best games and the box
// that says the help page cannot be opened belong to the game window. Clicked, the game leaves them in
// front with the focus; they lie over its middle, windowed and full screen; and the keys and clicks
// given meanwhile change nothing once the dialog is gone. F1 with an opener that fails, or with none,
// says where the help page is. The settings window applies each change while it is open and keeps it;
// the list of keys names them.
#include "end_to_end.h"

#include "layout/screen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace screen = layout::screen;

int centreX(const layout::sRect& area) {
    return (area.x1 + area.x2) / 2;
}
int centreY(const layout::sRect& area) {
    return (area.y1 + area.y2) / 2;
}

class Dialogs : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        windowManager = spawnProcess({"openbox"}, dir.file("openbox.log"));
        ASSERT_GT(windowManager, 0);
        for (int i = 0; i < 100 && !managed(); ++i) usleep(100000);
        ASSERT_TRUE(managed()) << dir.read("openbox.log");
    }
    void TearDown() override {
        EndToEnd::TearDown();
        if (windowManager > 0) {
            kill(windowManager, SIGTERM);
            waitForExit(windowManager, 5);
        }
    }
    static bool managed() {
        return commandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    }

    // The game started windowed or full screen, its first frame drawn.
    void startGame(bool fullScreen) {
        start();
        ASSERT_TRUE(fullScreen ? answerDialog("press:Play Full Screen", "press:Ok")
                               : answerDialog("press:Ok"));
        ASSERT_NO_FATAL_FAILURE(findWindow());
        point(300, 470);
        firstFrame();
    }
    // The id of the shown window with that caption, other than the game's; empty when none comes
    // within 15 s.
    std::string dialogWindow(const std::string& caption) {
        for (int i = 0; i < 150; ++i) {
            const std::string ids =
                commandOutput("xdotool search --onlyvisible --name '" + caption + "'") + "\n";
            for (std::size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1) {
                const std::string id = ids.substr(at, end - at);
                if (!id.empty() && id != window) return id;
            }
            usleep(100000);
        }
        return "";
    }
    static std::string hex(const std::string& id) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%lx", std::stoul(id));
        return text;
    }
    // The window manager's active window is the dialog, within ten seconds: a loaded machine may keep
    // the window manager from running for a while.
    bool dialogHasTheFocus(const std::string& dialog) {
        for (int i = 0; i < 100; ++i) {
            const std::string active = commandOutput("xprop -root _NET_ACTIVE_WINDOW");
            if (active.find(hex(dialog)) != std::string::npos) return true;
            usleep(100000);
        }
        return false;
    }
    // Later in the stacking order than the game window: in front of it.
    bool inFront(const std::string& dialog) {
        const std::string stacking = commandOutput("xprop -root _NET_CLIENT_LIST_STACKING");
        const std::size_t game = stacking.find(hex(window)), over = stacking.find(hex(dialog));
        return game != std::string::npos && over != std::string::npos && over > game;
    }
    // The dialog's middle lies on the game window's, to the window manager's borders.
    void expectCentred(const std::string& dialog) {
        const WindowPlace game = placeOf(window), box = placeOf(dialog);
        EXPECT_NEAR(2 * box.x + box.width, 2 * game.x + game.width, 60) << "across";
        EXPECT_NEAR(2 * box.y + box.height, 2 * game.y + game.height, 60) << "down";
    }
    // A click on the Effects switch and the keys of the landing marker and the effects, with the dialog
    // up: none may reach the game, now or once the dialog is gone.
    void clickAndTypeAtTheGame(const std::string& dialog) {
        commandOutput("xdotool " + moveTo(centreX(screen::effectsArea), centreY(screen::effectsArea)) +
                      " click 1");
        EXPECT_TRUE(dialogHasTheFocus(dialog)) << "the dialog takes the focus back";
        EXPECT_TRUE(inFront(dialog));
        commandOutput("xdotool key a e");
        // Sent to the game window itself, as a stuck focus would deliver them: the game takes them
        // in, and must drop them once the dialog returns.
        commandOutput("xdotool key --window " + window + " a e");
    }
    // Quit pressed; the switches as the program left them.
    void quitAndExpectSwitchesUntouched() {
        click(centreX(screen::quitArea), centreY(screen::quitArea));
        expectCleanEnd();
        const std::string prefs = dir.read("prefs.raw");
        ASSERT_EQ(prefs.size(), 16u);
        EXPECT_EQ(prefs[9], 1) << "the effects still on";
        EXPECT_NE(dir.read("config/vumo/settings.ini").find("landing=1"), std::string::npos)
            << "the landing marker still on\n"
            << dir.read("config/vumo/settings.ini");
    }

    pid_t windowManager = -1;
};

TEST_F(Dialogs, TheTableBelongsToTheGameWindowAndWhatReachedTheGameIsDropped) {
    struct Case {
        const char* name;
        bool fullScreen;
        bool byKey; // S, else a click on the BEST figure
    };
    const Case cases[] = {
        {"windowed, by S", false, true},
        {"windowed, by the BEST figure", false, false},
        {"full screen, by S", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startGame(c.fullScreen));
        if (c.byKey) {
            commandOutput("xdotool windowfocus --sync " + window + " key s");
        } else {
            click(centreX(screen::bestScoreArea), centreY(screen::bestScoreArea));
        }
        const std::string table = dialogWindow("^Best games$");
        ASSERT_FALSE(table.empty());
        EXPECT_TRUE(dialogHasTheFocus(table));
        expectCentred(table);
        clickAndTypeAtTheGame(table);
        const pid_t driver = spawnProcess({DIALOG_DRIVER, "Best games", "press:Ok"});
        EXPECT_EQ(waitForExit(driver), 0);
        // Frames drawn after the dialog, in which anything replayed would have acted.
        point(300, 460);
        point(300, 470);
        quitAndExpectSwitchesUntouched();
    }
}

TEST_F(Dialogs, HelpThatNoProgramOpensSaysWhereThePageIs) {
    struct Case {
        const char* name;
        const char* opener; // the opener on PATH; none when empty
    };
    const Case cases[] = {
        {"an opener that fails", "#!/bin/sh\nexit 4\n"},
        {"no opener", ""},
    };
    const std::string page = dir.path() + "/help/help.html";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(dir.file("bin/xdg-open").c_str());
        if (c.opener[0] != '\0') {
            dir.write("bin/xdg-open", c.opener);
            chmod(dir.file("bin/xdg-open").c_str(), 0755);
        }
        // Only the test's own programs: none of the host's openers.
        setenv("PATH", dir.file("bin").c_str(), 1);
        start();
        setenv("PATH", (dir.file("bin") + ":" + savedPath).c_str(), 1);
        ASSERT_TRUE(answerDialog("press:Ok"));
        ASSERT_NO_FATAL_FAILURE(findWindow());
        point(300, 470);
        firstFrame();
        commandOutput("xdotool windowfocus --sync " + window + " key F1");
        const std::string box = dialogWindow("^Vumo!$");
        ASSERT_FALSE(box.empty());
        EXPECT_TRUE(dialogHasTheFocus(box));
        expectCentred(box);
        clickAndTypeAtTheGame(box);
        const pid_t driver = spawnProcess({DIALOG_DRIVER, "--box", "says:" + page, "press:OK"});
        EXPECT_EQ(waitForExit(driver), 0) << "the box names " << page;
        point(300, 460);
        point(300, 470);
        quitAndExpectSwitchesUntouched();
        EXPECT_NE(dir.read("stderr").find(page), std::string::npos) << "and says so on standard error";
        EXPECT_EQ(dir.read("opened"), "");
    }
}

// The settings window, opened from the start-up dialog, by F2 or by Ctrl+comma: each control driven as
// a screen reader does changes at once what the game shows (a switch's strike, full screen) while the
// window is still open over it, and is kept in settings.ini and prefs.raw once the game has ended.
// The list of keys comes from the window's Keys button and from Ctrl+question.
TEST_F(Dialogs, TheSettingsWindowAppliesEachChangeAtOnceAndKeepsIt) {
    enum class Shows { nothing, musicStruck, effectsStruck, fullScreen };
    struct Case {
        const char* name;
        const char* keys;                 // typed at the game; empty: the start-up dialog's button
        std::vector<std::string> actions; // on the settings window, which stays open after them
        Shows shows;                      // what the game window shows meanwhile
        std::vector<std::string> kept;    // lines of settings.ini
        int music, effects;               // prefs.raw's switches
    };
    const Case cases[] = {
        {"from the start-up dialog: pace, today's game, the music's volume",
         "",
         {"press:Fast", "press:Today's game", "set:Music volume:30"},
         Shows::nothing,
         {"pace=fast", "todays_game=1", "music_volume=30", "effects_volume=100"},
         1,
         1},
        {"by F2: another pace, the marker, the effects and their volume",
         "F2",
         {"press:Relaxed", "press:Landing marker", "set:Effects volume:0", "press:Effects"},
         Shows::effectsStruck,
         {"pace=relaxed", "landing=0", "effects_volume=0", "music_volume=100", "todays_game=0"},
         1,
         0},
        {"by Ctrl+comma: the music off",
         "ctrl+comma",
         {"press:Music"},
         Shows::musicStruck,
         {"pace=classic"},
         0,
         1},
        {"by F2: full screen", "F2", {"press:Full screen"}, Shows::fullScreen, {"fullscreen=1"}, 1, 1},
        {"the list of keys from the window", "F2", {"press:Keys"}, Shows::nothing, {"landing=1"}, 1, 1},
    };
    const std::string screenSize = commandOutput("xdotool getdisplaygeometry");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(dir.file("config/vumo/settings.ini").c_str());
        std::remove(dir.file("prefs.raw").c_str());
        if (c.keys[0] == '\0') {
            start();
            ASSERT_TRUE(answerDialog("press:Settings\u2026"));
        } else {
            ASSERT_NO_FATAL_FAILURE(startGame(false));
            commandOutput("xdotool windowfocus --sync " + window + " key " + c.keys);
        }
        std::vector<std::string> words = {DIALOG_DRIVER, "Settings"};
        words.insert(words.end(), c.actions.begin(), c.actions.end());
        EXPECT_EQ(waitForExit(spawnProcess(words)), 0);
        if (c.shows == Shows::musicStruck) {
            EXPECT_TRUE(
                struck(captureUntil([](const Screen& s) { return struck(s, kMusicStrike); }), kMusicStrike));
        } else if (c.shows == Shows::effectsStruck) {
            EXPECT_TRUE(struck(captureUntil([](const Screen& s) { return struck(s, kEffectsStrike); }),
                               kEffectsStrike));
        } else if (c.shows == Shows::fullScreen) {
            std::string size;
            for (int i = 0; i < 100 && size != screenSize; ++i) {
                const WindowPlace place = placeOf(window);
                size = std::to_string(place.width) + " " + std::to_string(place.height);
                usleep(100000);
            }
            EXPECT_EQ(size, screenSize) << "the game window covers the screen";
        }
        if (c.actions.back() == "press:Keys") {
            const pid_t keys = spawnProcess({DIALOG_DRIVER, "Keys", "text:Help page", "text:Settings",
                                             "text:Keys", "text:Full screen on or off", "press:Close"});
            EXPECT_EQ(waitForExit(keys), 0);
        }
        EXPECT_EQ(waitForExit(spawnProcess({DIALOG_DRIVER, "Settings", "press:Close"})), 0);
        if (c.keys[0] == '\0') {
            EXPECT_TRUE(answerDialog("press:Ok"));
            ASSERT_NO_FATAL_FAILURE(findWindow());
            firstFrame();
        }
        kill(program, SIGTERM);
        expectCleanEnd();
        const std::string kept = dir.read("config/vumo/settings.ini");
        for (const std::string& line : c.kept)
            EXPECT_NE(kept.find(line + "\n"), std::string::npos) << line << "\n" << kept;
        const std::string prefs = dir.read("prefs.raw");
        ASSERT_EQ(prefs.size(), 16u);
        EXPECT_EQ(prefs[8], c.music) << "music";
        EXPECT_EQ(prefs[9], c.effects) << "effects";
    }
}

TEST_F(Dialogs, CtrlQuestionListsTheKeys) {
    ASSERT_NO_FATAL_FAILURE(startGame(false));
    commandOutput("xdotool windowfocus --sync " + window + " key ctrl+question");
    const std::string list = dialogWindow("^Keys$");
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(dialogHasTheFocus(list));
    EXPECT_TRUE(inFront(list));
    const pid_t driver = spawnProcess(
        {DIALOG_DRIVER, "Keys", "text:Pause or resume", "text:Table of best games", "press:Close"});
    EXPECT_EQ(waitForExit(driver), 0);
    quitAndExpectSwitchesUntouched();
}

} // namespace

namespace {

// The last line of a recorded game's trace: its final frame and score.
std::string finalScore(const std::string& game) {
    std::ifstream in(std::string(VUMO_SOURCE_DIR "/tests/replays/") + game + ".trace");
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    std::istringstream words(last);
    std::string frame, score;
    words >> frame >> score;
    return score;
}

// A best game watched from the table, at 4x, plays through to its end on its recorded score and field
// (the program says so when it does not) and gives the game back, the table then opening again.
TEST_F(Dialogs, ABestGameWatchedFromTheTableEndsOnItsRecordedScore) {
    // A whole game at 4x, on a machine that may be loaded.
    alarm(300);
    const std::string score = finalScore("classic_keys");
    ASSERT_FALSE(score.empty());
    for (const char* folder : {"data-home", "data-home/vumo", "data-home/vumo/replays"})
        mkdir(dir.file(folder).c_str(), 0700);
    dir.write("data-home/vumo/scores.ini",
              "[scores]\nscore1=" + score + "\nname1=Keys\ndate1=2026-12-21\nseconds1=99\n");
    std::ifstream recorded(VUMO_REPLAYS_OUT "/classic_keys.vumogame", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 59u) << "test_replays leaves the recording";
    dir.write("data-home/vumo/replays/classic-" + score + "-2026-12-21-99.vumogame", bytes);

    ASSERT_NO_FATAL_FAILURE(startGame(false));
    const Screen before = capture();
    commandOutput("xdotool windowfocus --sync " + window + " key s");
    ASSERT_FALSE(dialogWindow("^Best games$").empty());
    const pid_t driver = spawnProcess({DIALOG_DRIVER, "Best games", "choose:0", "press:Watch", "gone"});
    // Finding the table, choosing its row and seeing it go took over 20 s under a sanitizer on a busy
    // machine.
    ASSERT_EQ(waitForExit(driver, 60), 0);
    // "REPLAY" over the lid.
    captureUntil([&](const Screen& s) {
        return s.differs(before, screen::replayX + 20, screen::replayY + 8, screen::replayX + 80,
                         screen::replayY + 22);
    });
    commandOutput("xdotool windowfocus --sync " + window + " key Tab");
    // While the game is watched the table does not open; once it has ended, it does.
    std::string table;
    for (int i = 0; i < 60 && table.empty(); ++i) {
        commandOutput("xdotool key --window " + window + " s");
        if (commandOutput("xdotool search --onlyvisible --name '^Best games$'").empty()) {
            sleep(1);
            continue;
        }
        table = dialogWindow("^Best games$");
    }
    ASSERT_FALSE(table.empty()) << "the watched game never ended";
    EXPECT_EQ(dir.read("stderr").find("did not end as it was recorded"), std::string::npos)
        << dir.read("stderr");
    const pid_t closer = spawnProcess(
        {DIALOG_DRIVER, "Best games", "row:0:1|" + score + "|Keys|2026-12-21|1:39", "press:Ok", "gone"});
    EXPECT_EQ(waitForExit(closer), 0);
    point(300, 460);
    quitAndExpectSwitchesUntouched();
}

} // namespace
