// SPDX-License-Identifier: MIT
// Numbers and the statistics panel, drawn into a real window and read back glyph by glyph.
#include "play_screen.h"

#include "layout/screen.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Glyph {
    char lettre;
    int left; // screen x of its first column
};

// The glyphs drawn from (x, y) on: runs of consecutive sheet columns of the glyph row `color`.
std::vector<Glyph> glyphsFrom(int x, int y, long color) {
    std::vector<Glyph> glyphs;
    // No sheet column follows -2, so the first pixel read begins a glyph even at sheet column 0.
    int previous = -2;
    for (; x < 640; ++x) {
        const ScreenPixel p = PlayScreen::pixel(x, y + 11);
        // Ends at the first pixel that is not from this row of digits. The sheet line must match
        // exactly, so this reads only numbers drawn at full size.
        if (!p.fromSheet() || p.sheetY() != color + 11) break;
        if (p.sheetX() != previous + 1) {
            char lettre = '?';
            for (const slettre& g : chiffresJaunes) {
                // Only a glyph's first column names it; a run that begins anywhere else stays '?'
                // and makes the comparison fail.
                if (g.x1 == p.sheetX()) lettre = g.lettre;
            }
            glyphs.push_back({lettre, x});
        }
        previous = p.sheetX();
    }
    return glyphs;
}

std::string text(const std::vector<Glyph>& glyphs) {
    std::string s;
    for (const Glyph& g : glyphs) s += g.lettre;
    return s;
}

class Digits : public PlayScreen {};

TEST_F(Digits, NumbersDrawRoundedWithBlanksForWhatTheFontLacks) {
    struct Case {
        const char* name;
        double number;
        bool disppc;
        std::string drawn;
    };
    // A plain number is rounded, 12.6 to 13, while a percentage is cut, 42.9 to 42, and held at
    // 2147483647. A character the sheet has no glyph for, such as the minus sign or the letters of
    // "nan", takes up room as a blank.
    const Case cases[] = {
        {"zero", 0, false, "0"},
        {"rounded, no decimals", 12.6, false, "13"},
        {"minus sign as a blank", -5, false, " 5"},
        {"percent", 42.9, true, "42%"},
        {"best score beyond 32 bits, as a percentage", 1e300, true, "2147483647%"},
        {"no number at all", std::numeric_limits<double>::quiet_NaN(), false, "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        // The limit of 640 is the screen's right edge, far enough away that none of these numbers
        // has to shrink.
        DisplayNumber(c.number, 20, 100, 231, c.disppc, 640);
        const std::string drawn = text(glyphsFrom(20, 100, 231));
        // C libraries differ on whether they print a sign for this value, so three blanks or four
        // will do.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(drawn == "   " || drawn == "    ") << drawn; // "nan" or "-nan"
        } else {
            EXPECT_EQ(drawn, c.drawn);
        }
    }
}

// The glyphs along the middle row of a number drawn at any size from y in the glyph row `color`, read
// across the whole screen, and the last column drawn: a glyph begins where the sheet's column falls back
// or moves into another glyph, or after a gap.
struct Read {
    std::string glyphs;
    int last = -1;
};
Read readAcross(int y, long color) {
    std::string rgb(640 * 3, '\0');
    readFrame(0, 479 - (y + 11), 640, 1, reinterpret_cast<uint8_t*>(&rgb[0]));
    Read read;
    int glyph = -1, previous = -1;
    for (int x = 0; x < 640; ++x) {
        const uint8_t* c = reinterpret_cast<const uint8_t*>(&rgb[x * 3]);
        const ScreenPixel p{c[0], c[1], c[2]};
        // A shrunken number shows its middle line from a different sheet line than a full-sized
        // one, so any of the row's 22 lines is accepted.
        if (!p.fromSheet() || p.sheetY() < color || p.sheetY() >= color + 22) {
            // Forgetting the glyph at a gap lets the same digit count again after it.
            glyph = previous = -1;
            continue;
        }
        int now = -1;
        for (int i = 0; i < layout::sheet::glyphCount; ++i) {
            if (chiffresJaunes[i].x1 <= p.sheetX() && p.sheetX() < chiffresJaunes[i].x2) now = i;
        }
        if (now < 0) {
            // At full size or smaller, each screen column moves on by at least one sheet column.
            // In "00" the second zero starts again at its first column, so the column drops and
            // the digit is counted twice.
            read.glyphs += '?';
        } else if (now != glyph || p.sheetX() <= previous) {
            read.glyphs += chiffresJaunes[now].lettre;
        }
        glyph = now;
        previous = p.sheetX();
        read.last = x;
    }
    return read;
}

