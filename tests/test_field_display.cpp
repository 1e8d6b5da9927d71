// The field drawn into a real window and read back: positions, shrinking, shadows and bonus icons.
#include "play_screen.h"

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

} // namespace
