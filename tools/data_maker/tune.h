// The music (data/audio/willbe.ogg): a 32-bar tune in C major (a theme, its answer, a lighter
// breakdown and the theme again an octave up in thirds), played by a small band of synthesised
// instruments, rendered so its end flows into its start, and encoded as 44100 Hz stereo Vorbis.
#pragma once

#include "image_files.h"
#include "synth.h"

namespace data {

Stereo renderTune();
bool encodeVorbis(const Stereo& sound, Bytes& out);

} // namespace data
