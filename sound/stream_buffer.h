// SPDX-License-Identifier: MIT
// The shape shared by streams and modules: a 32768-byte looping buffer of 16-bit PCM in two halves.
#pragma once

#include "sound/KSound.h"

#include <cstdint>

namespace stream_buffer {

constexpr uint32_t kBytes = 32768;
constexpr uint32_t kHalfBytes = kBytes / 2;

inline void describePcm16(QUILLONWAVEFORMATEX& format, int channels, long framesPerSecond) {
    format = QUILLONWAVEFORMATEX{};
    format.wFormatTag = 1;
    format.nChannels = static_cast<uint16_t>(channels);
    format.nSamplesPerSec = static_cast<uint32_t>(framesPerSecond);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<uint16_t>(channels * 2);
    format.nAvgBytesPerSec = static_cast<uint32_t>(channels * framesPerSecond * 2);
}

} // namespace stream_buffer
