// SPDX-License-Identifier: MIT
// The start-up dialog on a real GTK display, pressed through the accessibility tree by a helper
// process while the dialog runs modally here.
#include "game/game.h"
#include "game/language.h"

#include "child_process.h"
#include "temp_dir.h"
#include "tests/x11_client.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char kCaption[] = "Welcome to Vumo!";

// The dialog's words in a language of the game's.
struct sWords {
    const char* language;
    const char* caption;
    const char* fullScreen;
    const char* quit;
};
const sWords kEnglish = {"", kCaption, "Play Full Screen", "Quit"};
const sWords kFrench = {"fr", "Bienvenue dans Vumo!", "Jouer en plein écran", "Quitter"};
const sWords kGerman = {"de", "Willkommen bei Vumo!", "Im Vollbild spielen", "Beenden"};
const sWords kSpanish = {"es", "¡Te damos la bienvenida a Vumo!", "Jugar a pantalla completa", "Salir"};

class WelcomeDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Whatever goes wrong, the driver presses Quit; a dialog that still will not end fails the run.
        setenv("CANCEL_LABEL", "Quit", 1);
        alarm(60);
        isWindowed = true;
        // Addresses go to a recording opener instead of a browser.
        opened = dir.file("opened");
        dir.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n");
        chmod(dir.file("xdg-open").c_str(), 0755);
        savedPath = getenv("PATH");
        setenv("PATH", (dir.path() + ":" + savedPath).c_str(), 1);
        std::snprintf(urlSite, sizeof urlSite, "https://games.example/more");
        UseLanguage("", VUMO_LOCALE_DIR);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        UseLanguage("", VUMO_LOCALE_DIR);
        alarm(0);
    }

    // Runs the dialog in the language of `words` while the driver performs `actions`; returns
    // ShowWelcomeDialog's answer.
    bool answer(const std::vector<std::string>& actions, const sWords& words = kEnglish) {
        UseLanguage(words.language, VUMO_LOCALE_DIR);
        setenv("CANCEL_LABEL", words.quit, 1);
        std::vector<std::string> driver = {DIALOG_DRIVER, words.caption};
        driver.insert(driver.end(), actions.begin(), actions.end());
        const pid_t pid = spawnProcess(driver);
        EXPECT_GT(pid, 0);
        const bool result = ShowWelcomeDialog();
        EXPECT_EQ(waitForExit(pid), 0);
        return result;
    }

    // The addresses the opener was given, one a line, once its children have had time to run.
    std::string openedAddresses() {
        for (int i = 0; i < 100 && dir.read("opened").empty(); ++i) usleep(20000);
        return dir.read("opened");
    }

    TempDir dir;
    std::string opened;
    std::string savedPath;
};

