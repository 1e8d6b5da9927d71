// SPDX-License-Identifier: MIT
// The field: its cells filled from the entry row, cubes falling into free cells below, the end of a
// game when a row completes over a full column.
#include "game/game.h"

#include "layout/screen.h"

namespace {

const int kFallPerFrame = 5;
// A cube that has fallen a cell's height on screen arrives in the cell below (the seventh frame of its
// fall).
const int kCellFall = layout::screen::cellHeight;

bool isOccupied(const sCube& c) {
    return c.zoom > 0;
}

// The entry row holds its cubes until it is complete.
bool entryRowHasGap() {
    for (int column = 0; column < kFieldSize; ++column) {
        if (!isOccupied(fieldCell(column, 0))) return true;
    }
    return false;
}

} // namespace

void InitBoule() {
    laBoule = sBoule{};
    laBoule.x = layout::screen::ballRestX;
    laBoule.y = layout::screen::ballRestY;
    laBoule.alive = true;
}

void EmptyGameField() {
    for (sCube& c : gameField) {
        c.zoom = 0;
        c.spdy = 0;
        // kept: a colour drawn for each empty cell, which moves every later draw of the game on by 81.
        c.color = GameRandom(5);
        c.bonusID = kNoBonus;
    }
}

void AddBrick(long x) {
    if (x < 0 || x >= kFieldSize) return;
    sCube& c = fieldCell(x, 0);
    if (isOccupied(c)) return;
    c.zoom = 1.0f;
    c.spdy = 0;
    c.color = GameRandom(5);
    if (x == kFieldSize - 1) {
        PlayEffect(snd_fall, gVolumeSfx);
        CheckGameOver();
    }
}

void CheckGameOver() {
    for (int column = 0; column < kFieldSize; ++column) {
        int occupied = 0;
        for (int row = 0; row < kFieldSize; ++row) {
            if (isOccupied(fieldCell(column, row))) ++occupied;
        }
        if (occupied < kFieldSize) continue;
        if (!gGameover) {
            PlayEffect(snd_go, gVolumeSfx / 2);
            gGameover = true;
            brickIndex = 0;
            gScorePending = true;
        }
        return;
    }
}

void FallField() {
    const int top = (entryRowHasGap() && !gGameover) ? 1 : 0;
    // Bottom-up, so that a cube moved down in this pass is not moved again.
    for (int row = kFieldSize - 2; row >= top; --row) {
        for (int column = 0; column < kFieldSize; ++column) {
            sCube& c = fieldCell(column, row);
            if (!isOccupied(c)) {
                // A destroyed cube that vanished part-way down leaves no fall behind it.
                c.spdy = 0;
                continue;
            }
            sCube& below = fieldCell(column, row + 1);
            if (below.zoom != 0) {
                c.spdy = 0;
                continue;
            }
            c.spdy += kFallPerFrame;
            if (c.spdy < kCellFall) continue;
            // The cube takes its colour and its state along: a destroyed cube goes on shrinking in
            // its new cell instead of arriving whole again. The mark stays with the cell.
            below.zoom = c.zoom;
            below.color = c.color;
            below.spdy = 0;
            c.zoom = 0;
            c.spdy = 0;
        }
    }
}

bool isStillFalling() {
    const int top = entryRowHasGap() ? 1 : 0;
    for (int row = kFieldSize - 1; row >= top; --row) {
        for (int column = 0; column < kFieldSize; ++column) {
            const sCube& c = fieldCell(column, row);
            if (c.spdy > 0) return true;
            if (c.zoom > 0 && c.zoom < 1.0f) return true;
        }
    }
    for (int row = kFieldSize - 2; row >= top; --row) {
        for (int column = 0; column < kFieldSize; ++column) {
            if (isOccupied(fieldCell(column, row)) && fieldCell(column, row + 1).zoom == 0) return true;
        }
    }
    return false;
}
