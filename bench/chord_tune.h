// SPDX-License-Identifier: MIT
// Ten seconds of a chord with a little noise, stereo at 44100 Hz, as an OGG Vorbis image: about what
// the game's music asks of the decoder, and different in every half, so no half can pass for another.
#pragma once

#include "tests/ogg_encoder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline std::string chordTune() {
    std::vector<int16_t> frames;
    const std::size_t count = 10 * 44100;
    frames.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = i / 44100.0;
        const double chord =
            std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t) + std::sin(2 * M_PI * 329.6 * t);
        const double noise = (std::rand() % 2001 - 1000) / 1000.0;
        frames.push_back(static_cast<int16_t>(7000 * chord + 800 * noise));
        frames.push_back(static_cast<int16_t>(7000 * chord - 800 * noise));
    }
    return sound_support::encodeOgg(frames, 2, 44100);
}
