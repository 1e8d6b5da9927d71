// SPDX-License-Identifier: MIT
// Where the ball will land, against where it does: pulls held with the real pointer through the X
// server, or with a gamepad's stick (a virtual joystick that SDL takes for a gamepad), the marked cell
// read back from the screen, then the throw let go and played out frame by frame, and the cube it
// destroyed read back from the screen too.
#include "play_screen.h"

#include "game_field_picture.h"
#include "layout/screen.h"
#include "layout/sheet.h"
#include "srcs/KInput.h"
#include "tests/virtual_pad.h"
#include "tests/x11_client.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The marker's pictures on the sheet.
const layout::sRect& kOutlinePicture = layout::sheet::landing;
const layout::sRect& kOutPicture = layout::sheet::landingOut;
const int kAnchorX = layout::screen::anchorX, kAnchorY = layout::screen::anchorY;

bool within(const layout::sRect& r, int x, int y) {
    return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
}

struct Cell {
    long column, row;
    bool operator==(const Cell& o) const { return column == o.column && row == o.row; }
    bool operator!=(const Cell& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "(" << c.column << ", " << c.row << ")";
}
const Cell kOut{-1, -1};
const Cell kNothing{-2, -2};

class LandingMarker : public PlayScreen {
protected:
    static void SetUpTestSuite() {
        PlayScreen::SetUpTestSuite();
        windowId = commandOutput("xdotool search --name '^Vumo! screen test$' | head -1");
        ASSERT_FALSE(windowId.empty());
    }
    void SetUp() override {
        PlayScreen::SetUp();
        resetGameState();
        commandOutput("xdotool mouseup 1");
        // Rows 1 to 8 full, no two neighbours of one colour: a landing destroys its own cube only.
        for (int row = 1; row < kFieldSize; ++row)
            for (int column = 0; column < kFieldSize; ++column)
                fieldCell(column, row) = sCube{(column + 2 * row) % 5, 1.0f, 0, kNoBonus};
        InitBoule();
    }
    void TearDown() override { commandOutput("xdotool mouseup 1"); }

    static void pointAt(int x, int y) {
        commandOutput("xdotool mousemove --sync --window " + windowId + " " + std::to_string(x) + " " +
                      std::to_string(y));
    }
    // The field and the ball's step, as the frame loop draws them while the field is still, after the
    // input's take.
    static void frame() {
        KInput::takeInput();
        clearScreen();
        DisplayGameField();
        PlayTheBall();
    }

    // The cell the marker outlines, kOut for "out", kNothing when no marker is drawn.
    static Cell markedCell() {
        const int width = layout::screen::width, height = layout::screen::height;
        std::string rgb(width * height * 3, '\0');
        readFrame(0, 0, width, height, reinterpret_cast<uint8_t*>(&rgb[0]));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = reinterpret_cast<const uint8_t*>(&rgb[((height - 1 - y) * width + x) * 3]);
                const ScreenPixel pixel{p[0], p[1], p[2]};
                if (!pixel.fromSheet()) continue;
                const int sx = pixel.sheetX(), sy = pixel.sheetY();
                if (within(kOutPicture, sx, sy)) return kOut;
                if (within(kOutlinePicture, sx, sy)) {
                    // The outline's corner is a few pixels up and left of its cube's.
                    const int margin = layout::sheet::landingMargin;
                    const int left = x - (sx - kOutlinePicture.x1) + margin;
                    const int top = y - (sy - kOutlinePicture.y1) + margin;
                    return {(left - layout::screen::fieldX) / layout::screen::cellWidth,
                            (top - layout::screen::fieldY) / layout::screen::cellHeight};
                }
            }
        }
        return kNothing;
    }
    // The one cell whose cube no longer shows at its middle, kOut when every cube is still there.
    static Cell destroyedCell() {
        Cell destroyed = kOut;
        for (int row = 1; row < kFieldSize; ++row)
            for (int column = 0; column < kFieldSize; ++column) {
                const int colour = (column + 2 * row) % 5;
                if (!shows(layout::screen::cellX(column) + 15, layout::screen::cellY(row) + 15,
                           layout::sheet::cube(colour).x1 + 15, 15)) {
                    EXPECT_EQ(destroyed, kOut) << "a second cube went at " << Cell{column, row};
                    destroyed = {column, row};
                }
            }
        return destroyed;
    }

    static inline std::string windowId;
};

