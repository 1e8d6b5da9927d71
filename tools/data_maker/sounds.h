// The twelve sound effects under data/audio, synthesised: short, faded at both ends, peaks below
// full scale.
#pragma once

#include "synth.h"

#include <string>
#include <vector>

namespace data {

struct Effect {
    std::string fileName;
    Stereo sound;
};

std::vector<Effect> makeEffects();

} // namespace data