TEST_F(WelcomeDialog, OkStartsWindowedOrFullScreenAsTheBoxSays) {
    // The box starts as the mode the settings left: checked for full screen.
    struct Case {
        const char* name;
        const sWords& words;
        bool startsWindowed;
        std::vector<std::string> actions;
        bool windowed;
    };
    const Case cases[] = {
        {"box left unchecked", kEnglish, true, {"centred", "press:Ok"}, true},
        {"box checked", kEnglish, true, {"press:Play Full Screen", "press:Ok"}, false},
        {"box checked then unchecked",
         kEnglish,
         true,
         {"press:Play Full Screen", "press:Play Full Screen", "press:Ok"},
         true},
        {"box left checked from last time", kEnglish, false, {"press:Ok"}, false},
        {"box unchecked from last time", kEnglish, false, {"press:Play Full Screen", "press:Ok"}, true},
        {"in French, box checked",
         kFrench,
         true,
         {"centred", "press:Jouer en plein écran", "press:Valider"},
         false},
        {"in German, box left unchecked", kGerman, true, {"press:OK"}, true},
        {"in Spanish, box checked",
         kSpanish,
         true,
         {"press:Jugar a pantalla completa", "press:Aceptar"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        isWindowed = c.startsWindowed;
        EXPECT_TRUE(answer(c.actions, c.words));
        EXPECT_EQ(isWindowed, c.windowed);
    }
    EXPECT_EQ(openedAddresses(), "");
}

TEST_F(WelcomeDialog, EnterPressesOk) {
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        bool windowed;
    };
    const Case cases[] = {
        {"as the dialog opens", {"key:Return"}, true},
        {"after the box is checked", {"press:Play Full Screen", "key:Return"}, false},
        {"on the keypad", {"key:KP_Enter"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        isWindowed = true;
        EXPECT_TRUE(answer(c.actions));
        EXPECT_EQ(isWindowed, c.windowed);
    }
    EXPECT_EQ(openedAddresses(), "") << "Enter is not the other default button's";
}

TEST_F(WelcomeDialog, QuitAnswersFalseAndLeavesTheModeAlone) {
    for (const sWords& words : {kEnglish, kFrench, kGerman, kSpanish}) {
        SCOPED_TRACE(words.caption);
        EXPECT_FALSE(
            answer({std::string("press:") + words.fullScreen, std::string("press:") + words.quit}, words));
        EXPECT_TRUE(isWindowed);
    }
}

TEST_F(WelcomeDialog, MoreGamesInFrenchOpensTheGamesPage) {
    EXPECT_TRUE(answer({"press:Plus de jeux…", "press:Valider"}, kFrench));
    EXPECT_EQ(openedAddresses(), "https://games.example/more\n");
}

TEST_F(WelcomeDialog, MoreGamesOpensTheGamesPageAndKeepsTheDialogOpen) {
    EXPECT_TRUE(answer({"press:Get More Games...", "open", "press:Get More Games...", "press:Ok"}));
    EXPECT_TRUE(isWindowed);
    // Both presses reach the opener, one each.
    for (int i = 0; i < 100 && openedAddresses().size() < 2 * std::string(urlSite).size() + 2; ++i) {
        usleep(20000);
    }
    EXPECT_EQ(openedAddresses(), "https://games.example/more\nhttps://games.example/more\n");
}

// A button clicked keeps the focus in GTK, where Enter would press it again: the focus goes back to
// Ok, so that Enter starts the game.
TEST_F(WelcomeDialog, EnterAfterMoreGamesPressesOk) {
    EXPECT_TRUE(answer({"click:Get More Games...", "key:Return", "gone"}));
    EXPECT_EQ(openedAddresses(), "https://games.example/more\n") << "opened once";
}

// Full screen switched in the settings window shows in the dialog's box once the window is closed,
// and Enter then answers the dialog as Ok, rather than opening the window again.
TEST_F(WelcomeDialog, TheSettingsWindowsFullScreenShowsInTheBoxAndEnterThenPressesOk) {
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    int failed = 0;
    std::thread drivers([&] {
        const std::vector<std::vector<std::string>> steps = {
            {DIALOG_DRIVER, kCaption, "click:Settings\u2026"},
            {DIALOG_DRIVER, "Settings", "press:Full screen", "press:Close", "gone"},
            {DIALOG_DRIVER, kCaption, "is:Play Full Screen:on", "key:Return", "gone"},
        };
        for (const auto& step : steps) failed += waitForExit(spawnProcess(step)) != 0;
    });
    EXPECT_TRUE(ShowWelcomeDialog());
    drivers.join();
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(isWindowed);
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(WelcomeDialog, NeitherEscapeNorTheWindowsCloseDismissIt) {
    EXPECT_FALSE(answer({"key:Escape", "open", "press:Quit"}));

    // The close a window manager's close box sends, from another program, once the dialog is up.
    std::thread closer([] {
        const std::string id =
            commandOutput("xdotool search --sync --onlyvisible --name '^Welcome to Vumo!$'");
        X11Client().askToClose(std::stoul(id.substr(0, id.find('\n'))));
    });
    EXPECT_FALSE(answer({"open", "press:Quit"}));
    closer.join();
}

} // namespace
