// SPDX-License-Identifier: MIT
// Sound effects as the game plays them: started, then given their level; and the player's volumes,
// laid over the levels the game gives its sounds.
#include "game/game.h"

#include "sound/KSound.h"

#include <cmath>
#include <cstdlib>

int gMusicVolume = 100;
int gEffectsVolume = 100;

int HeardVolume(int level, int playerVolume) {
    if (level <= 0 || playerVolume <= 0) return 0;
    if (level > 100) level = 100;
    if (playerVolume >= 100) return level;
    // Ten decibels softer for each halving of the player's volume: a sound 10 dB down is heard as half
    // as loud, so 50 is half the loudness of 100 whatever the sound, and 0 is silence.
    const double wanted = fechnerTable[level] + 1000.0 * std::log2(100.0 / playerVolume);
    int nearest = 0;
    for (int i = 1; i <= 100; ++i) {
        if (std::fabs(fechnerTable[i] - wanted) < std::fabs(fechnerTable[nearest] - wanted)) nearest = i;
    }
    return nearest;
}

void PlayEffect(KSound* effect, int volume) {
    if (!effect) return;
    effect->playSample();
    effect->setVolume(HeardVolume(volume, gEffectsVolume));
}
