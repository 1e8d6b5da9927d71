// SPDX-License-Identifier: MIT
// Ogg Vorbis encoding of a stereo buffer, with a fixed stream serial so the file is the same on every
// run.
#pragma once

#include "image_files.h"
#include "synth.h"

namespace data {

bool encodeVorbis(const Stereo& sound, Bytes& out);

} // namespace data
