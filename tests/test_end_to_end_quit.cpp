// SPDX-License-Identifier: MIT
// Every way out of a game in play keeps its best score: a throw that scores, then the window sent to
// the background (another window focused, or the window unmapped) and asked to end from outside, or
// the display itself ending under the game; or a signal while a dialog is open (the start-up dialog,
// the table of best games, a message box, the name a game that made the table is asked for), which
// answers it as by default and ends the program promptly, as the display ending does with the name
// asked for. Each time the program ends with status 0 and prefs.raw holds the raised best score (at
// the start-up dialog, the record as it was), and a named game's row holds the name offered.
#include "end_to_end.h"

#include "platform/player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An Xvfb server of the case's own, named by DISPLAY while it lives, so that the case can end it
// under the game without taking the suite's display with it.
class OwnDisplay {
public:
    OwnDisplay() {
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, numberPipe[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // A screen on which the window opens at the frame's own size, as on the suite's display.
        std::string words[] = {"Xvfb",        "-displayfd", "3",   "-screen",    "0",
                               "1024x768x24", "-nolisten",  "tcp", "+extension", "GLX"};
        char* argv[std::size(words) + 1] = {};
        for (std::size_t i = 0; i < std::size(words); ++i) argv[i] = words[i].data();
        if (posix_spawnp(&_server, argv[0], &actions, nullptr, argv, environ) != 0) _server = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(numberPipe[1]);
        // Xvfb writes its display number, then a line feed, once it accepts clients; it ends when it
        // cannot write the whole line.
        std::string number;
        pollfd ready{numberPipe[0], POLLIN, 0};
        char byte = 0;
        while (_server > 0 && poll(&ready, 1, 20000) == 1 && read(numberPipe[0], &byte, 1) == 1 &&
               byte != '\n')
            number += byte;
        if (byte == '\n' && !number.empty()) {
            _suiteDisplay = getenv("DISPLAY");
            setenv("DISPLAY", (":" + number).c_str(), 1);
        }
        close(numberPipe[0]);
    }
    ~OwnDisplay() {
        end();
        if (!_suiteDisplay.empty()) setenv("DISPLAY", _suiteDisplay.c_str(), 1);
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    bool started() const { return !_suiteDisplay.empty(); }
    // The server ends as when its session does: every client's connection closes.
    void end() {
        if (_server <= 0) return;
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
        _server = -1;
    }

private:
    pid_t _server = -1;
    std::string _suiteDisplay;
};

// How the window leaves the foreground before the way out, and the way out itself.
enum class Away { stays, anotherWindowFocused, unmapped };
enum class WayOut { closeBox, signal, displayEnds };
// The dialog open at the way out: none, the start-up dialog (before any game), the table of best
// games (S), the box that says the help page cannot be opened (F1, with an opener that fails), or the
// name dialog of a game that made the table (left to end by itself after its throw).
enum class Open { nothing, startUpDialog, table, helpBox, nameDialog };

struct Case {
    const char* name;
    Away away;
    WayOut out;
    int signal;
    Open open = Open::nothing;
};

const Case kCases[] = {
    {"CloseBoxBehindAnotherWindow", Away::anotherWindowFocused, WayOut::closeBox, 0},
    {"SigtermBehindAnotherWindow", Away::anotherWindowFocused, WayOut::signal, SIGTERM},
    {"SighupBehindAnotherWindow", Away::anotherWindowFocused, WayOut::signal, SIGHUP},
    {"SigtermUnmapped", Away::unmapped, WayOut::signal, SIGTERM},
    {"DisplayEndsMidGame", Away::stays, WayOut::displayEnds, 0},
    {"SigtermAtTheStartUpDialog", Away::stays, WayOut::signal, SIGTERM, Open::startUpDialog},
    {"SigintAtTheStartUpDialog", Away::stays, WayOut::signal, SIGINT, Open::startUpDialog},
    {"SighupAtTheStartUpDialog", Away::stays, WayOut::signal, SIGHUP, Open::startUpDialog},
    {"SigtermWithTheTableOpen", Away::stays, WayOut::signal, SIGTERM, Open::table},
    {"SigintWithTheTableOpen", Away::stays, WayOut::signal, SIGINT, Open::table},
    {"SighupWithTheTableOpen", Away::stays, WayOut::signal, SIGHUP, Open::table},
    {"SigtermWithAMessageBoxOpen", Away::stays, WayOut::signal, SIGTERM, Open::helpBox},
    {"SigintWithAMessageBoxOpen", Away::stays, WayOut::signal, SIGINT, Open::helpBox},
    {"SighupWithAMessageBoxOpen", Away::stays, WayOut::signal, SIGHUP, Open::helpBox},
    // Every signal reaches a dialog the same way, as the rows above show; what the name dialog adds is
    // its answer, and each of its rows costs a whole game played to its end.
    {"SigtermWithTheNameAskedFor", Away::stays, WayOut::signal, SIGTERM, Open::nameDialog},
    {"DisplayEndsWithTheNameAskedFor", Away::stays, WayOut::displayEnds, 0, Open::nameDialog},
};

// Long enough for a loaded machine to save and end; a dialog deaf to the signal never ends at all.
constexpr auto kPromptEnd = std::chrono::seconds(5);

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The record the game starts from: best score 0, both switches on, so that any score raises it.
std::string recordWithBestZero() {
    std::string record(16, '\0');
    record[8] = record[9] = 1;
    return record;
}

class WaysOut : public EndToEnd, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        // Under AddressSanitizer the program's leaks go unchecked here: these ways out end it while
        // GTK's and the accessibility bus's threads still run, and the leak check's stopping of every
        // thread then fails at random (its tracer faults) rather than finding a leak. The other suites
        // check the same game for leaks at its ordinary end. The build's own options stand.
        const char* options = getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
    }
    void expectTheNamedGameKept(const Case& c);
    // Asked to end while a dialog is up, at `asked`: the program ends by itself, promptly, with
    // status 0.
    void expectPromptEnd(std::chrono::steady_clock::time_point asked) {
        const int status = waitForExit(program, 20);
        program = -1;
        EXPECT_LT(std::chrono::steady_clock::now() - asked, kPromptEnd);
        EXPECT_EQ(status, 0) << dir.read("stderr");
    }
    // prefs.raw holds the best score the throw raised; its switches as they were.
    void expectRaisedBestScore() {
        const std::string prefs = dir.read("prefs.raw");
        ASSERT_EQ(prefs.size(), 16u);
        double best = 0;
        std::memcpy(&best, prefs.data(), sizeof best);
        EXPECT_GT(best, 0);
        EXPECT_EQ(prefs.substr(8), recordWithBestZero().substr(8)) << "the switches as they were";
    }
    // The game started from the record, Play pressed, the first row landed and the ball back at rest,
    // then a throw onto the row, until the score shows what it destroyed.
    void startAndScoreAThrow() {
        dir.write("prefs.raw", recordWithBestZero());
        start();
        ASSERT_TRUE(answerDialog("press:Ok"));
        ASSERT_NO_FATAL_FAILURE(findWindow());
        point(300, 470);
        firstFrame();
        const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
        click(420, 440);
        point(300, 470);
        captureUntil([&](const Screen& s) { return bottomRowFull(s, background); });
        usleep(300000);
        const Screen settled = capture();
        throwBall();
        captureUntil([&](const Screen& s) { return s.differs(settled, 384, 321, 440, 343); });
    }
};

