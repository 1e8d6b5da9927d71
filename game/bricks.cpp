// SPDX-License-Identifier: MIT
// Destroying cubes where the ball lands, and the bonus marks: placed by the bonus cycle, set off by a
// landing on the marked cube.
#include "game/game.h"

namespace {

const float kShrinkStart = 0.99f;
const int kSpeedBonusFrames = 400;

bool isInField(long column, long row) {
    return column >= 0 && column < kFieldSize && row >= 0 && row < kFieldSize;
}

// Each destroyed cube doubles the landing's points: n cubes are worth 2^(n-1).
void countDestroyedCube() {
    gScoreToAdd = gScoreToAdd == 0 ? 1 : gScoreToAdd * 2;
}

void destroy(sCube& c) {
    c.zoom = kShrinkStart;
    c.bonusID = kNoBonus;
}

} // namespace

void DestroyBrick(long cx, long cy, long couleur) {
    if (!isInField(cx, cy)) return;
    sCube& c = fieldCell(cx, cy);
    if (c.zoom < 1.0f || c.color != couleur) return;
    const bool landedCube = gScoreToAdd == 0;
    countDestroyedCube();
    // Only the landed cube sets off its bonus, while it is still whole and marked.
    if (landedCube && c.bonusID < kNoBonusKinds) DoTheBonusEffect(cx, cy);
    destroy(c);
    DestroyBrick(cx - 1, cy, couleur);
    DestroyBrick(cx + 1, cy, couleur);
    DestroyBrick(cx, cy - 1, couleur);
    DestroyBrick(cx, cy + 1, couleur);
}

void DestroyBrickNoRecurse(long cx, long cy) {
    if (!isInField(cx, cy)) return;
    sCube& c = fieldCell(cx, cy);
    if (c.zoom < 1.0f) return;
    countDestroyedCube();
    destroy(c);
}

void DoTheBonusEffect(long cx, long cy) {
    if (!isInField(cx, cy)) return;
    switch (fieldCell(cx, cy).bonusID) {
    case kBonusSpeed:
        PlayEffect(snd_spdup, gVolumeSfx / 3);
        gspeedTimer = kSpeedBonusFrames;
        break;
    case kBonusHammer:
        // kept: from the landed cube itself, still whole here, down to the bottom row, so the landed cube
        // counts twice; the hammer's scores are the game's.
        PlayEffect(snd_hammer, gVolumeSfx);
        for (long row = cy; row < kFieldSize; ++row) DestroyBrickNoRecurse(cx, row);
        break;
    case kBonusBomb: {
        PlayEffect(snd_bomb, gVolumeSfx);
        const long around[8][2] = {{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& offset : around) DestroyBrickNoRecurse(cx + offset[0], cy + offset[1]);
        break;
    }
    default:
        break;
    }
}

void NoActiveBonus() {
    for (sCube& c : gameField) c.bonusID = kNoBonus;
}

void GetRandomActiveBonus() {
    int whole = 0;
    for (const sCube& c : gameField) {
        if (c.zoom == 1.0f) ++whole;
    }
    if (whole < 5) return;
    // kept: never one of the first eight whole cubes in reading order, nor the last one; the marks fall
    // where the game's players know them to.
    const int chosen = GameRandom(whole);
    if (chosen < 9) return;
    int counted = 0;
    for (sCube& c : gameField) {
        if (c.zoom != 1.0f) continue;
        if (++counted == chosen) {
            c.bonusID = GameRandom(kNoBonusKinds);
            return;
        }
    }
}
