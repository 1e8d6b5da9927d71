// SPDX-License-Identifier: MIT
// A small seeded generator, so that every "random" detail of the data is the same on every run.
#pragma once

#include <cstdint>

namespace data {

class Random {
public:
    explicit Random(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        return _state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) / 9007199254740992.0; }
    // Uniform in [-1, 1).
    double signedUniform() { return uniform() * 2 - 1; }

private:
    uint64_t _state;
};

} // namespace data
