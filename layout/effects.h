// SPDX-License-Identifier: MIT
// The twelve sound effects: each one's name (the game's object's, less its snd_ prefix) and its file,
// relative to the game's directory. The table is in the order the game creates the objects in;
// loadOrder is the order it loads the files in. tools/CMakeLists.txt reads the file names from this
// header, so each file name is written here once, in double quotes, and nowhere else in it.
#pragma once

namespace layout::effects {

enum Effect {
    kClick,
    kBad,
    kGood0,
    kGood1,
    kGood2,
    kFall,
    kGameOver,
    kThrow,
    kSpeedUp,
    kSpeedDown,
    kBomb,
    kHammer
};
constexpr int count = 12;

struct sEffect {
    const char* name;
    const char* file;
};
inline constexpr sEffect table[count] = {
    {"click", "data/audio/click.wav"},   {"bad", "data/audio/bad.wav"},
    {"good0", "data/audio/good1.wav"},   {"good1", "data/audio/good2.wav"},
    {"good2", "data/audio/good3.wav"},   {"fall", "data/audio/fall.wav"},
    {"go", "data/audio/gameov.wav"},     {"throw", "data/audio/throw.wav"},
    {"spdup", "data/audio/speedup.wav"}, {"spddn", "data/audio/speeddown.wav"},
    {"bomb", "data/audio/bomb.wav"},     {"hammer", "data/audio/down.wav"},
};
inline constexpr Effect loadOrder[count] = {kSpeedUp, kSpeedDown, kBomb,  kHammer, kClick,    kBad,
                                            kGood0,   kGood1,     kGood2, kFall,   kGameOver, kThrow};
static_assert(table[count - 1].file != nullptr, "an effect without its file");

} // namespace layout::effects
