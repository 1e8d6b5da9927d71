// SPDX-License-Identifier: MIT
// The game window driven from outside as a person and the desktop would: xdotool moves the pointer,
// the focus and the window, another X client owns a second window, covers the game's and asks it to
// close.
#include "tests/x11_client.h"

#include "platform/system.h"
#include "srcs/KFramePacer.h"
#include "srcs/KGraphic.h"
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

TEST_F(GameWindow, PointerIsTakenOnceAFrameInClientCoordinatesUnclamped) {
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
    KInput::takeInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const short takenX = KInput::getMouseX(), takenY = KInput::getMouseY();
        run("xdotool mousemove --sync --window " + id + " -- " + std::to_string(c.x) + " " +
            std::to_string(c.y));
        // Until the next frame's take, the frame reads where the pointer was at its own.
        EXPECT_EQ(KInput::getMouseX(), takenX);
        EXPECT_EQ(KInput::getMouseY(), takenY);
        KInput::takeInput();
        EXPECT_EQ(KInput::getMouseX(), c.x);
        EXPECT_EQ(KInput::getMouseY(), c.y);
    }
}

// Shown between two whole multiples, a window pixel is less than a frame pixel: the pointer's frame
// coordinates are rounded down on both sides of the frame's edges, never toward zero.
TEST_F(GameWindow, PointerScaledIsRoundedDownOnBothSidesOfTheFrame) {
    // Wholly on the screen, with room for the pointer around it.
    run("xdotool windowmove --sync " + id + " 10 10 windowsize --sync " + id + " 960 720");
    for (int frame = 0; frame < 10; ++frame) KWindow::flipBackBuffer(false);
    struct Case {
        const char* name;
        int x, y, frameX, frameY;
    };
    const Case cases[] = {
        {"the first pixel", 0, 0, 0, 0},
        {"inside", 5, 2, 3, 1},
        {"just left of and above the frame", -1, -1, -1, -1},
        {"two pixels left of and above it", -2, -2, -2, -2},
        {"three pixels left of and above it", -3, -3, -2, -2},
        {"the last pixel", 959, 719, 639, 479},
        {"just right of and below the frame", 961, 721, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("xdotool mousemove --sync --window " + id + " -- " + std::to_string(c.x) + " " +
            std::to_string(c.y));
        KWindow::flipBackBuffer(false);
        EXPECT_EQ(KInput::getMouseX(), c.frameX);
        EXPECT_EQ(KInput::getMouseY(), c.frameY);
    }
}

// Uncovered, the window shows its frame again though nothing in the frame changed.
TEST_F(GameWindow, ExposedItShowsItsFrameAgain) {
    run("xdotool windowmove --sync " + id + " 0 0");
    const auto lineShown = [this] {
        X11Client desktop;
        int width = 0, height = 0;
        std::string rgb;
        if (!desktop.windowPixels(std::stoul(id), &width, &height, &rgb) || width < 640) return false;
        const std::size_t at = (10 * static_cast<std::size_t>(width) + 50) * 3;
        return rgb.compare(at, 3, std::string("\xff\xff\x00", 3)) == 0;
    };
    const auto showFrames = [&](int most) {
        for (int frame = 0; frame < most; ++frame) {
            KGraphic::drawLine(0, 10, 640, 10, 1, 1, 0, 1);
            KWindow::flipBackBuffer(false);
            if (lineShown()) return true;
        }
        return false;
    };
    ASSERT_TRUE(showFrames(20));
    {
        X11Client other;
        ASSERT_NE(other.makeWindow(), 0u);
        ASSERT_FALSE(lineShown()) << "covered";
    }
    EXPECT_TRUE(showFrames(50));
}

TEST_F(GameWindow, TheButtonIsTakenOnceAFrameAndAChangeBetweenTwoFramesIsSeenForOneFrame) {
    struct Case {
        const char* name;
        const char* before;  // the button as the case begins, held until a take has seen it
        const char* between; // what the button does between two takes
        bool held;
    };
    const Case cases[] = {
        {"held down, then let go", "mousedown 1", "mouseup 1", false},
        {"pressed", "mouseup 1", "mousedown 1", true},
        {"a click: pressed and let go", "mouseup 1", "click 1", false},
        {"let go and pressed again", "mousedown 1", "mouseup 1 mousedown 1", true},
    };
    run("xdotool mousemove --sync --window " + id + " 100 100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(std::string("xdotool ") + c.before);
        const bool before = std::string(c.before) == "mousedown 1";
        for (int i = 0; i < 100 && KInput::getLeftButtonState() != before; ++i) {
            usleep(2000);
            KInput::takeInput();
        }
        ASSERT_EQ(KInput::getLeftButtonState(), before);
        run(std::string("xdotool ") + c.between);
        EXPECT_EQ(KInput::getLeftButtonState(), before) << "read before the next take";
        // However many takes pass before the events arrive, a change the button has undone again is
        // read in exactly one of them.
        int changedTakes = 0;
        for (int i = 0; i < 50; ++i) {
            usleep(2000);
            KInput::takeInput();
            if (KInput::getLeftButtonState() != before) ++changedTakes;
        }
        EXPECT_EQ(KInput::getLeftButtonState(), c.held);
        if (c.held == before) {
            EXPECT_EQ(changedTakes, 1);
        }
    }
    run("xdotool mouseup 1");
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
