// SPDX-License-Identifier: MIT
// The sound device and its sound buffers, as the engine plays through them. One device plays
// interleaved 16-bit stereo; each buffer is PCM bytes in a format of its own, a play cursor, looping, a
// volume and position notifications, and is mixed into the device output in software (sound/KMixer.h).
// Every operation takes effect at once. A buffer is never lost on this host, so restore always
// succeeds.
// Depends on: sound/KMixer.h; platform/audio.h for the output, whose lock guards every buffer.
// Limits: PCM of one or two channels at 8 or 16 bits only; one lock per buffer at a time.
#pragma once

#include "sound/KMixer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {
class AudioOutput;
}

class KSoundDevice;
class KSoundBuffer;

constexpr uint32_t kLargestSoundBuffer = 0x0FFFFFFF;

class KSoundNotifier {
public:
    // Replaces the positions (at most kMaxPositionNotifications, offsets inside the buffer). The events
    // stay the caller's and must outlive the positions: release or replace them before closing one.
    bool setNotificationPositions(const sPositionNotification* positions, std::size_t count);
    // Drops every position.
    void release();

private:
    friend class KSoundBuffer;
    explicit KSoundNotifier(KSoundBuffer& buffer) : _buffer(buffer) {}
    KSoundBuffer& _buffer;
};

class KSoundBuffer {
public:
    // Hands out one contiguous writable region: `bytes` bytes at `offset`, or the whole buffer when
    // `wholeBuffer`. One lock at a time. While the buffer plays, the region is a separate copy that
    // unlock moves in at once, so the mixer never reads half-written samples.
    bool lock(uint32_t offset, uint32_t bytes, bool wholeBuffer, void** region, uint32_t* regionBytes);
    bool unlock(void* region, uint32_t bytes);
    // False means the buffer was lost; that never happens here.
    bool play(bool looping);
    void stop();
    bool setPosition(uint32_t byteOffset);
    uint32_t position() const;
    void setVolume(long hundredthsOfDecibel);
    long volume() const;
    bool isPlaying() const;
    // Null unless the buffer was made with position notification.
    KSoundNotifier* queryNotifier();
    bool restore();
    // Stops the buffer and frees it; the pointer is invalid afterwards.
    void release();

    uint32_t size() const { return _bytes; }
    const sPcmFormat& format() const { return _voice.format; }

private:
    friend class KSoundDevice;
    friend class KSoundNotifier;
    KSoundBuffer(KSoundDevice& device, const sPcmFormat& format, uint32_t bytes, bool positionNotify);

    KSoundDevice& _device;
    const uint32_t _bytes;
    std::unique_ptr<uint8_t[]> _pcm;
    // Where a region goes while the buffer plays; made when first needed, or at once for a buffer with
    // position notification, whose refills always happen while it plays.
    std::unique_ptr<uint8_t[]> _staging;
    std::unique_ptr<KSoundNotifier> _notifier;
    // Everything below is guarded by the device's output lock.
    sVoice _voice;
    long _volume = 0;
    uint8_t* _lockedRegion = nullptr;
    uint32_t _lockedOffset = 0;
    uint32_t _lockedBytes = 0;
};

class KSoundDevice {
public:
    // Opens the default output at 44100 Hz stereo 16-bit with 512-frame periods (the host may grant
    // another rate). Null when there is no sound device.
    static KSoundDevice* open();
    // Closes the device. Release its buffers first.
    void release();

    uint32_t framesPerSecond() const { return _framesPerSecond; }
    uint32_t periodFrames() const { return _periodFrames; }

    // A silent, stopped buffer at full volume. Null for a format the mixer cannot play, a size of 0,
    // more than kLargestSoundBuffer bytes or not a whole number of frames, or when memory runs out.
    KSoundBuffer* createBuffer(const sPcmFormat& format, uint32_t bytes, bool positionNotify);

    // Mixes the next `frames` device frames of every buffer into `out` (interleaved stereo), as the
    // device's own output does each period. While the output is held, a caller may call this instead.
    void render(int16_t* out, std::size_t frames);
    // Holding makes the device play silence instead of its buffers, so that a caller can render them
    // itself.
    void holdOutput(bool held);

    // Called with each period rendered, right after it was mixed. Null removes it.
    using OutputTap = void (*)(const int16_t* frames, std::size_t count, void* context);
    void setOutputTap(OutputTap tap, void* context);

private:
    friend class KSoundBuffer;
    friend class KSoundNotifier;
    // Holds the output's lock for a scope: the buffers' guard against the pull and each other.
    class OutputLock;
    KSoundDevice() = default;
    // The output's pull, run with the output locked.
    static void pull(void* device, int16_t* out, std::size_t frames);
    // Mixes and hands the period to the tap; the output must be locked.
    void mixPeriod(int16_t* out, std::size_t frames);

    platform::AudioOutput* _output = nullptr;
    // Set under the output lock as the device opens (until then the pull mixes nothing), then only read.
    uint32_t _framesPerSecond = 0;
    uint32_t _periodFrames = 0;
    // Guarded by the output lock.
    sVoice* _voices = nullptr;
    bool _held = false;
    OutputTap _tap = nullptr;
    void* _tapContext = nullptr;
};
