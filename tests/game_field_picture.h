// SPDX-License-Identifier: MIT
// The field drawn as text for the game's tests, and the game's globals put back to their start values.
// A picture is nine rows, top row first: '.' an empty cell, '0' to '4' a whole cube of that colour,
// 'x' a destroyed cube still shrinking.
#pragma once

#include "game/game.h"

#include <gtest/gtest.h>

#include <string>

inline void resetGameState() {
    for (sCube& c : gameField) c = sCube{0, 0, 0, kNoBonus};
    laBoule = sBoule{};
    gGameover = false;
    gScorePending = false;
    gScore = 0;
    gScoreToAdd = 0;
    timer = 0;
    brickIndex = 0;
    difficulty = 100;
    starter = 0;
    gbonusTimer = 0;
    gspeedTimer = 0;
    toBeLaunched = false;
    gPaused = false;
    gShowLanding = true;
    gVolumeSfx = 100;
    gPrefs = sPreferences{50.0, 1, 1, {}};
    gPace = EPace::classic;
    gTodaysGame = false;
    gGamePace = EPace::classic;
    gGameIsTodays = false;
}

inline void setField(const std::string (&rows)[kFieldSize]) {
    for (int row = 0; row < kFieldSize; ++row) {
        if (rows[row].size() != kFieldSize) ADD_FAILURE() << "row " << row << " is not 9 cells wide";
        for (int column = 0; column < kFieldSize; ++column) {
            sCube& c = fieldCell(column, row);
            const char mark = rows[row][column];
            c = sCube{0, 0, 0, kNoBonus};
            if (mark >= '0' && mark <= '4') {
                c.color = mark - '0';
                c.zoom = 1.0f;
            } else if (mark == 'x') {
                c.zoom = 0.5f;
            }
        }
    }
}

inline std::string fieldPicture() {
    std::string picture;
    for (int row = 0; row < kFieldSize; ++row) {
        for (int column = 0; column < kFieldSize; ++column) {
            const sCube& c = fieldCell(column, row);
            if (c.zoom <= 0) {
                picture += '.';
            } else if (c.zoom < 1.0f) {
                picture += 'x';
            } else {
                picture += static_cast<char>('0' + c.color);
            }
        }
        picture += '\n';
    }
    return picture;
}

inline std::string picture(const std::string (&rows)[kFieldSize]) {
    std::string joined;
    for (const std::string& row : rows) joined += row + '\n';
    return joined;
}

// The ground point in the middle of cell (column, row), where a landing takes that cell.
inline float cellCentreX(int column) {
    return 22.0f + 33.0f * column + 15.0f;
}
inline float cellCentreY(int row) {
    return 23.0f + 31.0f * row + 15.0f;
}
