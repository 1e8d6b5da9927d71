// SPDX-License-Identifier: MIT
#include "srcs/KFramePacer.h"

#include "platform/system.h"

#include <thread>

// Waits out a frame's period on a microsecond clock: a sleep up to spinStretch before the
// deadline, then yielding until it is reached.
int64_t KFramePacer::spinStretch = 100;

int64_t KFramePacer::now() {
    const int64_t frequency = platform::counterFrequency();
    if (frequency == 0) return static_cast<int64_t>(platform::millisecondTimer()) * 1000;
    const int64_t count = platform::counterNow();
    // Whole seconds and remainder are scaled apart so the product does not overflow: at 10000000
    // ticks a second, 25000000 ticks give 2000000 + 500000 microseconds.
    return count / frequency * 1000000 + count % frequency * 1000000 / frequency;
}

int64_t KFramePacer::waitUntilPeriodEnds(int64_t since, int64_t period) {
    const int64_t deadline = since + period;
    int64_t reading = now();
    const int64_t frequency = platform::counterFrequency();
    if (frequency != 0 && deadline - reading > spinStretch) {
        const int64_t wake = deadline - spinStretch;
        platform::sleepUntilCounter(wake / 1000000 * frequency + wake % 1000000 * frequency / 1000000);
        reading = now();
    }
    while (reading < deadline) {
        std::this_thread::yield();
        reading = now();
    }
    return reading;
}
