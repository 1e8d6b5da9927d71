// SPDX-License-Identifier: MIT
// The real device output as the SDL callback plays it, recorded for a while, and what to read from it.
#pragma once

#include "tests/sound_support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace sound_support {

constexpr long kDeviceRate = 44100;

// Records what the device plays, period by period, from the moment it is made.
class Capture {
public:
    explicit Capture(double seconds) : _frames(static_cast<std::size_t>(seconds * kDeviceRate)) {
        _samples.reserve(2 * _frames + 8192);
        KSound::directSoundPtr->setOutputTap(record, this);
    }
    ~Capture() { stop(); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Waits until the whole length was played, then hands the left channel over.
    std::vector<int16_t> left() {
        while (_count < _frames) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop();
        return leftChannel(_samples);
    }

private:
    static void record(const int16_t* frames, std::size_t count, void* context) {
        Capture& self = *static_cast<Capture*>(context);
        if (self._count >= self._frames) return;
        self._samples.insert(self._samples.end(), frames, frames + 2 * count);
        self._count += count;
    }
    void stop() { KSound::directSoundPtr->setOutputTap(nullptr, nullptr); }

    const std::size_t _frames;
    std::vector<int16_t> _samples;
    std::atomic<std::size_t> _count{0};
};

// The first frame louder than a whisper; the size when there is none.
inline std::size_t firstSound(const std::vector<int16_t>& samples) {
    std::size_t i = 0;
    while (i < samples.size() && std::abs(samples[i]) < 100) ++i;
    return i;
}

// Zero crossings per second over `count` frames from `from`.
inline double frequency(const std::vector<int16_t>& samples, std::size_t from, std::size_t count) {
    int crossings = 0;
    std::size_t end = std::min(samples.size(), from + count);
    for (std::size_t i = from + 1; i < end; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings / 2.0 / (count / double(kDeviceRate));
}

} // namespace sound_support
