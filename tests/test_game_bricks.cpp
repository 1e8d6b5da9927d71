// SPDX-License-Identifier: MIT
// Landings on the real field: which cubes a landing destroys, what it scores, the bonuses it sets off
// and the sounds it starts, read from the real sound objects.
#include "game/game.h"

#include "game_effects.h"
#include "game_field_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Landings = GameRules;

// Each test fills the global field from nine strings, sets the ball's position and calls
// BouleDropped, then compares the field, the score and the started sounds with what it expects. In
// the strings a digit is a whole cube of that colour, 'x' a shrinking one and '.' an empty cell.
// Bonuses have no character there, so a Mark puts one on a cell after the fill. The cases share
// globals, so each loop must restore the state it checks before the next landing.
struct Mark {
    int column, row, kind;
};

// BouleDropped takes no arguments and finds the cell from the ball's position, so both coordinates
// must be set before the call. Cell centres keep these landings away from the cell edges, where
// truncation decides the result.
void landOn(int column, int row) {
    laBoule.x = cellCentreX(column);
    laBoule.y = cellCentreY(row);
    BouleDropped();
}

TEST_F(Landings, ALandingDestroysItsGroupAndSetsOffTheLandedCubesBonus) {
    struct Case {
        const char* name;
        std::string before[kFieldSize];
        std::vector<Mark> marks;
        int column, row;
        double points;
        // Destroyed cubes appear as 'x' and not '.', because a landing only starts their shrinking
        // and the cells are not empty yet.
        std::string after[kFieldSize];
        // A bonus sound is expected beside the good1 or good2 of the hit, not in place of it,
        // while a miss starts bad alone.
        Effects sounds;
        // These come last with defaults so that cases without a speed bonus can omit them; the
        // check then requires the timer to stay at 0.
        int speedBefore = 0, speedAfter = 0;
    };
    // The points double with each count after the first, so n counts score 2^(n-1): a group of 5
    // scores 16 and a bomb over nine whole cubes 256. A hammer counts the landed cube in its
    // column and again in its group, so four cubes give five counts and 16 points. In the hits
    // listed here an odd count goes with good1 and an even one with good2.
    const Case cases[] = {
        {"a lone cube scores 1",
         {".........", ".........", ".........", ".........", "...202...", "...313...", "...202...",
          ".........", "........."},
         {},
         4,
         5,
         1,
         {".........", ".........", ".........", ".........", "...202...", "...3x3...", "...202...",
          ".........", "........."},
         {{"good1", 100}}},
        {"two cubes score 2",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "....1....", "....14..."},
         {},
         4,
         8,
         2,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "....x....", "....x4..."},
         {{"good2", 100}}},
        {"a group of 5 scores 16 and reaches the entry row",
         {"..3......", "..3......", "..33.....", "...3.....", "...2.....", ".........", ".........",
          ".........", "........."},
         {},
         3,
         3,
         16,
         {"..x......", "..x......", "..xx.....", "...x.....", "...2.....", ".........", ".........",
          ".........", "........."},
         {{"good1", 100}}},
        {"cubes touching only at a corner are not grouped",
         {".........", ".........", ".........", ".........", ".........", ".........", "......0..",
          ".....0...", "....0...."},
         {},
         5,
         7,
         1,
         {".........", ".........", ".........", ".........", ".........", ".........", "......0..",
          ".....x...", "....0...."},
         {{"good1", 100}}},
        {"a bomb with eight whole neighbours scores 256 and destroys exactly the 3 x 3 block",
         {".........", ".........", "...111...", "..12341..", "..14121..", "..13211..", "...111...",
          ".........", "........."},
         {{4, 4, kBonusBomb}},
         4,
         4,
         256,
         {".........", ".........", "...111...", "..1xxx1..", "..1xxx1..", "..1xxx1..", "...111...",
          ".........", "........."},
         {{"bomb", 100}, {"good1", 100}}},
        {"a bomb in the corner ignores the cells outside the field",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "33.......", "23......."},
         {{0, 8, kBonusBomb}},
         0,
         8,
         8,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "xx.......", "xx......."},
         {{"bomb", 100}, {"good2", 100}}},
        {"a hammer over three whole cubes counts the landed cube twice",
         {".........", ".........", ".........", ".........", "....0....", "...121...", "....3....",
          "....1....", "....1...."},
         {{4, 5, kBonusHammer}},
         4,
         5,
         16,
         {".........", ".........", ".........", ".........", "....0....", "...1x1...", "....x....",
          "....x....", "....x...."},
         {{"hammer", 100}, {"good1", 100}}},
        {"a hammer in the bottom row, then its group",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "........2", ".......44"},
         {{8, 8, kBonusHammer}},
         8,
         8,
         4,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "........2", ".......xx"},
         {{"hammer", 100}, {"good1", 100}}},
        {"a mark reached through another cube is wiped without effect",
         {".........", ".........", ".........", ".........", "...222...", "...2334..", "...222...",
          ".........", "........."},
         {{5, 5, kBonusBomb}},
         4,
         5,
         2,
         {".........", ".........", ".........", ".........", "...222...", "...2xx4..", "...222...",
          ".........", "........."},
         {{"good2", 100}}},
        {"the speed bonus",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "1........"},
         {{0, 8, kBonusSpeed}},
         0,
         8,
         1,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "x........"},
         {{"spdup", 33}, {"good1", 100}},
         0,
         400},
        {"a second speed bonus starts again from 400",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "1........"},
         {{0, 8, kBonusSpeed}},
         0,
         8,
         1,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "x........"},
         {{"spdup", 33}, {"good1", 100}},
         150,
         400},
        {"an empty cell",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "1.1......"},
         {{1, 8, kBonusBomb}},
         1,
         8,
         0,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "1.1......"},
         {{"bad", 100}}},
        {"a cube already shrinking",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "1x1......"},
         {},
         1,
         8,
         0,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "1x1......"},
         {{"bad", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        // Sounds of the previous case must be stopped first, or sounding() could report them as
        // this landing's.
        effects->silence();
        setField(c.before);
        for (const Mark& mark : c.marks) fieldCell(mark.column, mark.row).bonusID = mark.kind;
        gspeedTimer = c.speedBefore;
        // A start other than zero shows that the points are added to the score and do not replace
        // it.
        gScore = 1000;
        landOn(c.column, c.row);
        EXPECT_EQ(fieldPicture(), picture(c.after));
        EXPECT_EQ(gScore, 1000 + c.points);
        // The points gathered for the landing have to be moved into gScore and the gathering
        // variable emptied, or the next landing could pay them again.
        EXPECT_EQ(gScoreToAdd, 0);
        EXPECT_EQ(effects->sounding(), c.sounds);
        // The speed timer is set to 400, not raised by 400: a start of 150 must end at 400 and not
        // at 550.
        EXPECT_EQ(gspeedTimer, c.speedAfter);
        // The picture does not show bonuses, so the marks are checked apart. A zoom strictly
        // between 0 and 1 picks out the shrinking cubes and skips both empty cells and whole ones.
        for (const sCube& cell : gameField) {
            if (cell.zoom > 0 && cell.zoom < 1.0f) {
                EXPECT_EQ(cell.bonusID, kNoBonus) << "a destroyed cube keeps no mark";
            }
        }
        // This picks the case of a marked empty cell. A miss must leave the mark where it is,
        // unlike a hit, which wipes it.
        if (c.marks.size() == 1 && c.points == 0) {
            EXPECT_EQ(fieldCell(c.marks[0].column, c.marks[0].row).bonusID, c.marks[0].kind);
        }
    }
}

