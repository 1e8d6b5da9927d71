// The music (data/audio/willbe.ogg): a 16-bar tune in C major, played by a small band of synthesised
// instruments, rendered so its end flows into its start, and encoded as 44100 Hz stereo Vorbis.
#pragma once

#include "image_files.h"
#include "synth.h"

namespace data {

Stereo renderTune();
bool encodeVorbis(const Stereo& sound, Bytes& out);

} // namespace data
