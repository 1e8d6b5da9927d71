// SPDX-License-Identifier: MIT
// The field drawn into a real window and read back: positions, shrinking, shadows and bonus icons;
// and the field's rules played frame by frame with the real display shrinking the destroyed cubes.
#include "play_screen.h"

#include "srcs/KFrameComposer.h"

#include "game_effects.h"
#include "game_field_picture.h"

#include <cmath>

namespace {

class FieldDisplay : public PlayScreen {
protected:
    static bool lit(int x, int y) {
        const ScreenPixel p = pixel(x, y);
        return p.r || p.g || p.b;
    }

    void SetUp() override {
        PlayScreen::SetUp();
        for (sCube& cell : gameField) cell = sCube{0, 0.0f, 0, kNoBonus};
    }

    // The top of what is drawn in screen column x, searched from y = from down to y = to; to + 1 when
    // nothing is.
    static int topDrawn(int x, int from, int to) {
        int y = from;
        while (y <= to && !lit(x, y)) ++y;
        return y;
    }
};

// The field's rules and its display together, frame by frame in the frame loop's order, the frame
// ended as the window ends it but never shown, so that nothing waits for the frame pace.
class FieldInPlay : public FieldDisplay {
protected:
    static void SetUpTestSuite() {
        PlayScreen::SetUpTestSuite();
        effects = new GameEffects;
    }
    static void TearDownTestSuite() {
        delete effects;
        effects = nullptr;
        PlayScreen::TearDownTestSuite();
    }
    void SetUp() override {
        FieldDisplay::SetUp();
        resetGameState();
        effects->silence();
    }

    static void endFrame() { KWindow::composer()->compose(true); }
    static void playFrame(long& fall) {
        clearScreen();
        AdvanceTheGame(fall);
        FallField();
        DisplayGameField();
        PlayTheBall();
        endFrame();
    }