TEST_F(Digits, ANumberTooWideForItsBoxShrinksIntoIt) {
    struct Case {
        const char* name;
        double number;
        long x, y, color;
        std::string drawn;
    };
    // The expected texts are the exact values of the doubles. Near 12345678901234567890 they lie
    // 2048 apart, and the nearest one ends in 7168; 1e300 is likewise stored slightly above its
    // round value.
    const Case cases[] = {
        {"12 digits in the score's box", 500000000001.0, 384, 321, 231, "500000000001"},
        {"a group of 40 cubes, 2^39, as the best score", 549755813888.0, 414, 353, 262, "549755813888"},
        {"20 digits, the most drawn", 12345678901234567890.0, 414, 353, 262, "12345678901234567168"},
        {"1e300: its leading 20 digits", 1e300, 414, 353, 262, "10000000000000000525"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        DisplayNumber(c.number, c.x, c.y, c.color, false, layout::screen::scoreBoxRight);
        const Read read = readAcross(static_cast<int>(c.y), c.color);
        EXPECT_EQ(read.glyphs, c.drawn);
        // Shrinking too far would also keep the number in its box, so it has to reach within three
        // columns of the right edge.
        EXPECT_GE(read.last, layout::screen::scoreBoxRight - 3) << "no smaller than the box needs";
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        // Four areas surround the box, to its left, right, top and bottom, and together cover the
        // rest of the screen.
        EXPECT_TRUE(untouched(0, 0, x, 480));
        EXPECT_TRUE(untouched(layout::screen::scoreBoxRight, 0, 640, 480));
        EXPECT_TRUE(untouched(x, 0, layout::screen::scoreBoxRight, y));
        EXPECT_TRUE(untouched(x, y + 22, layout::screen::scoreBoxRight, 480));
    }
    // Nothing of it lands on the switches beside the boxes.
    for (int i = 3; i <= 5; ++i) EXPECT_LT(layout::screen::scoreBoxRight, Menu[i].dx) << "switch " << i;
}

TEST_F(Digits, SimpleNumberAdvancesByEachGlyphsWidth) {
    DisplaySimpleNumber(37, 100, 200, 262, true, 640);
    const std::vector<Glyph> glyphs = glyphsFrom(100, 200, 262);
    ASSERT_EQ(text(glyphs), "37%");
    EXPECT_EQ(glyphs[0].left, 100);
    // The '3' is 14 wide and the '7' is 12, so the glyphs start at 100, 114 and 126. The '%' ends
    // at 138, and column 139 is empty.
    EXPECT_EQ(glyphs[1].left, 114);
    EXPECT_EQ(glyphs[2].left, 126);
    EXPECT_TRUE(shows(138, 211, 173, 273)); // the last column of '%'
    EXPECT_FALSE(pixel(139, 211).fromSheet());
}

TEST_F(Digits, TheBestFigureFlashesForASecondWhenARunningGamePassesIt) {
    gPrefs.hiscore = 100;
    gScore = 0;
    gGameover = false;
    gPaused = false;
    // Called once the scores of the new game are set; from here on a pass of the best score can be
    // noticed.
    WatchTheBestScore();
    // Each call draws one frame and so moves the flashing on by one. It reports which row of
    // digits the figure came from: 231 while lit, 262 otherwise.
    const auto row = [] {
        clearScreen();
        DisplayBestScore();
        return glyphsFrom(414, 353, 231).empty() ? 262 : 231;
    };
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(row(), 262) << "not passed yet";
    gScore = 100;
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(row(), 262) << "equalled, not passed";
    gScore = gPrefs.hiscore = 150; // the landing that passes it raises the best score too
    std::string rows;
    for (int frame = 0; frame < 80; ++frame) rows += row() == 231 ? 'G' : '-';
    // Eight frames lit and eight not, starting with the frame of the pass. The fifth lit run has
    // only seven, as the flashing is over after 71 frames.
    EXPECT_EQ(rows, "GGGGGGGG--------GGGGGGGG--------GGGGGGGG--------GGGGGGGG--------GGGGGGG---------");
    EXPECT_EQ(text(glyphsFrom(414, 353, 262)), "150");
    gScore = gPrefs.hiscore = 300;
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(row(), 262) << "once a game";
    // Nor while the game is over, when a last flight lands.
    gPrefs.hiscore = 400;
    // Starts the watch afresh, so the missing flash below comes from the game being over and not
    // from the earlier one.
    WatchTheBestScore();
    gGameover = true;
    gScore = 500;
    EXPECT_EQ(row(), 262);
}

class Statistics : public PlayScreen {
protected:
    void SetUp() override {
        PlayScreen::SetUp();
        // The cells carry colour 0, but with 0.0 as their second value they count as empty: the
        // first test expects "0%" for that colour too.
        for (sCube& cell : gameField) cell = sCube{0, 0.0f, 0, kNoBonus};
        for (sStats& s : stats) s = sStats{};
    }
    // The five columns start at 344, 401, 458, 515 and 572.
    static long columnX(int colour) { return 344 + 57 * colour; }
};

TEST_F(Statistics, AnEmptyFieldShowsNoneAndTheColumnsSinkAPixelAFrame) {
    for (sStats& s : stats) s.pc = 3;
    for (int frame = 1; frame <= 5; ++frame) {
        clearScreen();
        DisplayStatistics();
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            // From 3 the height goes to 2, 1 and 0 in three frames, and the last two frames show
            // that it stays at 0.
            const int pc = frame < 3 ? 3 - frame : 0;
            EXPECT_EQ(stats[i].pc, pc);
            // The figure and the cube both ride on the column, so their lines move up by its
            // height.
            EXPECT_EQ(text(glyphsFrom(columnX(i) + 2, 280 - pc, 262)), "0%");
            EXPECT_TRUE(shows(columnX(i), 250 - pc, 50 * i, 0)); // the cube on top of the column
        }
    }
}

