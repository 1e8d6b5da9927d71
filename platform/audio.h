// SPDX-License-Identifier: MIT
// The sound device: one output of interleaved signed 16-bit stereo frames in the host's byte order,
// pulled period by period from a function the caller gives. Buffers, volumes and mixing are the
// caller's.
// Depends on: platform/sdl_audio.cpp. Limits: one format only; the host may grant another rate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class AudioOutput;

struct AudioFormat {
    uint32_t framesPerSecond = 0;
    uint32_t periodFrames = 0;
};

// Fills `frames` frames at `out`. Runs on the device's own thread, always with the output locked, so
// it must neither lock nor close the output itself.
using AudioPull = void (*)(void* context, int16_t* out, std::size_t frames);

// Opens the default output at `wanted` and starts pulling; `granted` tells what the host gave. Null
// when there is no sound device.
AudioOutput* openAudio(const AudioFormat& wanted, AudioPull pull, void* context, AudioFormat& granted);
// Between these the pull does not run: whatever it reads may be changed.
void lockAudio(AudioOutput* output);
void unlockAudio(AudioOutput* output);
// Stops pulling and closes the output; the pull is never called again.
void closeAudio(AudioOutput* output);

} // namespace platform
