// SPDX-License-Identifier: MIT
// The paces of the cube clock. Classic is the clock the game has always had: the wait between two cubes
// starts at 101 frames (difficulty 100, plus the frame that brings the cube) and each new row is a frame
// quicker, down to 11. Relaxed and Fast are that same clock stretched by one factor from the first cube
// to the last, so that each keeps Classic's shape and its rows' count to the fastest wait:
//   Relaxed, 3/2: 152 frames down to 17 (2.1 s to 0.24 s at 14 ms a frame). At its fastest a row takes
//     153 frames: room for a throw's 94 and most of a second to aim each row.
//   Fast, 5/7 (1.4 times quicker): 72 frames down to 8 (1.0 s to 0.11 s). Its fastest row, 72 frames, is
//     shorter than one throw without the speed bonus, so the field gains on every player in the end.
// Rounded to the nearest frame. Played out, a game left alone ends after 148 s Relaxed, 98 s Classic
// and 70 s Fast (1.5 and 1.4 times); a scripted player clearing one group every 120 frames lasts
// 16 min, 10 min and 6 min. Only the cube clock changes: bonuses, scoring and flight stay.
#include "game/game.h"

#include <cstring>

EPace gGamePace = EPace::classic;

namespace {

struct sPaceEntry {
    EPace pace;
    const char* name;
    int numerator, denominator;
};

// In the order the pace key goes through them.
const sPaceEntry kPaces[] = {
    {EPace::relaxed, "relaxed", 3, 2},
    {EPace::classic, "classic", 1, 1},
    {EPace::fast, "fast", 5, 7},
};
const int kPaceCount = sizeof kPaces / sizeof kPaces[0];

int indexOf(EPace pace) {
    for (int i = 0; i < kPaceCount; ++i) {
        if (kPaces[i].pace == pace) return i;
    }
    return 1;
}

} // namespace

int CubeWait(EPace pace, int difficulty) {
    const sPaceEntry& entry = kPaces[indexOf(pace)];
    const int classic = difficulty + 1;
    return (classic * entry.numerator + entry.denominator / 2) / entry.denominator;
}

const char* PaceName(EPace pace) {
    return kPaces[indexOf(pace)].name;
}

bool PaceFromName(const char* name, EPace* pace) {
    for (const sPaceEntry& entry : kPaces) {
        if (std::strcmp(name, entry.name) == 0) {
            *pace = entry.pace;
            return true;
        }
    }
    return false;
}

void ChangeThePace() {
    if (!gGameover) return;
    // Today's game has Classic's pace: choosing a pace chooses a normal game, at the pace shown.
    if (gTodaysGame) {
        gTodaysGame = false;
        return;
    }
    gPace = kPaces[(indexOf(gPace) + 1) % kPaceCount].pace;
}
