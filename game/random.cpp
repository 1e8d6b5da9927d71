// SPDX-License-Identifier: MIT
// The game's own random numbers: one generator, seeded at each game's start, that every draw of the
// rules (cube colours, bonus places and kinds) comes from. std::mt19937's output is fixed by the
// language for a given seed, and the game reduces it itself, so the same seed deals the same game
// in every build on every C++ library; std::uniform_int_distribution would not.
#include "game/game.h"

#include <random>

namespace {

std::mt19937 generator;

} // namespace

void SeedTheGame(uint32_t seed) {
    generator.seed(seed);
}

int GameRandom(int below) {
    if (below <= 0) return 0;
    // The plain remainder, as the game has always reduced its draws: for the game's divisors (3, 5 and
    // at most 81) its bias is below one in fifty million.
    return static_cast<int>(generator() % static_cast<uint32_t>(below));
}