// A game that scored, left to fill up: its end asks for the name (the account's offered), and the way
// out comes while it is asked for.
void WaysOut::expectTheNamedGameKept(const Case& c) {
    // The field fills in some two minutes of play, and a loaded machine plays slower.
    alarm(400);
    std::optional<OwnDisplay> ownDisplay;
    if (c.out == WayOut::displayEnds) {
        ownDisplay.emplace();
        ASSERT_TRUE(ownDisplay->started());
    }
    ASSERT_NO_FATAL_FAILURE(startAndScoreAThrow());
    bool asked = false;
    for (int attempt = 0; attempt < 20 && !asked; ++attempt) {
        asked = waitForExit(spawnProcess({DIALOG_DRIVER, "Best games", "text:New best game!"})) == 0;
    }
    ASSERT_TRUE(asked) << "the game's end asks for its name";
    const auto when = std::chrono::steady_clock::now();
    if (c.out == WayOut::displayEnds) {
        ownDisplay->end();
    } else {
        kill(program, c.signal);
    }
    expectPromptEnd(when);
    ASSERT_NO_FATAL_FAILURE(expectRaisedBestScore());
    char name[256];
    ASSERT_TRUE(platform::playerName(name, sizeof name));
    const std::string scores = dir.read("data-home/vumo/scores.ini");
    EXPECT_NE(scores.find("name1=" + std::string(name) + "\n"), std::string::npos) << scores;
}

