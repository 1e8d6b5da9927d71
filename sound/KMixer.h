// SPDX-License-Identifier: MIT
// The software mixer: every playing voice resampled (linear) to the device rate, scaled by its gain
// and summed with clipping into interleaved 16-bit stereo frames. Plain data and one function, so the
// device's pull, the tests and the benchmarks all run the very same code.
// Depends on: platform/threads.h for the notifications. Limits: linear interpolation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
class AutoResetEvent;
}

// Volumes are hundredths of a decibel, from kSilentVolume (silence) to 0 (full level).
constexpr long kSilentVolume = -10000;

// PCM only: 8-bit unsigned or 16-bit signed little-endian samples, one or two channels.
struct sPcmFormat {
    uint16_t channels = 0;
    uint32_t framesPerSecond = 0;
    uint16_t bitsPerSample = 0;

    uint32_t bytesPerFrame() const { return channels * (bitsPerSample / 8u); }
};

// Signals `event` when the play cursor reaches byte `offset` of the buffer.
struct sPositionNotification {
    uint32_t offset = 0;
    platform::AutoResetEvent* event = nullptr;
};

constexpr std::size_t kMaxPositionNotifications = 8;

struct sVoice {
    const uint8_t* pcm = nullptr;
    uint32_t frameCount = 0;
    sPcmFormat format;
    bool playing = false;
    bool looping = false;
    // The samples are being written in place: the voice is left out until they are handed back.
    bool beingWritten = false;
    // Play position in frames, 32.32 fixed point.
    uint64_t cursor = 0;
    // The frame under the cursor has not been announced to the notifications yet (fresh start or move).
    bool cursorMoved = true;
    uint32_t lastFrameSeen = 0;
    float gain = 1.0f;
    sPositionNotification notifications[kMaxPositionNotifications];
    std::size_t notificationCount = 0;
    sVoice* next = nullptr;
};

// Whether the mixer plays samples of this format: one or two channels of 8 or 16 bits, at 100 to
// 200000 frames a second.
bool mixableFormat(const sPcmFormat& format);

// Gain of a volume in hundredths of a decibel: 10^(v/2000), and kSilentVolume or less is silence.
float gainOfVolume(long hundredthsOfDecibel);

// Renders `frames` stereo frames into `out` from the list starting at `voices`, moving every playing
// voice on by that much time and signalling the notifications its cursor reaches. A voice that is not
// looping stops at its end, cursor back at the start.
void mixVoices(sVoice* voices, int16_t* out, std::size_t frames, uint32_t deviceFramesPerSecond);
