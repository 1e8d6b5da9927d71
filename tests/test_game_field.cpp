// SPDX-License-Identifier: MIT
// The field's rules over the real globals: new cubes, falling, the end of a game, and the sounds
// they start, read from the real sound objects.
#include "game/game.h"

#include "game_effects.h"
#include "game_field_picture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// These tests set up the global field, drive it with AddBrick, StartGame or one FallField call per
// frame, and then read the cells, the game-over flag and the sounds. A cell's zoom tells its
// state: 1 is a whole cube, 0 an empty cell, anything between a shrinking cube. A falling cube
// gains 5 of spdy per frame and arrives in the cell below on the seventh frame, which is where the
// frame counts come from. Row 0 is the entry row, which falls only when it is complete or the game
// is over.
const std::string kEmpty[kFieldSize] = {".........", ".........", ".........", ".........", ".........",
                                        ".........", ".........", ".........", "........."};

using FieldRules = GameRules;

TEST_F(FieldRules, AddBrickOnAnOccupiedCellChangesNothing) {
    struct Case {
        const char* name;
        long column;
        float zoom;
    };
    // A shrinking cube occupies its cell as much as a whole one does, so a new cube may not
    // replace it.
    const Case cases[] = {
        {"whole cube", 3, 1.0f},
        {"shrinking cube", 5, 0.3f},
        {"whole cube in the last column over a full column", 8, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Column 0 is full from top to bottom and the entry row lacks only column 8. The third
        // case fills that gap by hand, so an AddBrick that ran its end-of-game check before
        // looking at the cell would end the game here.
        setField({"11111111.", "1........", "1........", "1........", "1........", "1........", "1........",
                  "1........", "1........"});
        fieldCell(c.column, 0).zoom = c.zoom;
        fieldCell(c.column, 0).color = 4;
        sCube before[kFieldCells];
        // Comparing the bytes of the whole field also catches a write to a cell other than the one
        // asked for.
        std::memcpy(before, gameField, sizeof before);
        AddBrick(c.column);
        EXPECT_EQ(std::memcmp(before, gameField, sizeof before), 0);
        EXPECT_FALSE(gGameover);
        EXPECT_EQ(effects->sounding(), Effects{});
    }
}

TEST_F(FieldRules, AddBrickOutsideTheEntryRowChangesNothing) {
    // Column 9 would be the first cell of row 1, column -1 the memory before the field.
    for (long column : {-1L, 9L, -9L, 81L}) {
        SCOPED_TRACE(column);
        // The first cell of row 1 is left empty, so a cube wrongly added through column 9 would
        // show up. Column 81 is one past the last of the 9 x 9 cells.
        setField({"1111.111.", ".2.......", ".2.......", ".2.......", ".2.......", ".2.......", ".2.......",
                  ".2.......", ".2......."});
        sCube before[kFieldCells];
        std::memcpy(before, gameField, sizeof before);
        // With a known seed, the draw after AddBrick tells whether AddBrick drew a colour: it must
        // equal the first draw after seeding again. The wide range of 1 << 30 makes a chance match
        // very unlikely.
        SeedTheGame(5);
        AddBrick(column);
        const int next = GameRandom(1 << 30);
        EXPECT_EQ(std::memcmp(before, gameField, sizeof before), 0);
        EXPECT_FALSE(gGameover);
        EXPECT_EQ(effects->sounding(), Effects{});
        SeedTheGame(5);
        EXPECT_EQ(next, GameRandom(1 << 30)) << "no colour drawn";
    }
}

TEST_F(FieldRules, AFullColumnEndsTheGameOnlyWhenTheEntryRowCompletes) {
    struct Case {
        const char* name;
        int volume;
        bool alreadyOver;
        Effects sounds;
    };
    // The game-over sound plays at half the effects volume, so 100 gives 50. The fall sound
    // belongs to the completed row and is started even when the game is already over.
    const Case cases[] = {
        {"effects on: the game-over sound at half volume", 100, false, {{"fall", 100}, {"go", 50}}},
        {"effects off", 0, false, {{"fall", 0}, {"go", 0}}},
        {"game already over: no second game-over sound", 100, true, {{"fall", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        effects->silence();
        // Column 4 is filled below the entry row, so the cube added there makes it full while the
        // row still has gaps to its right.
        setField({".........", "....2....", "....2....", "....2....", "....2....", "....2....", "....2....",
                  "....2....", "....2...."});
        gVolumeSfx = c.volume;
        gGameover = c.alreadyOver;
        // A value other than 0 shows whether ending the game resets the index. It becomes 0 when
        // the game ends here and stays 5 when the game was over before.
        brickIndex = 5;
        // Column 8 is left out to keep the row incomplete; the call after the checks fills it and
        // sets off both the fall and the end of the game.
        for (long column = 0; column < 8; ++column) AddBrick(column);
        EXPECT_EQ(gGameover, c.alreadyOver) << "column 4 is full, but the row is not complete yet";
        EXPECT_EQ(effects->sounding(), Effects{});
        AddBrick(8);
        EXPECT_TRUE(gGameover);
        EXPECT_EQ(brickIndex, c.alreadyOver ? 5 : 0);
        EXPECT_EQ(effects->sounding(), c.sounds);
    }
}

TEST_F(FieldRules, ANewGameStartsWithAFullEntryRowThatReachesTheBottomIn56Frames) {
    gGameover = true;
    // These leftovers of an earlier game let the test tell what StartGame resets from what it
    // leaves alone.
    timer = 42;
    gScore = 77;
    toBeLaunched = true;
    StartGame();
    EXPECT_FALSE(toBeLaunched) << "a hold from the last game must not throw as Play is released";
    EXPECT_FALSE(gGameover);
    EXPECT_EQ(gScore, 0);
    EXPECT_EQ(timer, 42) << "the cube clock goes on from the last game";
    EXPECT_EQ(difficulty, 100);
    EXPECT_EQ(effects->sounding(), (Effects{{"fall", 100}}));
    EXPECT_TRUE(laBoule.alive);
    EXPECT_EQ(laBoule.x, 167);
    EXPECT_EQ(laBoule.y, 319);

    // The colours are drawn at random, so they are noted here to check later that each cube took
    // its own colour down.
    int colours[kFieldSize];
    for (int column = 0; column < kFieldSize; ++column) {
        ASSERT_EQ(fieldCell(column, 0).zoom, 1.0f);
        EXPECT_EQ(fieldCell(column, 0).bonusID, kNoBonus);
        colours[column] = fieldCell(column, 0).color;
    }
    // Eight cells at seven frames each make 56 frames. After 55 the row has moved seven cells in
    // 49 frames and spent six more in row 7, which gives the speed of 30 checked below.
    for (int frame = 1; frame < 56; ++frame) FallField();
    EXPECT_EQ(fieldCell(0, 8).zoom, 0) << "after 55 frames the row is still one frame above the bottom";
    EXPECT_EQ(fieldCell(0, 7).spdy, 30);
    FallField();
    for (int column = 0; column < kFieldSize; ++column) {
        EXPECT_EQ(fieldCell(column, 8).zoom, 1.0f);
        EXPECT_EQ(fieldCell(column, 8).color, colours[column]);
        EXPECT_EQ(fieldCell(column, 7).zoom, 0);
    }
    EXPECT_FALSE(isStillFalling());
}

TEST_F(FieldRules, AnEntryRowWithAGapStaysUnlessTheGameIsOver) {
    const std::string gapped[kFieldSize] = {"0123.4012", ".........", ".........", ".........", ".........",
                                            ".........", ".........", ".........", "........."};
    setField(gapped);
    // Ten frames are more than the seven a cube needs for one cell, so a row that wrongly fell
    // would have left its place.
    for (int frame = 0; frame < 10; ++frame) FallField();
    EXPECT_EQ(fieldPicture(), picture(gapped));
    EXPECT_EQ(fieldCell(0, 0).spdy, 0);
    EXPECT_FALSE(isStillFalling()) << "row 0 is not looked at while it has a gap";

    gGameover = true;
    FallField();
    EXPECT_EQ(fieldCell(0, 0).spdy, 5) << "during game over every row falls";
}

TEST_F(FieldRules, ACubeWaitsAboveAShrinkingOne) {
    setField({".........", ".........", ".........", ".........", ".........", ".........", ".........",
              "....2....", "....x...."});
    // FallField moves cubes but does not shrink them, so the lower cube keeps blocking the cell
    // for as long as the test leaves its zoom alone.
    for (int frame = 0; frame < 3; ++frame) FallField();
    EXPECT_EQ(fieldCell(4, 7).spdy, 0);
    EXPECT_TRUE(isStillFalling());

    // Setting the zoom to 0 stands for the end of the shrinking and frees the cell. The upper cube
    // starts from speed 0, so it needs the full seven frames.
    fieldCell(4, 8).zoom = 0;
    for (int frame = 0; frame < 7; ++frame) FallField();
    EXPECT_EQ(fieldPicture(), picture({".........", ".........", ".........", ".........", ".........",
                                       ".........", ".........", ".........", "....2...."}));
}

TEST_F(FieldRules, AMarkStaysWithItsCell) {
    // The cube in row 8 limits the fall to a single cell, which ends after exactly seven frames.
    setField({".........", ".........", ".........", ".........", ".........", ".........", "..3......",
              ".........", "..1......"});
    fieldCell(2, 6).bonusID = kBonusHammer;
    for (int frame = 0; frame < 7; ++frame) FallField();
    EXPECT_EQ(fieldCell(2, 7).zoom, 1.0f);
    EXPECT_EQ(fieldCell(2, 7).color, 3);
    // Zoom and colour move down with the cube but bonusID does not, so code that places a mark
    // must count on the cell and not on the cube.
    EXPECT_EQ(fieldCell(2, 7).bonusID, kNoBonus);
    EXPECT_EQ(fieldCell(2, 6).zoom, 0);
    EXPECT_EQ(fieldCell(2, 6).bonusID, kBonusHammer) << "the empty cell keeps the mark for the next cube";
}

TEST_F(FieldRules, ADestroyedCubeGoesOnShrinkingWhereItFalls) {
    setField({".........", ".........", ".........", ".....1...", ".........", ".........", ".........",
              ".........", "........."});
    FallField();
    FallField();
    // The cube is hit two frames into its fall. The five frames that follow complete the seven, so
    // it changes cells while shrinking and its zoom has to be carried along, not set to 1.
    fieldCell(5, 3).zoom = 0.99f;
    for (int frame = 0; frame < 5; ++frame) FallField();
    EXPECT_EQ(fieldCell(5, 3).zoom, 0);
    EXPECT_EQ(fieldCell(5, 4).zoom, 0.99f) << "a destroyed cube must not arrive whole again";
    EXPECT_EQ(fieldCell(5, 4).color, 1);
}

TEST_F(FieldRules, TheFieldIsStillWhileNothingFallsOrShrinks) {
    struct Case {
        const char* name;
        std::string rows[kFieldSize];
        bool falling;
    };
    // A cube counts as moving when it shrinks or has room below. The entry row is left out while
    // it has a gap, so neither the three cubes at the top of the settled pile nor the shrinking
    // cube in the last case keeps the field from being still.
    const Case cases[] = {
        {"empty field",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false},
        {"settled pile",
         {"012......", ".........", ".........", ".........", ".........", ".........", "...1.....",
          "...2.....", "012340123"},
         false},
        {"cube over a free cell",
         {".........", ".........", ".........", "...1.....", ".........", ".........", ".........",
          ".........", "........."},
         true},
        {"shrinking cube at the bottom",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "x........"},
         true},
        {"complete entry row over an empty field",
         {"012340123", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         true},
        {"shrinking cube in an entry row with a gap",
         {"x1.......", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setField(c.rows);
        EXPECT_EQ(isStillFalling(), c.falling);
    }
    setField(kEmpty);
    fieldCell(3, 5).zoom = 1.0f;
    fieldCell(3, 5).spdy = 10;
    fieldCell(3, 6).zoom = 1.0f;
    EXPECT_TRUE(isStillFalling()) << "a cube part-way down is still falling";
}

} // namespace