TEST_F(Statistics, ASingleColourFillsItsColumnToEightyPixels) {
    for (int cell = 0; cell < kFieldCells; ++cell) gameField[cell] = sCube{2, 1.0f, 0, kNoBonus};
    // Cell 4 lies in that row. Were it counted, colour 0 would have a count of 1 below.
    gameField[4].color = 0; // the entry row is not counted
    // Five frames more than the 80 needed, to show that the column stops there.
    for (int frame = 1; frame <= 85; ++frame) {
        clearScreen();
        DisplayStatistics();
        EXPECT_EQ(stats[2].pc, frame < 80 ? frame : 80);
    }
    EXPECT_EQ(stats[2].count, 72);
    EXPECT_EQ(stats[0].count, 0);
    // At the full height of 80 the figure stands at 280 - 80 = 200 and the cube at 250 - 80 = 170.
    EXPECT_EQ(text(glyphsFrom(columnX(2) + 2, 200, 262)), "100%");
    EXPECT_TRUE(shows(columnX(2), 170, 100, 0));
    EXPECT_TRUE(shows(columnX(2) + 5, 175, 105, 5));
    EXPECT_TRUE(shows(columnX(2) + 35, 170, 285, 0)); // the backing beside the cube
    for (int i : {0, 1, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stats[i].pc, 0);
        EXPECT_EQ(text(glyphsFrom(columnX(i) + 2, 280, 262)), "0%");
    }
}

} // namespace