    static inline GameEffects* effects = nullptr;
};

TEST_F(FieldDisplay, CubesSitOnTheirCellsWithRowZeroFourPixelsHigher) {
    struct Case {
        const char* name;
        int column, row, colour, spdy;
        int x, y; // the cube's top-left corner on screen
    };
    const Case cases[] = {
        {"entry row", 0, 0, 3, 0, 22, 19},
        {"second row", 0, 1, 1, 0, 22, 54},
        {"bottom right", 8, 8, 4, 0, 286, 271},
        {"falling, 10 pixels down", 5, 2, 2, 10, 187, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        for (sCube& cell : gameField) cell = sCube{0, 0.0f, 0, kNoBonus};
        fieldCell(c.column, c.row) = sCube{c.colour, 1.0f, c.spdy, kNoBonus};
        DisplayGameField();
        EXPECT_TRUE(shows(c.x, c.y, 50 * c.colour, 0));
        EXPECT_TRUE(shows(c.x + 29, c.y + 29, 50 * c.colour + 29, 29));
        EXPECT_FALSE(pixel(c.x, c.y - 1).fromSheet());
        // The shadow shows beyond the cube, to the right and below.
        EXPECT_TRUE(shows(c.x + 35, c.y + 37, 287, 39));
        EXPECT_EQ(fieldCell(c.column, c.row).zoom, 1.0f);
    }
}

TEST_F(FieldDisplay, ADestroyedCubeShrinksOverNineFramesThenTheCellIsEmpty) {
    fieldCell(4, 4) = sCube{1, 0.99f, 0, kNoBonus};
    const float expected[] = {0.89f, 0.79f, 0.69f, 0.59f, 0.49f, 0.39f, 0.29f, 0.19f, 0.09f, 0.0f};
    const int x = 22 + 33 * 4, y = 23 + 31 * 4;
    int previousBrightness = 256;
    for (float zoom : expected) {
        SCOPED_TRACE(zoom);
        clearScreen();
        DisplayGameField();
        EXPECT_NEAR(fieldCell(4, 4).zoom, zoom, 1e-5);
        if (zoom == 0) {
            EXPECT_TRUE(untouched(0, 0, 640, 480));
            continue;
        }
        // Scaled about its centre: the cube's left edge moves in by 15 (1 - zoom) pixels.
        int left = x - 2;
        while (left < x + 15 && !lit(left, y + 15)) ++left;
        EXPECT_NEAR(left, x + 15 - 15 * zoom, 1.5);
        // Faded: dimmer every frame, down to the cube alone at opacity 0.09 over black.
        const int brightness = pixel(x + 15, y + 15).b;
        EXPECT_LT(brightness, previousBrightness);
        previousBrightness = brightness;
    }
    EXPECT_NEAR(previousBrightness, 128 * 0.09, 3.0);
    clearScreen();
    DisplayGameField();
    EXPECT_EQ(fieldCell(4, 4).zoom, 0.0f);
    EXPECT_TRUE(untouched(0, 0, 640, 480));
}

TEST_F(FieldDisplay, BonusIconsAreDrawnWholeOverTheirCube) {
    struct Case {
        const char* name;
        float zoom;
        int bonus;
        bool drawn;
    };
    const Case cases[] = {
        {"whole cube", 1.0f, kBonusSpeed, true},
        {"shrinking cube keeps its icon at full size", 0.59f, kBonusHammer, true},
        {"empty cell with a mark", 0.0f, kBonusBomb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        fieldCell(2, 6) = sCube{0, c.zoom, 0, c.bonus};
        DisplayGameField();
        const sBonus& icon = allBonuses[c.bonus];
        const int x = 22 + 33 * 2, y = 23 + 31 * 6;
        EXPECT_EQ(shows(x, y, icon.x1, icon.y1), c.drawn);
        EXPECT_EQ(shows(x + icon.x2 - icon.x1 - 1, y + icon.y2 - icon.y1 - 1, icon.x2 - 1, icon.y2 - 1),
                  c.drawn);
        if (!c.drawn) {
            EXPECT_TRUE(untouched(0, 0, 640, 480));
        }
    }
}

TEST_F(FieldInPlay, ACubeDestroyedWhileFallingShrinksOnAsItFallsAndLeavesTheFieldStill) {
    fieldCell(5, 3) = sCube{1, 1.0f, 0, kNoBonus};
    FallField();
    DestroyBrick(5, 3, 1); // the ball lands on it five pixels into its fall
    struct Step {
        int row, spdy; // where the cell the cube is in is drawn from, after this frame's fall
        float zoom;    // 0: gone, nothing drawn
    };
    // It reaches the cell below on the seventh frame of its fall, as a whole cube would, and goes on
    // shrinking there.
    const Step steps[] = {{3, 10, 0.89f}, {3, 15, 0.79f}, {3, 20, 0.69f}, {3, 25, 0.59f}, {3, 30, 0.49f},
                          {4, 0, 0.39f},  {4, 5, 0.29f},  {4, 10, 0.19f}, {4, 15, 0.09f}, {4, 20, 0.0f}};
    const int x = 22 + 33 * 5;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.zoom);
        clearScreen();
        FallField();
        DisplayGameField();
        const sCube& cell = fieldCell(5, step.row);
        EXPECT_NEAR(cell.zoom, step.zoom, 1e-5);
        EXPECT_EQ(cell.spdy, step.spdy);
        if (step.zoom == 0) {
            EXPECT_TRUE(untouched(0, 0, 640, 480));
        } else {
            // Scaled about its centre, where the fall has taken it: its top moves down 15 (1 - zoom).
            const int y = 23 + 31 * step.row + step.spdy;
            EXPECT_NEAR(topDrawn(x + 15, y - 10, y + 30), y + 15 - 15 * step.zoom, 1.5);
        }
        endFrame();
    }
    FallField();
    EXPECT_EQ(fieldPicture(), picture({".........", ".........", ".........", ".........", ".........",
                                       ".........", ".........", ".........", "........."}));
    EXPECT_FALSE(isStillFalling()) << "no fall offset may outlive its cube";
}

TEST_F(FieldInPlay, AGameLeftAloneFillsUpEndsAndDrainsAway) {
    gGameover = true;
    long fall = BeginFrameLoop();
    StartGame();
    int frame = 0;
    for (; !gGameover && frame < 20000; ++frame) playFrame(fall);
    ASSERT_TRUE(gGameover) << "nine rows of cubes must end the game";
    EXPECT_EQ(effects->sounding().count("go"), 1u);
    int full = 0;
    for (int column = 0; column < kFieldSize; ++column) {
        int occupied = 0;
        for (int row = 0; row < kFieldSize; ++row) occupied += fieldCell(column, row).zoom > 0 ? 1 : 0;
        full += occupied == kFieldSize ? 1 : 0;
    }
    EXPECT_GT(full, 0);

    for (int drained = 0; drained < 3000; ++drained) playFrame(fall);
    EXPECT_EQ(fieldPicture(), picture({".........", ".........", ".........", ".........", ".........",
                                       ".........", ".........", ".........", "........."}));
    EXPECT_FALSE(laBoule.alive);
    clearScreen();
    DisplayGameField();
    EXPECT_TRUE(untouched(0, 0, 640, 480));
}

} // namespace
