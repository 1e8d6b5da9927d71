// The frame loop's game-advancing step over the real globals: the cube clock and its difficulty,
// the bonus cycle, the ball's return and the game-over drain.
#include "game/game.h"
#include "srcs/KMiscTools.h"

#include "game_effects.h"
#include "game_field_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Clocks = GameRules;

const std::string kFull[kFieldSize] = {"012340123", "401234012", "340123401", "234012340", "123401234",
                                       "012340123", "401234012", "340123401", "234012340"};

int markedCells() {
    int marked = 0;
    for (const sCube& c : gameField) marked += c.bonusID < kNoBonusKinds ? 1 : 0;
    return marked;
}

TEST_F(Clocks, EachRowOfTimerCubesComesOneFrameFasterDownToElevenFrames) {
    // Nothing falls here, so the entry row stays full and no game can end.
    StartGame();
    timer = 0;
    laBoule.alive = true;
    std::vector<int> gaps;
    std::vector<int> difficulties; // in force after each cube, for the wait before the next one
    int lastCube = 0;
    long fall = 72;
    for (int frame = 1; frame <= 50000; ++frame) {
        const int before = brickIndex;
        AdvanceTheGame(fall);
        if (brickIndex != before) {
            gaps.push_back(frame - lastCube);
            difficulties.push_back(difficulty);
            lastCube = frame;
        }
    }
    ASSERT_GE(gaps.size(), 91u * 9);
    for (std::size_t cube = 0; cube < gaps.size(); ++cube) {
        SCOPED_TRACE(cube);
        const int row = static_cast<int>(cube / 9);
        ASSERT_EQ(difficulties[cube], std::max(10, 100 - row));
        ASSERT_EQ(gaps[cube], cube == 0 ? 101 : difficulties[cube - 1] + 1);
    }
    EXPECT_FALSE(gGameover);
}

TEST_F(Clocks, TheBonusCyclePlacesAMarkAt400AndClearsAllMarksAt720) {
    // With 81 whole cubes the only random draws are the bonus's own; pick a seed that places one.
    unsigned seed = 1;
    int chosen = 0;
    int kind = 0;
    for (;; ++seed) {
        std::srand(seed);
        chosen = std::rand() % kFieldCells;
        kind = std::rand() % 3;
        if (chosen >= 9) break;
    }
    setField(kFull);
    laBoule.alive = true;
    brickIndex = 9;
    difficulty = 100000;
    std::srand(seed);
    long fall = 72;
    for (int frame = 1; frame < 400; ++frame) AdvanceTheGame(fall);
    EXPECT_EQ(markedCells(), 0);
    AdvanceTheGame(fall);
    EXPECT_EQ(markedCells(), 1);
    EXPECT_EQ(gameField[chosen - 1].bonusID, kind) << "the chosen-th whole cube in reading order";
    for (int frame = 401; frame < 720; ++frame) AdvanceTheGame(fall);
    EXPECT_EQ(markedCells(), 1);
    EXPECT_EQ(gbonusTimer, 719);
    AdvanceTheGame(fall);
    EXPECT_EQ(gbonusTimer, 0) << "the cycle wraps in the frame that clears the marks";
    EXPECT_EQ(markedCells(), 0);
}