TEST_F(Landings, AFallingCubeIsDestroyedLikeAResting) {
    setField({".........", ".........", ".........", ".........", "....3....", ".........", ".........",
              ".........", "........."});
    // A falling cube gains 5 of speed per frame, so 15 puts it three frames into its fall. It
    // still belongs to the cell it started from, and that cell is where the landing has to find
    // it.
    fieldCell(4, 4).spdy = 15;
    landOn(4, 4);
    // Destruction starts the shrink by taking zoom from 1 to 0.99; the cell stays occupied until
    // the zoom reaches 0.
    EXPECT_EQ(fieldCell(4, 4).zoom, 0.99f);
    EXPECT_EQ(gScore, 1);
}

TEST_F(Landings, VolumesAreFractionsOfTheEffectsVolumeInIntegerDivision) {
    struct Case {
        int volume;
        Effects sounds;
    };
    // The speed bonus plays at a third of the effects volume, with the remainder dropped: 100 / 3
    // is 33 and 50 / 3 is 16. The hit sound takes the full volume. At volume 0 both sounds are
    // still started, only at 0.
    const Case cases[] = {
        {100, {{"spdup", 33}, {"good1", 100}}},
        {50, {{"spdup", 16}, {"good1", 50}}},
        {0, {{"spdup", 0}, {"good1", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        effects->silence();
        // The field is filled again in each round because the landing before it destroyed the only
        // cube.
        setField({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                  ".........", "........1"});
        fieldCell(8, 8).bonusID = kBonusSpeed;
        gVolumeSfx = c.volume;
        landOn(8, 8);
        EXPECT_EQ(effects->sounding(), c.sounds);
    }
}

TEST_F(Landings, TheLandingCellIsFoundByTruncationTowardZero) {
    // Row 4 holds a cube of its own colour in each column, so every landing in it scores 1.
    struct Case {
        float x, y;
        int column; // -1: nothing happens
    };
    // The expected columns fit (x - 22) / 33 cut toward zero. For -10.9 that is about -0.997,
    // which becomes column 0, where rounding down would give -1; -11.0 gives exactly -1 and is
    // outside. Column 0 therefore reaches from just above -11 to just below 55, twice the width of
    // the others. At the right, 318.9 is still column 8 and 319 is already 9.
    const Case cases[] = {
        {-10.9f, 160, 0}, {-11.0f, 160, -1}, {22.0f, 160, 0},   {54.9f, 160, 0},
        {55.0f, 160, 1},  {318.9f, 160, 8},  {319.0f, 160, -1}, {100, 53.9f, -1},
        {100, 22.0f, -1}, {100, 54.0f, 2},   {100, 302.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "landing at " << c.x << ", " << c.y);
        resetGameState();
        effects->silence();
        setField({".........", "012340123", ".........", ".........", "012340123", ".........", ".........",
                  ".........", "........."});
        laBoule.x = c.x;
        laBoule.y = c.y;
        BouleDropped();
        // A landing outside the accepted range is not a miss: it starts no sound at all, while an
        // empty cell inside the range plays bad.
        if (c.column < 0) {
            EXPECT_EQ(gScore, 0);
            EXPECT_EQ(effects->sounding(), Effects{});
            continue;
        }
        EXPECT_EQ(gScore, 1);
        // Of the heights that hit, 54 belongs to row 1 and 160 to row 4, the two rows that hold
        // cubes.
        const int row = c.y < 100 ? 1 : 4;
        EXPECT_EQ(fieldCell(c.column, row).zoom, 0.99f);
    }
}

TEST_F(Landings, TheBestScoreFollowsTheScore) {
    setField({".........", ".........", ".........", ".........", ".........", ".........", ".........",
              ".........", "22......."});
    gPrefs.hiscore = 50;
    // Two cubes score 2, so 49 becomes 51 and passes the best score of 50 within a single landing.
    gScore = 49;
    landOn(0, 8);
    EXPECT_EQ(gScore, 51);
    EXPECT_EQ(gPrefs.hiscore, 51);
    // This cell is empty, so the score stays at 51 and the best score must stay with it.
    landOn(5, 8);
    EXPECT_EQ(gPrefs.hiscore, 51);
}

} // namespace
