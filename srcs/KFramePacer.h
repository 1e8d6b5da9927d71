// SPDX-License-Identifier: MIT
// Holds a frame until its period has passed, sleeping for the bulk of the wait and spinning only the
// last stretch, so that the frame starts on time without burning a core.
#pragma once

#include <cstdint>

class KFramePacer {
public:
    // How much of the end of each wait is spun, in microseconds. Sleeping into this stretch could
    // start the frame late by the sleep's own imprecision.
    static int64_t spinStretch;

    // The pacing clock in microseconds.
    static int64_t now();
    // Returns once `period` microseconds have passed since `since` (a reading of now()): the last
    // spinStretch microseconds are spun on the clock, the rest slept. Returns the clock's reading then.
    static int64_t waitUntilPeriodEnds(int64_t since, int64_t period);
};
