// SPDX-License-Identifier: MIT
// A tiny ProTracker module written byte by byte, for the module suites.
#pragma once

#include <string>

namespace sound_support {

inline std::string be16(unsigned v) {
    return {char((v >> 8) & 0xff), char(v & 0xff)};
}

// One channel's cell: sample number, Amiga period, effect and its parameter.
inline std::string cell(unsigned sample, unsigned period, unsigned effect, unsigned parameter) {
    return {char((sample & 0xf0) | ((period >> 8) & 0x0f)), char(period & 0xff),
            char(((sample & 0x0f) << 4) | (effect & 0x0f)), char(parameter)};
}

// A pattern that starts a note of the square-wave sample at `period`, plays one tick per row and
// breaks to the next order after 16 rows (about 0.32 s).
inline std::string pattern(unsigned period) {
    std::string rows;
    for (int row = 0; row < 64; ++row) {
        rows += row == 0 ? cell(1, period, 0, 0) : cell(0, 0, 0, 0);
        rows += row == 0 ? cell(0, 0, 0xF, 1) : cell(0, 0, 0, 0);
        rows += row == 15 ? cell(0, 0, 0xD, 0) : cell(0, 0, 0, 0);
        rows += cell(0, 0, 0, 0);
    }
    return rows;
}

// Two orders: a low note (period 428, a 259 Hz square) then the octave above (period 214).
inline std::string tinyMod() {
    std::string mod(20, '\0');
    const unsigned waveWords = 16;
    std::string sample(22, '\0');
    sample += be16(waveWords) + char(0) + char(64) + be16(0) + be16(waveWords);
    mod += sample;
    for (int i = 1; i < 31; ++i)
        mod += std::string(22, '\0') + be16(0) + char(0) + char(0) + be16(0) + be16(1);
    mod += char(2);
    mod += char(127);
    std::string orders(128, '\0');
    orders[1] = 1;
    mod += orders + "M.K." + pattern(428) + pattern(214);
    for (unsigned i = 0; i < 2 * waveWords; ++i) mod += char(i < waveWords ? 100 : -100);
    return mod;
}

} // namespace sound_support
