// The game window driven from outside as a person and the desktop would: xdotool moves the pointer
// and the focus, another X client owns a second window and asks the game's to close.
#include "tests/x11_client.h"

#include "platform/system.h"
#include "srcs/KFramePacer.h"
#include "srcs/KInput.h"
#include "srcs/KWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A suite started in the background by a script inherits SIGINT ignored, which the window's service
// rightly leaves so; the cases below send it as a terminal does to the program in its foreground.
const bool kSigintAsInTheForeground = std::signal(SIGINT, SIG_DFL) != SIG_ERR;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMessageBoxHandler([](const char*, const char*) {});
        ASSERT_TRUE(window.createGameWindow(640, 480, 16, true, "Vumo events test"));
        id = commandOutput("xdotool search --name '^Vumo events test$' | head -1");
        ASSERT_FALSE(id.empty());
        ASSERT_FALSE(KWindow::isQuit());
    }
    void TearDown() override { platform::setMessageBoxHandler(nullptr); }

    KWindow window;
    std::string id;
};

TEST_F(GameWindow, CarriesTheProgramsIcon) {
    const std::string icon = commandOutput("xprop -id " + id + " _NET_WM_ICON | head -c 100");
    EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << icon;
}

TEST_F(GameWindow, PointerIsReadInClientCoordinatesUnclamped) {
    struct Case {
        const char* name;
        int x, y;
    };
    const Case cases[] = {
        {"inside", 10, 20},
        {"left of the window", -30, 5},
        {"above the window", 15, -40},
        {"beyond the client size", 700, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("xdotool mousemove --sync --window " + id + " -- " + std::to_string(c.x) + " " +
            std::to_string(c.y));
        EXPECT_EQ(KInput::getMouseX(), c.x);
        EXPECT_EQ(KInput::getMouseY(), c.y);
    }
}

TEST_F(GameWindow, LeftButtonIsItsPhysicalStateWithoutEventsTaken) {
    run("xdotool mousemove --sync --window " + id + " 100 100");
    run("xdotool mousedown 1");
    EXPECT_TRUE(KInput::getLeftButtonState());
    run("xdotool mouseup 1");
    EXPECT_FALSE(KInput::getLeftButtonState());
}

// The pointer's image as the X server shows it, once it settles: the game's connection sends its
// cursor change without waiting for the server, so a second client may look a moment before it lands.
bool pointerSettlesVisible(X11Client& desktop, bool visible) {
    const Clock::time_point start = Clock::now();
    while (desktop.pointerIsVisible() != visible) {
        if (millisecondsSince(start) > 2000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(GameWindow, PointerShowsAndHidesAbsolutely) {
    run("xdotool mousemove --sync --window " + id + " 120 110");
    X11Client desktop;
    ASSERT_TRUE(pointerSettlesVisible(desktop, true));
    for (int i = 0; i < 3; ++i) KInput::hidePointer();
    EXPECT_TRUE(pointerSettlesVisible(desktop, false));
    KInput::showPointer();
    EXPECT_TRUE(pointerSettlesVisible(desktop, true)) << "one show after three hides";
    for (int i = 0; i < 3; ++i) KInput::showPointer();
    KInput::hidePointer();
    EXPECT_TRUE(pointerSettlesVisible(desktop, false)) << "one hide after three shows";
    KInput::showPointer();
}

TEST_F(GameWindow, CloseRequestSetsQuitAndLeavesTheWindowOpen) {
    X11Client desktop;
    desktop.askToClose(std::stoul(id));
    for (int frame = 0; frame < 100 && !KWindow::isQuit(); ++frame) KWindow::flipBackBuffer(true);
    EXPECT_TRUE(KWindow::isQuit());
    EXPECT_TRUE(desktop.isShown(std::stoul(id)));
}

TEST_F(GameWindow, TerminateSetsQuit) {
    window.terminate();
    EXPECT_TRUE(KWindow::isQuit());
    KWindow::flipBackBuffer(true);
    EXPECT_TRUE(KWindow::isQuit());
}

// Another window takes the focus, then gives it back: the game stands still in flipBackBuffer until
// then.
TEST_F(GameWindow, FocusElsewhereHoldsTheFrameUntilItComesBack) {
    X11Client other;
    const unsigned long otherWindow = other.makeWindow();
    ASSERT_NE(otherWindow, 0u);
    run("xdotool windowfocus --sync " + std::to_string(otherWindow));

    const Clock::time_point start = Clock::now();
    double focusBack = 0;
    std::thread desktop([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        focusBack = millisecondsSince(start);
        (void)std::system(("xdotool windowfocus --sync " + id).c_str());
    });
    double longest = 0, longestEnd = 0;
    while (millisecondsSince(start) < 1500) {
        const Clock::time_point flip = Clock::now();
        KWindow::flipBackBuffer(true);
        if (millisecondsSince(flip) > longest) {
            longest = millisecondsSince(flip);
            longestEnd = millisecondsSince(start);
        }
    }
    desktop.join();
    // The host reports a focus change some 200 ms late, so the game may run a few frames first.
    EXPECT_GT(longest, 300);
    EXPECT_GE(longestEnd, focusBack) << "held until the focus came back";
    EXPECT_FALSE(KWindow::isQuit());
}

// While the window waits out of the foreground, behind another window or hidden, the desktop asks it
// to close or the session signals the program to end: the wait ends there, not when the focus comes
// back, and the game loop is told to quit.
struct WayOutOfTheWait {
    const char* name;
    bool unmapped;
    int signal; // 0: the window's close box
};

void PrintTo(const WayOutOfTheWait& c, std::ostream* out) {
    *out << c.name;
}

class WaitOutOfTheForeground : public GameWindow, public ::testing::WithParamInterface<WayOutOfTheWait> {};

TEST_P(WaitOutOfTheForeground, EndsOnAClosingRequest) {
    const WayOutOfTheWait& c = GetParam();
    X11Client other;
    const unsigned long otherWindow = other.makeWindow();
    ASSERT_NE(otherWindow, 0u);
    run(c.unmapped ? "xdotool windowunmap --sync " + id
                   : "xdotool windowfocus --sync " + std::to_string(otherWindow));

    const Clock::time_point start = Clock::now();
    // Should the request be missed, the foreground comes back and ends the wait late.
    const double foregroundBack = 2500;
    std::atomic<bool> waitEnded{false};
    std::thread desktop([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        if (c.signal != 0) {
            kill(getpid(), c.signal);
        } else {
            other.askToClose(std::stoul(id));
        }
        while (!waitEnded && millisecondsSince(start) < foregroundBack) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!waitEnded)
            (void)std::system(("xdotool windowmap --sync " + id + " windowfocus --sync " + id).c_str());
    });
    double longest = 0, longestEnd = 0;
    while (millisecondsSince(start) < 3000 && !KWindow::isQuit()) {
        const Clock::time_point flip = Clock::now();
        KWindow::flipBackBuffer(true);
        if (millisecondsSince(flip) > longest) {
            longest = millisecondsSince(flip);
            longestEnd = millisecondsSince(start);
        }
    }
    waitEnded = true;
    desktop.join();
    EXPECT_TRUE(KWindow::isQuit());
    EXPECT_GT(longest, 300) << "the frame was held out of the foreground";
    EXPECT_LT(longestEnd, foregroundBack) << "the wait outlasted the request";
}

const WayOutOfTheWait kWaysOutOfTheWait[] = {
    {"CloseBoxBehindAnotherWindow", false, 0},
    {"SigintBehindAnotherWindow", false, SIGINT},
    {"SigtermBehindAnotherWindow", false, SIGTERM},
    {"SighupBehindAnotherWindow", false, SIGHUP},
    {"CloseBoxUnmapped", true, 0},
    {"SigtermUnmapped", true, SIGTERM},
};
INSTANTIATE_TEST_SUITE_P(Ways, WaitOutOfTheForeground, ::testing::ValuesIn(kWaysOutOfTheWait),
                         [](const ::testing::TestParamInfo<WayOutOfTheWait>& info) {
                             return info.param.name;
                         });

// The flip's own readings stay inside it, so the held frames are judged on readings taken outside,
// which a process kept from running can only move further apart: each frame's wait ends at least 14 ms
// after the previous one's, and a late frame's wait ends after the reading taken before its flip.
TEST_F(GameWindow, ShortFramesAreHeldTo14MillisecondsAndLateOnesNot) {
    KWindow::flipBackBuffer(true);
    int64_t quickestLateFlip = INT64_MAX;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int64_t lateStart = KFramePacer::now();
        KWindow::flipBackBuffer(true);
        quickestLateFlip = std::min(quickestLateFlip, KFramePacer::now() - lateStart);
        for (int shortFrame = 1; shortFrame <= 3; ++shortFrame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            KWindow::flipBackBuffer(true);
            EXPECT_GE(KFramePacer::now() - lateStart, shortFrame * 14000) << "short frame " << shortFrame;
        }
    }
    // A held late frame would take 14 ms every time; a busy machine may stretch a flip, not all five.
    EXPECT_LT(quickestLateFlip, 10000) << "a late frame is not held";
}

} // namespace
