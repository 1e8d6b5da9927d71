// SPDX-License-Identifier: MIT
// The music (data/audio/willbe.ogg): a 32-bar tune in C major (a theme, its answer, a lighter
// breakdown and the theme again an octave up in thirds), played by a small band of synthesised
// instruments and rendered so that its end flows into its start.
#pragma once

#include "synth.h"

namespace data {

Stereo renderTune();

} // namespace data
