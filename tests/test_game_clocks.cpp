// SPDX-License-Identifier: MIT
// The frame loop's game-advancing step over the real globals: the cube clock and its difficulty,
// the bonus cycle, the ball's return and the game-over drain.
#include "game/game.h"
#include "srcs/KMiscTools.h"

#include "game_effects.h"
#include "game_field_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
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

// Relaxed and Fast are Classic's clock stretched by one factor, 3/2 and 5/7, each wait rounded to the
// nearest frame: the same rows to the fastest wait, every row's cubes the same wait apart.
TEST_F(Clocks, EachPaceStretchesClassicsCubeClockFromItsFirstCubeToItsFastest) {
    struct Case {
        const char* name;
        EPace pace;
        double factor;
        int first, fastest; // frames between two cubes
    };
    const Case cases[] = {
        {"relaxed", EPace::relaxed, 1.5, 152, 17},
        {"classic", EPace::classic, 1.0, 101, 11},
        {"fast", EPace::fast, 5.0 / 7, 72, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        gPace = c.pace;
        StartGame();
        gPace = EPace::classic;
        EXPECT_EQ(gGamePace, c.pace) << "the game keeps the pace it began with";
        timer = 0;
        laBoule.alive = true;
        std::vector<int> gaps;
        int lastCube = 0;
        long fall = 72;
        for (int frame = 1; gaps.size() < 100u * 9; ++frame) {
            const int before = brickIndex;
            AdvanceTheGame(fall);
            if (brickIndex != before) {
                gaps.push_back(frame - lastCube);
                lastCube = frame;
            }
        }
        EXPECT_EQ(gaps.front(), c.first);
        EXPECT_EQ(gaps.back(), c.fastest);
        for (std::size_t cube = 0; cube < gaps.size(); ++cube) {
            SCOPED_TRACE(cube);
            // The wait before a row's first cube is still the row before's.
            const int row = static_cast<int>(cube == 0 ? 0 : (cube - 1) / 9);
            const int classic = std::max(10, 100 - row) + 1;
            ASSERT_LE(std::abs(gaps[cube] - classic * c.factor), 0.5);
            if (row >= 90) {
                ASSERT_EQ(gaps[cube], c.fastest) << "from the 91st row on";
            }
        }
        EXPECT_FALSE(gGameover);
    }
}

// The game's draws are std::mt19937's output, whose values the language fixes, reduced by remainder:
// seed 1 draws 1791095845 first, then 4282876139. The cells below are worked out by hand from the
// rule: with m whole cubes, b = the first draw % m; no mark when b is below 9; else the b-th whole
// cube in reading order, counted from 1, takes the mark of the second draw % 3.
TEST_F(Clocks, TheBonusCyclePlacesAMarkAt400AndClearsAllMarksAt720) {
    // 81 whole cubes and no cube to come, so the only draws are the bonus's own: seed 1 gives
    // b = 1791095845 % 81 = 31, cell 30, and 4282876139 % 3 = 2, a bomb.
    setField(kFull);
    laBoule.alive = true;
    brickIndex = 9;
    difficulty = 100000;
    SeedTheGame(1);
    long fall = 72;
    for (int frame = 1; frame < 400; ++frame) AdvanceTheGame(fall);
    EXPECT_EQ(markedCells(), 0);
    AdvanceTheGame(fall);
    EXPECT_EQ(markedCells(), 1);
    EXPECT_EQ(fieldCell(3, 3).bonusID, kBonusBomb);
    for (int frame = 401; frame < 720; ++frame) AdvanceTheGame(fall);
    EXPECT_EQ(markedCells(), 1);
    EXPECT_EQ(gbonusTimer, 719);
    AdvanceTheGame(fall);
    EXPECT_EQ(gbonusTimer, 0) << "the cycle wraps in the frame that clears the marks";
    EXPECT_EQ(markedCells(), 0);
}

TEST_F(Clocks, ABonusMarksOnlyAWholeCubeFromTheNinthToTheLastButOne) {
    // Whole cubes in reading order: row 1 holds the 1st to 5th, row 2 the 6th to 9th, row 4 the 10th
    // to 13th left of its gap and the 14th to 17th right of it, row 7 the 18th to 22nd, row 8 the
    // 23rd to 31st; 'x' cubes shrink and do not count.
    const std::string sparse[kFieldSize] = {"x.x.x.x.x", "1.1.1.1.1", "x2x2x2x2x", ".........", "3333.3333",
                                            ".........", "x........", "4.4.4.4.4", "000000000"};
    const std::string seven[kFieldSize] = {".........", ".........", ".........", ".........", ".........",
                                           ".........", ".........", ".........", "1111111.."};
    const std::string four[kFieldSize] = {".........", ".........", ".........", ".........", ".........",
                                          ".........", ".........", ".........", "1111....."};
    struct Case {
        const char* name;
        const std::string (&rows)[kFieldSize];
        unsigned seed;
        int column, row; // the marked cell; -1 for none
        int kind;
        int draws; // none below five whole cubes, one when no mark is placed
    };
    const Case cases[] = {
        {"full field, b = 9: the ninth cube, end of the entry row", kFull, 114, 8, 0, kBonusHammer, 2},
        {"full field, b = 13", kFull, 51, 3, 1, kBonusSpeed, 2},
        {"full field, b = 79", kFull, 80, 6, 8, kBonusBomb, 2},
        {"full field, b = 80: the last but one", kFull, 48, 7, 8, kBonusSpeed, 2},
        {"full field, b = 3: none", kFull, 72, -1, -1, 0, 1},
        {"31 whole cubes, b = 9", sparse, 87, 7, 2, kBonusBomb, 2},
        {"31 whole cubes, b = 14: past the gap", sparse, 88, 5, 4, kBonusHammer, 2},
        {"31 whole cubes, b = 22", sparse, 46, 8, 7, kBonusHammer, 2},
        {"31 whole cubes, b = 23", sparse, 215, 0, 8, kBonusSpeed, 2},
        {"31 whole cubes, b = 30: the last but one", sparse, 122, 7, 8, kBonusHammer, 2},
        {"31 whole cubes, b = 8: none", sparse, 16, -1, -1, 0, 1},
        {"seven whole cubes, b = 6: none", seven, 14, -1, -1, 0, 1},
        {"four whole cubes: no draw", four, 13, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setField(c.rows);
        SeedTheGame(c.seed);
        GetRandomActiveBonus();
        const int next = GameRandom(1 << 30);
        ASSERT_EQ(markedCells(), c.column < 0 ? 0 : 1);
        if (c.column >= 0) {
            EXPECT_EQ(fieldCell(c.column, c.row).bonusID, c.kind);
        }
        std::mt19937 reference(c.seed);
        reference.discard(c.draws);
        EXPECT_EQ(next, static_cast<int>(reference() % (1u << 30))) << "draws taken";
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

TEST_F(Clocks, EachGameThePlayerStartsIsSeededFromTheMillisecondClockAtItsStart) {
    gGameover = true;
    const uint32_t before = KMiscTools::getTheTicks();
    PressPlay();
    const uint32_t after = KMiscTools::getTheTicks();
    EXPECT_LE(gGameSeed - before, after - before);
    // The seeded game's first draws are the entry row's colours, after the 81 of the emptied field.
    std::mt19937 reference(gGameSeed);
    reference.discard(kFieldCells);
    for (int column = 0; column < kFieldSize; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(fieldCell(column, 0).color, static_cast<int>(reference() % 5));
    }
}

// Today's game of a day is dealt from the date itself, so every build on every machine deals it alike.
TEST_F(Clocks, TodaysSeedIsTheDateAndDiffersFromTheDayBefores) {
    struct Case {
        const char* day;
        const char* dayBefore;
        uint32_t seed;
    };
    const Case cases[] = {
        {"2026-12-21", "2026-12-20", 20261221}, {"2027-01-01", "2026-12-31", 20270101},
        {"2028-03-01", "2028-02-29", 20280301}, {"2100-03-01", "2100-02-28", 21000301},
        {"2000-03-01", "2000-02-29", 20000301}, {"2026-05-01", "2026-04-30", 20260501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        char before[11];
        ASSERT_TRUE(DaysBefore(c.day, 1, before));
        EXPECT_STREQ(before, c.dayBefore);
        EXPECT_EQ(DaySeed(c.day), c.seed);
        EXPECT_NE(DaySeed(c.day), DaySeed(before));
        std::mt19937 today(DaySeed(c.day)), yesterday(DaySeed(before));
        EXPECT_NE(today(), yesterday()) << "another day, other cubes";
        char day[11];
        ASSERT_TRUE(SeedDay(c.seed, day));
        EXPECT_STREQ(day, c.day) << "the seed names its day";
    }
    char none[11];
    EXPECT_FALSE(SeedDay(1234, none));
    EXPECT_FALSE(DaysBefore("no date", 1, none));
}

TEST_F(Clocks, TodaysGameTakesTheLocalDatesSeedAndClassicsPace) {
    char before[11], after[11];
    gTodaysGame = true;
    gPace = EPace::fast;
    ASSERT_TRUE(LocalToday(before));
    PickTheGameSeed();
    StartGame();
    ASSERT_TRUE(LocalToday(after));
    // What the player chooses now is for the next game.
    gTodaysGame = false;
    gPace = EPace::classic;
    // Midnight may pass between the two readings.
    EXPECT_TRUE(gGameSeed == DaySeed(before) || gGameSeed == DaySeed(after)) << gGameSeed;
    EXPECT_TRUE(gGameIsTodays);
    EXPECT_EQ(DaySeed(gGameDay), gGameSeed);
    EXPECT_EQ(gGamePace, EPace::classic);
}

// Two runs of one day's game with the same throws, as a replay would start it: field, falls and
// bonus marks the same in every frame; another day's, with the same throws, is another game.
TEST_F(Clocks, TodaysGamePlayedTwiceTheSameWayIsTheSameFrameForFrame) {
    struct Frame {
        int color[kFieldCells], bonus[kFieldCells], spdy[kFieldCells];
        float zoom[kFieldCells];
        double score;
    };
    const auto play = [](uint32_t seed) {
        resetGameState();
        gGameover = true;
        gTodaysGame = true;
        gGameSeed = seed;
        StartGame();
        gTodaysGame = false;
        std::vector<Frame> frames;
        long fall = 72;
        for (int frame = 1; frame <= 15000 && !gGameover; ++frame) {
            AdvanceTheGame(fall);
            FallField();
            // A throw every 240 frames onto the bottom row, left to right; its cubes shrink away at
            // once.
            if (frame % 240 == 0) {
                const long column = frame / 240 % kFieldSize;
                gScoreToAdd = 0;
                DestroyBrick(column, 8, fieldCell(column, 8).color);
                gScore += gScoreToAdd;
                for (sCube& c : gameField) {
                    if (c.zoom > 0 && c.zoom < 1) c.zoom = 0;
                }
            }
            Frame f{};
            for (int i = 0; i < kFieldCells; ++i) {
                f.color[i] = gameField[i].color;
                f.bonus[i] = gameField[i].bonusID;
                f.spdy[i] = gameField[i].spdy;
                f.zoom[i] = gameField[i].zoom;
            }
            f.score = gScore;
            frames.push_back(f);
        }
        return frames;
    };
    const auto same = [](const Frame& a, const Frame& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const uint32_t today = DaySeed("2099-06-15");
    const std::vector<Frame> first = play(today);
    EXPECT_TRUE(gGameIsTodays);
    EXPECT_STREQ(gGameDay, "2099-06-15");
    const std::vector<Frame> second = play(today);
    ASSERT_EQ(first.size(), second.size());
    int marked = 0;
    for (std::size_t frame = 0; frame < first.size(); ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(same(first[frame], second[frame]));
        for (int bonus : first[frame].bonus) marked += bonus < kNoBonusKinds ? 1 : 0;
    }
    EXPECT_GT(marked, 0) << "bonus marks were dealt and compared";
    EXPECT_GT(first.back().score, 0) << "the throws hit";
    const std::vector<Frame> yesterday = play(DaySeed("2099-06-14"));
    EXPECT_FALSE(same(first[0], yesterday[0]));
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