TEST_P(WaysOut, EndsWellAndKeepsTheRaisedBestScore) {
    const Case& c = GetParam();
    if (c.open == Open::startUpDialog) {
        dir.write("prefs.raw", recordWithBestZero());
        start();
        ASSERT_TRUE(answerDialog("open"));
        const auto asked = std::chrono::steady_clock::now();
        kill(program, c.signal);
        expectPromptEnd(asked);
        EXPECT_EQ(dir.read("prefs.raw"), recordWithBestZero()) << "no game, nothing to change";
        return;
    }
    if (c.open == Open::nameDialog) {
        ASSERT_NO_FATAL_FAILURE(expectTheNamedGameKept(c));
        return;
    }
    if (c.open == Open::helpBox) {
        dir.write("bin/xdg-open", "#!/bin/sh\nexit 4\n");
    }
    if (c.open != Open::nothing) {
        ASSERT_NO_FATAL_FAILURE(startAndScoreAThrow());
        commandOutput("xdotool windowfocus --sync " + window + " key " +
                      (c.open == Open::table ? "s" : "F1"));
        const pid_t driver =
            spawnProcess({DIALOG_DRIVER, c.open == Open::table ? "Best games" : "--box", "open"});
        ASSERT_EQ(waitForExit(driver), 0) << "the dialog is up";
        const auto asked = std::chrono::steady_clock::now();
        kill(program, c.signal);
        expectPromptEnd(asked);
        expectRaisedBestScore();
        return;
    }
    std::optional<OwnDisplay> ownDisplay;
    if (c.out == WayOut::displayEnds) {
        ownDisplay.emplace();
        ASSERT_TRUE(ownDisplay->started());
    }
    ASSERT_NO_FATAL_FAILURE(startAndScoreAThrow());

    // Another client of the suite's display; none on a display that ends.
    std::optional<X11Client> desktop;
    if (c.out != WayOut::displayEnds) desktop.emplace();
    if (c.away == Away::anotherWindowFocused) {
        const unsigned long other = desktop->makeWindow();
        ASSERT_NE(other, 0u);
        commandOutput("xdotool windowfocus --sync " + std::to_string(other));
    } else if (c.away == Away::unmapped) {
        commandOutput("xdotool windowunmap --sync " + window);
    }
    // The host reports a lost focus some 200 ms late: by now the game waits out of the foreground.
    if (c.away != Away::stays) usleep(600000);

    switch (c.out) {
    case WayOut::closeBox:
        desktop->askToClose(std::stoul(window));
        break;
    case WayOut::signal:
        kill(program, c.signal);
        break;
    case WayOut::displayEnds:
        ownDisplay->end();
        break;
    }
    expectCleanEnd();
    expectRaisedBestScore();
}

INSTANTIATE_TEST_SUITE_P(Cases, WaysOut, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
