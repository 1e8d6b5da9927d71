// SPDX-License-Identifier: MIT
// The table of best games on a real GTK display, at the end of a game and to look at, driven through
// the accessibility tree by a helper process while the dialog runs modally here: the name typed,
// the table showing it, the file holding it.
#include "game/game.h"
#include "game/language.h"
#include "srcs/KPlayerFiles.h"

#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Checks the score dialog from two sides: a driver process works through a list of actions on the
// open window, and scores.ini is then read back from a temporary folder. The state of the game
// lives in globals, which the fixture resets and a test sets before it lets a game end. The order
// matters: the driver is spawned first, since the call that opens the dialog blocks until it
// closes, and its exit status is collected afterwards, where zero means success.
const char kCaption[] = "Best games";

// Gives the local date, so it matches a date the game takes from the same clock and time zone. The
// buffer holds exactly the ten characters of a date such as 2026-03-04 and the closing NUL.
std::string today() {
    char date[11];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

class BestGames : public ::testing::Test {
protected:
    void SetUp() override {
        // Set anew for each test, because the language test overwrites it with its own button
        // labels and TearDown leaves it set.
        setenv("CANCEL_LABEL", "Ok", 1);
        // If the driver fails to close a modal dialog, nothing else in this process would. SIGALRM
        // then ends the whole run after 60 seconds instead of letting it hang; TearDown cancels
        // the alarm.
        alarm(60);
        setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
        // mkdir makes one level at a time, so share has to exist before share/vumo.
        mkdir(dir.file("share").c_str(), 0700);
        mkdir(dir.file("share/vumo").c_str(), 0700);
        // The scores 1200 and 800 leave room around them for the tests: 1500 enters at the top,
        // 1000 between the two.
        dir.write("share/vumo/scores.ini", "[scores]\nscore1=1200\nname1=Ann\ndate1=2026-03-04\nseconds1=95\n"
                                           "score2=800\nname2=Bob\ndate2=2025-12-31\nseconds2=61\n");
        char name[kNameBytes];
        // The rows the tests expect contain this name, so a failure here has to stop the test
        // before any dialog opens.
        ASSERT_TRUE(KPlayerFiles::getPlayerName(name, sizeof name));
        player = name;
        // gPace and gTodaysGame are the choice for the next game, gGamePace and gGameIsTodays
        // belong to the game being played. All four outlive a test, so a value left by the one
        // before would send a score to another table.
        gPace = EPace::classic;
        gTodaysGame = false;
        gGamePace = EPace::classic;
        gGameIsTodays = false;
        UseLanguage("", VUMO_LOCALE_DIR);
    }
    void TearDown() override {
        UseLanguage("", VUMO_LOCALE_DIR);
        unsetenv("XDG_DATA_HOME");
        alarm(0);
    }
    // A game that has just ended with `score` after `seconds` of play, entered while the driver
    // performs `actions`.
    void endGame(double score, long seconds, const std::vector<std::string>& actions) {
        gScore = score;
        gGameover = true;
        gScorePending = true;
        laBoule.moving = false;
        // The division rounds down and the added frame makes up for it. For 125 seconds, 125000 /
        // 14 gives 8928, and 8928 * 14 = 124992 falls just short of 125000; 8929 * 14 = 125006
        // reaches it, so the table shows 2:05 and not 2:04.
        gPlayedFrames = seconds * 1000 / 14 + 1;
        // Spawned before the dialog exists, since FollowTheGameEnd does not return until the
        // driver has pressed the button.
        const pid_t driver = spawnDriver(actions);
        FollowTheGameEnd();
        EXPECT_EQ(waitForExit(driver), 0);
    }
    // Builds the command line as program, window caption, then the actions in the order given. The
    // caller owns the returned process and has to wait for it, both to reap it and to learn
    // whether its actions succeeded.
    pid_t spawnDriver(const std::vector<std::string>& actions, const char* caption = kCaption) {
        std::vector<std::string> command = {DIALOG_DRIVER, caption};
        command.insert(command.end(), actions.begin(), actions.end());
        return spawnProcess(command);
    }

    TempDir dir;
    std::string player;
};

// 1500 beats Ann's 1200, so the new row is row 0 with rank 1 and Ann moves to row 1 with rank 2.
// Row 0 is checked before and after the typing: first it holds the account's name, then the typed
// one. The typed name contains an equals sign, quotes and a letter outside ASCII to try the file
// format as well.
TEST_F(BestGames, ANewBestGameIsNamedAndTheFileHoldsTheName) {
    const std::string date = today();
    std::vector<std::string> actions = {"text:New best game!",
                                        "selected:0",
                                        "row:0:1|1500|" + player + "|" + date + "|2:05",
                                        "row:1:2|1200|Ann|2026-03-04|1:35",
                                        "type:Zoë = \"1st\"",
                                        "row:0:1|1500|Zoë = \"1st\"|" + date + "|2:05",
                                        "press:Ok"};
    // With VUMO_SCREENSHOTS set to a directory, the dialog as the player sees it is saved there.
    if (const char* where = getenv("VUMO_SCREENSHOTS")) {
        // Inserted before the last action, so the picture is taken after the name is typed and
        // before the press closes the window.
        actions.insert(actions.end() - 1, std::string("shot:") + where + "/best_games.png");
    }
    endGame(1500, 125, actions);
    const std::string saved = dir.read("share/vumo/scores.ini");
    // The equals sign in the name is stored as %3D, while quotes and the UTF-8 letter stay as
    // typed. The match runs over four consecutive lines, so it also fixes the order of the keys.
    EXPECT_NE(saved.find("score1=1500\nname1=Zoë %3D \"1st\"\ndate1=" + date + "\nseconds1=125\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("name2=Ann\n"), std::string::npos) << saved;
}

// 1000 falls between 1200 and 800, so the game takes row 1, rank 2. Nothing is typed, hence the
// name in the file has to be the one the dialog offered.
TEST_F(BestGames, AGameFurtherDownIsSelectedWhereItEnteredAndKeepsTheAccountsName) {
    endGame(1000, 10,
            {"text:Your game is one of the ten best.", "selected:1",
             "row:1:2|1000|" + player + "|" + today() + "|0:10", "press:Ok"});
    EXPECT_NE(dir.read("share/vumo/scores.ini").find("name2=" + player + "\n"), std::string::npos);
}

TEST_F(BestGames, TheDialogsSpeakTheGamesLanguage) {
    struct Case {
        const char* language;
        const char* caption;
        const char* entered; // the headline of a game that enters the table below its first row
        const char* shown;   // the headline of the table to look at
        const char* ok;
    };
    const Case cases[] = {
        {"fr", "Meilleures parties", "Votre partie est parmi les dix meilleures.",
         "Les dix meilleures parties", "Valider"},
        {"de", "Bestenliste", "Dein Spiel gehört zu den zehn besten.", "Die zehn besten Spiele", "OK"},
        {"es", "Mejores partidas", "Tu partida está entre las diez mejores.", "Las diez mejores partidas",
         "Aceptar"},
    };
    // Each case enters a game, so the table is kept here and written back for the next one;
    // otherwise earlier entries of 1000 would still be in it.
    const std::string table = dir.read("share/vumo/scores.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        dir.write("share/vumo/scores.ini", table);
        UseLanguage(c.language, VUMO_LOCALE_DIR);
        setenv("CANCEL_LABEL", c.ok, 1);
        // The same ended game as endGame sets up, written out because the driver here has to look
        // for a translated caption.
        gScore = 1000;
        gGameover = true;
        gScorePending = true;
        laBoule.moving = false;
        gPlayedFrames = 10 * 1000 / 14 + 1;
        pid_t driver =
            spawnDriver({std::string("text:") + c.entered, "selected:1",
                         "row:1:2|1000|" + player + "|" + today() + "|0:10", std::string("press:") + c.ok},
                        c.caption);
        FollowTheGameEnd();
        EXPECT_EQ(waitForExit(driver), 0);
        // The second dialog needs a driver of its own: the first has finished its list and exited
        // by now.
        driver = spawnDriver({std::string("text:") + c.shown, std::string("press:") + c.ok}, c.caption);
        ShowBestGames(-1);
        EXPECT_EQ(waitForExit(driver), 0);
    }
}

// The ten scores run from 999 down to 990, so 5 cannot enter. No driver is spawned: a dialog
// opened by mistake would stay up until the alarm ends the run. The pending flag has to be cleared
// all the same, and the file has to stay identical byte for byte.
TEST_F(BestGames, AGameBelowTheTableAsksNothing) {
    std::string full = "[scores]\n";
    for (int i = 1; i <= 10; ++i) full += "score" + std::to_string(i) + "=" + std::to_string(1000 - i) + "\n";
    dir.write("share/vumo/scores.ini", full);
    gScore = 5;
    gGameover = true;
    gScorePending = true;
    FollowTheGameEnd();
    EXPECT_FALSE(gScorePending);
    EXPECT_EQ(dir.read("share/vumo/scores.ini"), full);
}

TEST_F(BestGames, AnEndedGameIsEnteredOnceBeforeTheNextGameStarts) {
    struct Case {
        const char* name;
        bool lastFlightUp; // at the frame that follows the game's end
    };
    const Case cases[] = {
        {"the last flight down, then Play", false},
        {"Play while the last flight is still up", true},
    };
    const std::string table = dir.read("share/vumo/scores.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("share/vumo/scores.ini", table);
        gScore = 1000;
        gGameover = true;
        gScorePending = true;
        laBoule.moving = c.lastFlightUp;
        gPlayedFrames = 10 * 1000 / 14 + 1;
        // One driver serves both cases, whichever of the next two calls opens the dialog. A second
        // dialog would find no driver to close it.
        const pid_t driver = spawnDriver({"text:Your game is one of the ten best.", "press:Ok"});
        FollowTheGameEnd();
        PressPlay();
        EXPECT_EQ(waitForExit(driver), 0);
        EXPECT_FALSE(gGameover) << "the next game started";
        // Called once more after the new game has started, to show that the old score is no longer
        // pending.
        FollowTheGameEnd();
        const std::string saved = dir.read("share/vumo/scores.ini");
        EXPECT_NE(saved.find("score2=1000\nname2=" + player + "\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("score3=800\n"), std::string::npos) << saved;
        // One entry turns two rows into three: 1200, 1000, 800. A fourth row would mean the same
        // game was entered twice.
        EXPECT_EQ(saved.find("score4="), std::string::npos) << "entered twice: " << saved;
    }
}

// Each game started at its pace, or as today's game, ends in its own table; the dialog names it, and
// the file's other tables stay as they were.
TEST_F(BestGames, EachPaceAndTodaysGameEndsInItsOwnTable) {
    const std::string date = today();
    // Stops after Bob's score, which is enough to show that both games kept their ranks. When the
    // game itself is classic, Ann moves from rank 1 to 2 and Bob from 2 to 3, so that case has its
    // own text.
    const std::string kClassicBefore =
        "[scores]\nscore1=1200\nname1=Ann\ndate1=2026-03-04\nseconds1=95\nscore2=800\n";
    struct Case {
        const char* name;
        EPace pace;
        bool todays;
        std::string tableName, section;
        std::string classic; // Classic's table in the file after the game
    };
    const Case cases[] = {
        {"relaxed", EPace::relaxed, false, "Relaxed pace", "[scores relaxed]", kClassicBefore},
        {"classic", EPace::classic, false, "Classic pace", "[scores]",
         "score2=1200\nname2=Ann\ndate2=2026-03-04\nseconds2=95\nscore3=800\n"},
        {"fast", EPace::fast, false, "Fast pace", "[scores fast]", kClassicBefore},
        {"today's game, whatever the pace chosen", EPace::fast, true, "Today's game of " + date,
         "[today " + date + "]", kClassicBefore},
    };
    const std::string old = dir.read("share/vumo/scores.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("share/vumo/scores.ini", old);
        gPace = c.pace;
        gTodaysGame = c.todays;
        // PressPlay starts a game from the ended state, and it is this call that has to fix the
        // pace and the kind of game. The choice is changed right after it, so a table picked from
        // the current choice at the end of the game would fail the fast, relaxed and today's
        // cases.
        gGameover = true;
        PressPlay();
        // What the player chooses now is for the next game.
        gPace = EPace::classic;
        gTodaysGame = false;
        endGame(1500, 10,
                {"text:New best game!", "text:" + c.tableName,
                 "row:0:1|1500|" + player + "|" + date + "|0:10", "press:Ok"});
        const std::string saved = dir.read("share/vumo/scores.ini");
        EXPECT_NE(saved.find(c.section + "\nscore1=1500\nname1=" + player + "\n"), std::string::npos)
            << saved;
        EXPECT_NE(saved.find(c.classic), std::string::npos) << "Classic's table: " << saved;
        // The first and the last occurrence are the same only if the score stands in the file
        // once.
        EXPECT_EQ(saved.find("score1=1500"), saved.rfind("score1=1500")) << "in one table only: " << saved;
    }
}

TEST_F(BestGames, TheOtherTablesAreAButtonAway) {
    const std::string date = today();
    // The fixture's table is read first and the new sections go behind it. The relaxed table is
    // left out so that its button leads to an empty one, and Fay has neither date nor seconds,
    // which show as an empty cell and 0:00.
    dir.write("share/vumo/scores.ini", dir.read("share/vumo/scores.ini") +
                                           "[scores fast]\nscore1=3000\nname1=Fay\n" + "[today " + date +
                                           "]\nscore1=42\nname1=Ted\nseconds1=7\n");
    gGameover = true;
    // The dialog opens on the table of the chosen pace, so the driver finds the fast one before it
    // presses anything.
    gPace = EPace::fast;
    const pid_t driver =
        spawnDriver({"text:Fast pace", "row:0:1|3000|Fay||0:00", "press:Relaxed", "text:Relaxed pace",
                     "text:No game in the table yet.", "press:Classic", "text:The ten best games",
                     "row:1:2|800|Bob|2025-12-31|1:01", "press:Today", "text:Today's game of " + date,
                     "row:0:1|42|Ted||0:07", "press:Ok"});
    ShowBestGames(-1);
    EXPECT_EQ(waitForExit(driver), 0);
}

TEST_F(BestGames, TheTableToLookAtListsTheGames) {
    LoadScores();
    // The stored seconds appear as minutes and seconds: 95 as 1:35, 61 as 1:01.
    const pid_t driver = spawnDriver({"text:The ten best games", "row:0:1|1200|Ann|2026-03-04|1:35",
                                      "row:1:2|800|Bob|2025-12-31|1:01", "press:Ok"});
    ShowBestGames(-1);
    EXPECT_EQ(waitForExit(driver), 0);
}

} // namespace