TEST_F(LandingMarker, MarksTheCellTheBallThenLandsOn) {
    struct Case {
        const char* name;
        int pullX, pullY;
        int speedTimer;
    };
    const Case cases[] = {
        {"short, straight", 0, 14, 0},
        {"long, straight", 0, 70, 0},
        {"sideways", 30, 40, 0},
        {"the other way", -25, 35, 0},
        {"with the speed bonus for the whole flight", 0, 42, 200},
        {"with the speed bonus running out halfway", 20, 45, 20},
        {"beside the field", -60, 20, 0},
        {"into the entry row", 0, 78, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gspeedTimer = c.speedTimer;
        pointAt(kAnchorX, kAnchorY);
        commandOutput("xdotool mousedown 1");
        frame();
        pointAt(kAnchorX + c.pullX, kAnchorY + c.pullY);
        frame();
        const Cell marked = markedCell();
        ASSERT_NE(marked, kNothing);

        commandOutput("xdotool mouseup 1");
        frame();
        ASSERT_TRUE(laBoule.moving);
        for (int i = 0; i < 200 && laBoule.alive; ++i) frame();
        // The destroyed cube shrinks away over ten frames.
        for (int i = 0; i < 12; ++i) frame();
        EXPECT_EQ(destroyedCell(), marked);
        TearDown();
    }
}

TEST_F(LandingMarker, TheSwitchHidesIt) {
    gShowLanding = false;
    pointAt(kAnchorX, kAnchorY);
    commandOutput("xdotool mousedown 1");
    frame();
    pointAt(kAnchorX, kAnchorY + 30);
    frame();
    EXPECT_EQ(markedCell(), kNothing);
}

// A gamepad plugged in while the game runs, driven as a player's hand would.
class Gamepad : public LandingMarker {
protected:
    void SetUp() override {
        LandingMarker::SetUp();
        // A gamepad is heard only by the window with the focus, as the player's is.
        commandOutput("xdotool windowfocus --sync " + windowId);
        device = attachVirtualPad();
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr);
        for (int i = 0; i < 10 && !KInput::hasGamepad(); ++i) KWindow::flipBackBuffer(false);
        ASSERT_TRUE(KInput::hasGamepad());
    }
    void TearDown() override {
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(device);
        KWindow::flipBackBuffer(false);
        LandingMarker::TearDown();
    }
    // A frame as the frame loop runs it while the field is still: the keys and buttons, then the ball.
    static void padFrame() {
        KWindow::flipBackBuffer(false);
        clearScreen();
        DoTheKeys();
        DisplayGameField();
        PlayTheBall();
    }
    void tap(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        padFrame();
        SDL_JoystickSetVirtualButton(pad, button, 0);
        padFrame();
    }

    int device = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(Gamepad, TheStickPullsAThrowThatALetsGoOntoItsMarkedCell) {
    // Full deflection is the longest throw, 113 pixels: this is a pull of 40 straight down.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 11599);
    padFrame();
    padFrame();
    const Cell marked = markedCell();
    EXPECT_EQ(marked, (Cell{4, 6}));
    EXPECT_FALSE(laBoule.moving);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    padFrame();
    EXPECT_TRUE(laBoule.moving);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    for (int i = 0; i < 200 && laBoule.alive; ++i) padFrame();
    for (int i = 0; i < 12; ++i) padFrame();
    EXPECT_EQ(destroyedCell(), marked);
}

TEST_F(Gamepad, BOrThePadGoingDropsThePullAndStartIsPlayOrPause) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    padFrame();
    padFrame();
    EXPECT_NE(markedCell(), kNothing);
    // Dropped, the ball is back at rest, and the stick still held takes it again only once it has
    // been let back to rest.
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(laBoule.moving);
    EXPECT_EQ(laBoule.x, 167);
    EXPECT_EQ(laBoule.y, 319);
    EXPECT_EQ(markedCell(), kNothing);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    padFrame();
    EXPECT_EQ(markedCell(), kNothing);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    padFrame();
    padFrame();
    EXPECT_NE(markedCell(), kNothing);
    tap(SDL_CONTROLLER_BUTTON_B);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);

    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(gPaused);
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(gPaused);
    gGameover = true;
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(gGameover) << "Start is Play while the game is over";

    // Unplugged mid-pull, the pad leaves nothing held.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 11599);
    padFrame();
    padFrame();
    ASSERT_EQ(laBoule.y, kAnchorY + 40);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    pad = nullptr;
    device = -1;
    padFrame();
    padFrame();
    EXPECT_FALSE(KInput::hasGamepad());
    EXPECT_EQ(laBoule.x, 167);
    EXPECT_EQ(laBoule.y, 319);
    EXPECT_EQ(markedCell(), kNothing);
}

// The pull by the keyboard, typed at the window as a player types.
class KeyPull : public LandingMarker {
protected:
    void SetUp() override {
        LandingMarker::SetUp();
        DropKeyOrPadPull();
        commandOutput("xdotool windowfocus --sync " + windowId);
        KWindow::flipBackBuffer(false);
    }
    // A frame as the frame loop runs it while the field is still: its input taken, the keys, the ball.
    static void keyFrame() {
        KWindow::flipBackBuffer(false);
        clearScreen();
        DoTheKeys();
        DisplayGameField();
        PlayTheBall();
    }
};

TEST_F(KeyPull, AnArrowTappedMovesThePullAPixelAndFourWithShiftHeldAtItsPress) {
    struct Case {
        const char* name;
        const char* keys;
        int dx, dy;
    };
    const Case cases[] = {
        {"down", "Down", 0, 1},
        {"left", "Left", -1, 0},
        {"shift and down, both tapped between two frames", "shift+Down", 0, 4},
        {"shift and right, both tapped between two frames", "shift+Right", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commandOutput("xdotool key --window " + windowId + " " + c.keys);
        // However many frames pass before the tap arrives, it moves the pull once.
        for (int i = 0; i < 30; ++i) keyFrame();
        EXPECT_EQ(laBoule.x, kAnchorX + c.dx);
        EXPECT_EQ(laBoule.y, kAnchorY + c.dy);
        commandOutput("xdotool key --window " + windowId + " Escape");
        for (int i = 0; i < 30; ++i) keyFrame();
        EXPECT_EQ(laBoule.y, layout::screen::ballRestY) << "Escape drops the pull";
    }
}

} // namespace