TEST_F(Clocks, ABonusMarksOnlyAWholeCubeFromTheNinthToTheLastButOne) {
    struct Case {
        const char* name;
        std::string rows[kFieldSize];
    };
    const Case cases[] = {
        {"full field",
         {"012340123", "401234012", "340123401", "234012340", "123401234", "012340123", "401234012",
          "340123401", "234012340"}},
        {"shrinking and empty cells are not counted",
         {"x.x.x.x.x", "1.1.1.1.1", "x2x2x2x2x", ".........", "3333.3333", ".........", "x........",
          "4.4.4.4.4", "000000000"}},
        {"nine whole cubes",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "111111111"}},
        {"four whole cubes",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "1111....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setField(c.rows);
        std::vector<int> whole;
        for (int index = 0; index < kFieldCells; ++index) {
            if (gameField[index].zoom == 1.0f) whole.push_back(index);
        }
        const int m = static_cast<int>(whole.size());
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(seed);
            setField(c.rows);
            int expectedCell = -1;
            int expectedKind = 0;
            if (m >= 5) {
                std::srand(seed);
                const int b = std::rand() % m;
                expectedKind = std::rand() % 3;
                if (b >= 9) expectedCell = whole[b - 1];
            }
            std::srand(seed);
            GetRandomActiveBonus();
            ASSERT_EQ(markedCells(), expectedCell < 0 ? 0 : 1);
            if (expectedCell >= 0) {
                ASSERT_EQ(gameField[expectedCell].bonusID, expectedKind);
            }
        }
    }
}

TEST_F(Clocks, NoActiveBonusClearsEveryMark) {
    setField(kFull);
    for (int index = 0; index < kFieldCells; index += 4) gameField[index].bonusID = index % 3;
    NoActiveBonus();
    for (const sCube& c : gameField) EXPECT_EQ(c.bonusID, kNoBonus);
}

TEST_F(Clocks, TheBallReturnsOnceTheFieldHasSettled) {
    setField({".........", ".........", ".........", ".........", "....1....", ".........", ".........",
              ".........", "....2...."});
    laBoule.alive = false;
    laBoule.x = 500;
    long fall = 72;
    for (int frame = 0; frame < 3 * 7; ++frame) {
        AdvanceTheGame(fall);
        ASSERT_FALSE(laBoule.alive) << "frame " << frame;
        FallField();
    }
    AdvanceTheGame(fall);
    EXPECT_TRUE(laBoule.alive);
    EXPECT_EQ(laBoule.x, 167);
    EXPECT_EQ(laBoule.y, 319);
}

// The rules' share of a frame, in the frame loop's order; the field display's shrink stands in
// between, 0.1 a frame until the cube is gone.
void playFrame(long& fall) {
    AdvanceTheGame(fall);
    FallField();
    for (sCube& c : gameField) {
        if (c.zoom > 0 && c.zoom < 1.0f) c.zoom = std::max(0.0f, c.zoom - 0.1f);
    }
    PlayTheBall();
}

TEST_F(Clocks, AGameLeftAloneFillsUpEndsAndDrainsAway) {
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
}

TEST_F(Clocks, TheFrameLoopSeedsFromTheMillisecondClock) {
    const uint32_t before = KMiscTools::getTheTicks();
    EXPECT_EQ(BeginFrameLoop(), 72);
    const int drawn = std::rand();
    const uint32_t after = KMiscTools::getTheTicks();
    bool seedFound = false;
    for (uint32_t ticks = before; ticks - before <= after - before && !seedFound; ++ticks) {
        std::srand(ticks);
        seedFound = std::rand() == drawn;
    }
    EXPECT_TRUE(seedFound);
}

TEST_F(Clocks, TheGameOverDrainVisitsOneBottomCellPerFrameFrom73) {
    setField(kFull);
    gGameover = true;
    long fall = BeginFrameLoop();
    const int order[] = {73, 74, 75, 76, 77, 78, 79, 80, 72};
    for (int visit : order) {
        SCOPED_TRACE(visit);
        const float before = gameField[visit].zoom;
        AdvanceTheGame(fall);
        EXPECT_EQ(fall, visit);
        EXPECT_EQ(before, 1.0f);
        EXPECT_EQ(gameField[visit].zoom, 0.99f);
    }
    for (int index = 0; index < 72; ++index) ASSERT_EQ(gameField[index].zoom, 1.0f);
    gameField[73].zoom = 0.5f;
    AdvanceTheGame(fall);
    EXPECT_EQ(gameField[73].zoom, 0.5f) << "only a whole cube is started shrinking";
    EXPECT_EQ(gbonusTimer, 0) << "no clock runs during game over";
    EXPECT_EQ(timer, 0);
}

} // namespace
