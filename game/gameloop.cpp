// SPDX-License-Identifier: MIT
// The game's progress from frame to frame: a new game, the two clocks that mark bonuses and bring in
// cubes, the ball's return, and the drain that empties the field once a game is over.
#include "game/game.h"

#include "srcs/KMiscTools.h"

namespace {

const int kBonusAppears = 400;
const int kBonusCycle = 720;
const int kStartDifficulty = 100;
const int kFastestDifficulty = 10;
// The drain examines the bottom row's cells, 72 to 80, one per frame.
// kept: the index moves on before the cell is looked at, so the first cell examined is 73.
const long kBottomRowFirst = 72;

void advanceBonusClock() {
    ++gbonusTimer;
    if (gbonusTimer == kBonusAppears) GetRandomActiveBonus();
    if (gbonusTimer >= kBonusCycle) {
        gbonusTimer = 0;
        NoActiveBonus();
    }
}

// A cube every CubeWait frames, left to right; each new row one step faster.
void advanceCubeClock() {
    ++timer;
    if (timer < CubeWait(gGamePace, difficulty)) return;
    timer = 0;
    if (brickIndex >= kFieldSize) {
        brickIndex = 0;
        if (difficulty > kFastestDifficulty) --difficulty;
    }
    AddBrick(brickIndex);
    ++brickIndex;
}

void drainBottomRow(long& fall) {
    ++fall;
    if (fall >= kFieldCells) fall = kBottomRowFirst;
    sCube& c = gameField[fall];
    if (c.zoom == 1.0f) c.zoom = 0.99f;
}

} // namespace

void StartGame() {
    // Play pressed while the last game's final flight is still up: that game counts as it stands.
    EnterTheEndedGame();
    gGameIsTodays = gTodaysGame && SeedDay(gGameSeed, gGameDay);
    gGamePace = gGameIsTodays ? EPace::classic : gPace;
    SeedTheGame(gGameSeed);
    EmptyGameField();
    InitBoule();
    // kept: InitBoule has made the ball alive already, and its step 0 below; a new game's steps stay in
    // the game's order.
    laBoule.alive = true;
    gScore = 0;
    brickIndex = 0;
    difficulty = kStartDifficulty;
    gGameover = false;
    laBoule.step = 0;
    gbonusTimer = 0;
    gspeedTimer = 0;
    // A hold left over from the last game must not throw the ball as the Play button is released.
    toBeLaunched = false;
    DropKeyOrPadPull();
    gPlayedFrames = 0;
    WatchTheBestScore();
    // kept: the global `starter` is the loop's counter, as the game's state has always held it.
    for (starter = 0; starter < kFieldSize; ++starter) AddBrick(starter);
    BeginRecording();
}

void PickTheGameSeed() {
    char today[11];
    gGameSeed = gTodaysGame && LocalToday(today) ? DaySeed(today) : KMiscTools::getTheTicks();
}

long BeginFrameLoop() {
    return kBottomRowFirst;
}

void AdvanceTheGame(long& fall) {
    if (gGameover) {
        drainBottomRow(fall);
        return;
    }
    ++gPlayedFrames;
    advanceBonusClock();
    advanceCubeClock();
    if (!isStillFalling() && !laBoule.alive) InitBoule();
}

void PlayTheBall() {
    if (!laBoule.moving && !gGameover) {
        // A drag under way keeps the ball; otherwise the keys or the gamepad may take it.
        if (!toBeLaunched && AimWithKeysOrPad()) return;
        DoUserInput();
        DrawThrowingLine();
    } else {
        MoveTheBoule();
    }
}

void DrawTheBall() {
    if (laBoule.alive && !gGameover) AfficheBoule(laBoule.x, laBoule.y, laBoule.z);
}
