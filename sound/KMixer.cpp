// SPDX-License-Identifier: MIT
// The software mixer's core: no host services, no allocation, no locks (the caller holds what guards
// the voices). Limits: linear interpolation only; a voice of a format mixableFormat refuses is left
// silent.
#include "sound/KMixer.h"

#include "platform/threads.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Adds a linked list of voices into interleaved 16-bit stereo, up to 256 frames at a time. For
// each chunk mixVoices clears a float sum, addVoice adds the voices that are sounding, and the
// total is rounded and clipped once. addVoice steps a 32.32 cursor through the samples and has
// announce set the position events as the cursor enters new frames. Cursor and announcement state
// stay in the voice, so chunks and calls join without a seam.
constexpr std::size_t kChunkFrames = 256;
constexpr uint64_t kOneFrame = uint64_t{1} << 32;
constexpr uint32_t kLowestRate = 100;
constexpr uint32_t kHighestRate = 200000;

struct Frame {
    float left, right;
};

// One frame in 16-bit units, whatever the source width; a mono frame sounds on both sides.
Frame frameAt(const sVoice& voice, uint32_t frame) {
    const unsigned channels = voice.format.channels;
    const uint8_t* at = voice.pcm + std::size_t{frame} * voice.format.bytesPerFrame();
    float values[2];
    for (unsigned c = 0; c < channels; ++c) {
        if (voice.format.bitsPerSample == 8) {
            values[c] = (static_cast<float>(at[c]) - 128.0f) * 256.0f;
        } else {
            int16_t value;
            std::memcpy(&value, at + 2 * c, sizeof value);
            values[c] = static_cast<float>(value);
        }
    }
    return {values[0], values[channels - 1]};
}

// Tells whether the cursor passed target after leaving one frame and up to the other, that one
// included. When upTo is not above after, the cursor wrapped: from 90 to 5, targets 95 and 3 count
// but 50 does not.
bool reachedBetween(uint32_t target, uint32_t after, uint32_t upTo) {
    if (after < upTo) return target > after && target <= upTo;
    return target > after || target <= upTo;
}

void announce(sVoice& voice, uint32_t frame) {
    const uint32_t bytesPerFrame = voice.format.bytesPerFrame();
    for (std::size_t i = 0; i < voice.notificationCount; ++i) {
        const uint32_t target = voice.notifications[i].offset / bytesPerFrame;
        // After a move lastFrameSeen is stale, so only a target exactly on the new frame fires; a
        // range would signal positions that were jumped over.
        const bool reached =
            voice.cursorMoved ? target == frame : reachedBetween(target, voice.lastFrameSeen, frame);
        if (reached) platform::setEvent(voice.notifications[i].event);
    }
    voice.cursorMoved = false;
    voice.lastFrameSeen = frame;
}

// Adds the voice into `sum` (interleaved stereo) for `frames` frames and moves its cursor on.
void addVoice(sVoice& voice, float* sum, std::size_t frames, uint64_t step) {
    const uint64_t end = uint64_t{voice.frameCount} << 32;
    // Locals, so that the stores into `sum` do not force them back to memory at every frame.
    const float gain = voice.gain;
    uint64_t cursor = voice.cursor;
    for (std::size_t i = 0; i < frames; ++i, cursor += step) {
        if (cursor >= end) {
            // The rest of the chunk stays as the other voices left it. cursorMoved makes the next
            // start announce frame 0 again.
            if (!voice.looping) {
                voice.playing = false;
                voice.cursor = 0;
                voice.cursorMoved = true;
                return;
            }
            // The remainder keeps the fraction, and holds even if one step is longer than the
            // whole buffer.
            cursor %= end;
        }
        const uint32_t frame = static_cast<uint32_t>(cursor >> 32);
        if (voice.cursorMoved || frame != voice.lastFrameSeen) announce(voice, frame);
        Frame value = frameAt(voice, frame);
        const uint32_t fractionBits = static_cast<uint32_t>(cursor);
        if (fractionBits != 0) {
            uint32_t following = frame + 1;
            if (following == voice.frameCount) following = voice.looping ? 0 : frame;
            const Frame next = frameAt(voice, following);
            const float fraction = static_cast<float>(fractionBits) / static_cast<float>(kOneFrame);
            value.left += (next.left - value.left) * fraction;
            value.right += (next.right - value.right) * fraction;
        }
        sum[2 * i] += value.left * gain;
        sum[2 * i + 1] += value.right * gain;
    }
    // May lie at or past the end; the next call then wraps or stops the voice before reading a
    // sample.
    voice.cursor = cursor;
}

bool sounding(const sVoice& voice) {
    return voice.playing && !voice.beingWritten && voice.pcm && voice.frameCount > 0 &&
           mixableFormat(voice.format);
}

} // namespace

bool mixableFormat(const sPcmFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.framesPerSecond >= kLowestRate && format.framesPerSecond <= kHighestRate;
}

// A volume of -2000 gives 10^-1, a gain of 0.1; volumes above 0 count as 0, so the gain stays at 1
// or below.
float gainOfVolume(long hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= kSilentVolume) return 0.0f;
    return std::pow(10.0f, static_cast<float>(std::min(hundredthsOfDecibel, 0L)) / 2000.0f);
}

void mixVoices(sVoice* voices, int16_t* out, std::size_t frames, uint32_t deviceFramesPerSecond) {
    float sum[2 * kChunkFrames];
    while (frames > 0) {
        const std::size_t chunk = std::min(frames, kChunkFrames);
        std::fill(sum, sum + 2 * chunk, 0.0f);
        for (sVoice* voice = voices; voice; voice = voice->next) {
            if (!sounding(*voice) || deviceFramesPerSecond == 0) continue;
            // Source frames per output frame in 32.32: 22050 on a 44100 device gives 2^31, half a
            // frame.
            const uint64_t step = (uint64_t{voice->format.framesPerSecond} << 32) / deviceFramesPerSecond;
            addVoice(*voice, sum, chunk, step);
        }
        for (std::size_t i = 0; i < 2 * chunk; ++i) {
            out[i] = static_cast<int16_t>(std::clamp(std::lrint(sum[i]), -32768L, 32767L));
        }
        out += 2 * chunk;
        frames -= chunk;
    }
}
