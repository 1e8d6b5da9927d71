// SPDX-License-Identifier: MIT
// Keys and the gamepad through KInput, from a real window: xdotool types at the game window as a
// person would, and a virtual joystick that SDL takes for a gamepad stands in for the player's pad.
#include "tests/virtual_pad.h"
#include "tests/x11_client.h"

#include "platform/system.h"
#include "srcs/KInput.h"
#include "srcs/KWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Checks what KInput reports, frame by frame, for key taps, held keys, modifiers and a gamepad
// that comes and goes. One KWindow serves the whole suite, and xdotool finds it by its title.
// Events are sent first, then KWindow::flipBackBuffer runs a frame that takes them in, and only
// then is KInput asked. A press lasts for a single frame, so a test that must catch it checks
// after each flip.
class Input : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Installed before the window is created, so that a message raised during creation already
        // goes to this empty handler.
        platform::setMessageBoxHandler([](const char*, const char*) {});
        window = new KWindow;
        ASSERT_TRUE(window->createGameWindow(640, 480, 16, true, "Vumo input test"));
        id = commandOutput("xdotool search --name '^Vumo input test$' | head -1");
        ASSERT_FALSE(id.empty());
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
        platform::setMessageBoxHandler(nullptr);
    }
    // Runs off what the previous test left behind, so that a press or release still on its way is
    // not counted in the next one.
    void SetUp() override { frames(3); }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) KWindow::flipBackBuffer(false);
    }
    // Runs `command` against the window, then a few frames so that its events are pumped.
    static void xdotool(const std::string& command) {
        commandOutput("xdotool " + command);
        frames(2);
    }

    static KWindow* window;
    static std::string id;
};
KWindow* Input::window = nullptr;
std::string Input::id;

