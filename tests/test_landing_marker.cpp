// Where the ball will land, against where it does: pulls held with the real pointer through the X
// server, the marked cell read back from the screen, then the throw let go and played out frame by
// frame, and the cube it destroyed read back from the screen too.
#include "play_screen.h"

#include "game_field_picture.h"
#include "tests/x11_client.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The marker's pictures on the sheet.
const int kOutlineX1 = 300, kOutlineY1 = 60, kOutlineX2 = 336, kOutlineY2 = 96;
const int kOutX1 = 345, kOutY1 = 60, kOutX2 = 389, kOutY2 = 80;
const int kAnchorX = 171, kAnchorY = 323;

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
    // The field and the ball's step, as the frame loop draws them while the field is still.
    static void frame() {
        clearScreen();
        DisplayGameField();
        PlayTheBall();
    }

    // The cell the marker outlines, kOut for "out", kNothing when no marker is drawn.
    static Cell markedCell() {
        KWindow::composeFrame();
        std::string rgb(640 * 480 * 3, '\0');
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, &rgb[0]);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint8_t* p = reinterpret_cast<const uint8_t*>(&rgb[((479 - y) * 640 + x) * 3]);
                const ScreenPixel pixel{p[0], p[1], p[2]};
                if (!pixel.fromSheet()) continue;
                const int sx = pixel.sheetX(), sy = pixel.sheetY();
                if (sx >= kOutX1 && sx < kOutX2 && sy >= kOutY1 && sy < kOutY2) return kOut;
                if (sx >= kOutlineX1 && sx < kOutlineX2 && sy >= kOutlineY1 && sy < kOutlineY2) {
                    // The outline's corner is 3 pixels up and left of its cube's.
                    const int left = x - (sx - kOutlineX1) + 3, top = y - (sy - kOutlineY1) + 3;
                    return {(left - 22) / 33, (top - 23) / 31};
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
                if (!shows(22 + 33 * column + 15, 23 + 31 * row + 15, 50 * colour + 15, 15)) {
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

} // namespace
