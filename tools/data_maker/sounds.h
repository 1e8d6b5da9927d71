// SPDX-License-Identifier: MIT
// The twelve sound effects under data/audio, synthesised: short, faded at both ends, peaks below
// full scale.
#pragma once

#include "synth.h"

#include <string>
#include <vector>

namespace data {

// An effect's sound and its file, relative to the game's directory.
struct Effect {
    std::string file;
    Stereo sound;
};

std::vector<Effect> makeEffects();

} // namespace data