TEST_F(Input, ATapBetweenTwoFramesIsPressedForOneFrameAndNeverHeld) {
    struct Case {
        const char* name;
        const char* keysym;
        EKeyboardLayout key;
    };
    const Case cases[] = {
        {"letter", "p", K_VK_P},        {"arrow", "Left", K_VK_LEFT},     {"function key", "F11", K_VK_F11},
        {"space", "space", K_VK_SPACE}, {"enter", "Return", K_VK_RETURN}, {"escape", "Escape", K_VK_ESCAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sent without the xdotool() helper, whose two extra frames could use up the press before
        // the loop starts counting.
        commandOutput(std::string("xdotool key --window ") + id + " " + c.keysym);
        // However many frames pass before the tap arrives, it is pressed in exactly one of them.
        int pressedFrames = 0;
        for (int i = 0; i < 30; ++i) {
            KWindow::flipBackBuffer(false);
            if (KInput::isKeyPressed(c.key)) ++pressedFrames;
            EXPECT_FALSE(KInput::isKeyDown(c.key));
        }
        EXPECT_EQ(pressedFrames, 1);
    }
}

TEST_F(Input, APressCarriesTheModifiersHeldAtItEvenWhenTheTapIsOverByTheFrame) {
    struct Case {
        const char* keys;
        EKeyboardLayout key;
        int modifiers;
    };
    const Case cases[] = {
        {"q", K_VK_Q, 0},
        {"ctrl+q", K_VK_Q, K_MOD_CONTROL},
        {"alt+Return", K_VK_RETURN, K_MOD_ALT},
        {"shift+Down", K_VK_DOWN, K_MOD_SHIFT},
        {"ctrl+alt+Return", K_VK_RETURN, K_MOD_CONTROL | K_MOD_ALT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        commandOutput(std::string("xdotool key ") + c.keys);
        // This counter hides the fixture's frames() inside the loop. Flipping stops at the first
        // frame that shows the press, because one more flip would end it and clear its modifiers;
        // after 30 frames without it, the assertion below fails.
        int frames = 0;
        for (; frames < 30 && !KInput::isKeyPressed(c.key); ++frames) KWindow::flipBackBuffer(false);
        ASSERT_TRUE(KInput::isKeyPressed(c.key));
        EXPECT_EQ(KInput::getPressModifiers(c.key), c.modifiers);
        KWindow::flipBackBuffer(false);
        EXPECT_EQ(KInput::getPressModifiers(c.key), 0);
    }
}

TEST_F(Input, AKeyHeldIsDownUntilReleasedAndPressedOnlyOnce) {
    commandOutput("xdotool keydown --window " + id + " shift+Down");
    // Held well past the keyboard's repeat delay (660 ms): the repeats it sends are no presses.
    int pressedFrames = 0;
    // Bounded by time rather than by frames, since key repeat runs on the clock: 1500 ms leaves
    // about 840 ms of repeats after the 660 ms delay.
    for (const Clock::time_point start = Clock::now();
         Clock::now() - start < std::chrono::milliseconds(1500);) {
        KWindow::flipBackBuffer(false);
        if (KInput::isKeyPressed(K_VK_DOWN)) ++pressedFrames;
    }
    EXPECT_EQ(pressedFrames, 1);
    EXPECT_TRUE(KInput::isKeyDown(K_VK_DOWN));
    EXPECT_TRUE(KInput::isKeyDown(K_VK_L_SHIFT));
    EXPECT_FALSE(KInput::isKeyDown(K_VK_UP));
    xdotool("keyup --window " + id + " shift+Down");
    EXPECT_FALSE(KInput::isKeyDown(K_VK_DOWN));
    EXPECT_FALSE(KInput::isKeyDown(K_VK_L_SHIFT));
}

TEST_F(Input, KeyEventsNeverQueueUpBehindTheWindowsOwn) {
    // Two hundred taps in one go: were they queued, the window's one event a frame would trail them.
    commandOutput("xdotool key --window " + id + " --delay 0 " + [] {
        std::string taps;
        for (int i = 0; i < 200; ++i) taps += " a";
        return taps;
    }());
    frames(2);
    SDL_Event event;
    int queued = 0;
    SDL_PumpEvents();
    // Peeking leaves the queue as it is, and with room for one event the result is 1 as soon as
    // anything of any type is waiting.
    queued = SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_LE(queued, 0);
}

TEST_F(Input, AGamepadPluggedInWhilePlayingIsReadAndUnpluggedIsGone) {
    // Holds only on a machine with no real gamepad connected.
    EXPECT_FALSE(KInput::hasGamepad());
    const int device = attachVirtualPad();
    ASSERT_GE(device, 0) << SDL_GetError();
    // The virtual axes and buttons are set through an open joystick, not through the device index,
    // which is kept for detaching at the end.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    frames(2);
    EXPECT_TRUE(KInput::hasGamepad());

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // The values set above reach KInput only when a frame runs. The stick then reads exactly what
    // was set, with no scaling.
    frames(1);
    EXPECT_EQ(KInput::getStickX(), -20000);
    EXPECT_EQ(KInput::getStickY(), 30000);
    EXPECT_TRUE(KInput::isPadButtonDown(K_PAD_A));
    EXPECT_TRUE(KInput::isPadButtonPressed(K_PAD_A));
    EXPECT_FALSE(KInput::isPadButtonDown(K_PAD_B));
    // Nothing changes on the pad before this frame, so A is still down but no longer counts as
    // pressed.
    frames(1);
    EXPECT_TRUE(KInput::isPadButtonDown(K_PAD_A));
    EXPECT_FALSE(KInput::isPadButtonPressed(K_PAD_A));

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    frames(1);
    EXPECT_FALSE(KInput::isPadButtonDown(K_PAD_A));
    EXPECT_TRUE(KInput::isPadButtonPressed(K_PAD_START));

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    // The stick was never let back from -20000, so the 0 read below comes from the pad being gone.
    frames(2);
    EXPECT_FALSE(KInput::hasGamepad());
    EXPECT_EQ(KInput::getStickX(), 0);
}

} // namespace
