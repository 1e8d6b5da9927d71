// SPDX-License-Identifier: MIT
// Sound buffers and their mixing on the device: everything of sound that the host has no part in.
// Limits: one lock per buffer at a time; notifications only at offsets inside the buffer (no "on stop"
// entry); a trailing partial frame of a buffer is never played.
#include "sound/KSoundBuffer.h"

#include "platform/audio.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Keeps sample buffers and has them mixed whenever the audio output asks for a period. Each buffer
// owns its bytes and a voice linked into the device's list; the output calls pull, which runs
// mixVoices over that list. Callers create a buffer, lock it, write, unlock and play; the calls
// that start, stop, move or unlink a voice do so under OutputLock. Buffers refer to their device
// and lock through it even in release, so they must be released before it.
constexpr platform::AudioFormat kWantedFormat = {44100, 512};
} // namespace

// Holds the output's lock for one scope, so the early returns in lock and unlock let go of it too.
// Copying is barred because each copy would unlock again.
class KSoundDevice::OutputLock {
public:
    explicit OutputLock(const KSoundDevice& device) : _output(device._output) {
        platform::lockAudio(_output);
    }
    ~OutputLock() { platform::unlockAudio(_output); }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    platform::AudioOutput* const _output;
};

KSoundBuffer::KSoundBuffer(KSoundDevice& device, const sPcmFormat& format, uint32_t bytes,
                           bool positionNotify)
    : _device(device), _bytes(bytes) {
    _voice.format = format;
    _voice.frameCount = bytes / format.bytesPerFrame();
    if (positionNotify) _notifier.reset(new KSoundNotifier(*this));
}

bool KSoundBuffer::lock(uint32_t offset, uint32_t bytes, bool wholeBuffer, void** region,
                        uint32_t* regionBytes) {
    if (!region || !regionBytes) return false;
    if (wholeBuffer) {
        offset = 0;
        bytes = _bytes;
    }
    // Subtracting avoids the overflow that offset + bytes could have; offset is already known to
    // be below _bytes here.
    if (bytes == 0 || offset >= _bytes || bytes > _bytes - offset) return false;
    KSoundDevice::OutputLock hold(_device);
    if (_lockedRegion) return false;
    uint8_t* target = _pcm.get() + offset;
    // A playing buffer goes on sounding from _pcm while the caller writes to a copy; a stopped one
    // is written in place and kept out of the mix, even if play is called before unlock.
    if (_voice.playing) {
        if (!_staging) _staging.reset(new (std::nothrow) uint8_t[_bytes]);
        if (!_staging) return false;
        target = _staging.get() + offset;
        // Bytes the caller leaves alone must go back unchanged in unlock.
        std::memcpy(target, _pcm.get() + offset, bytes);
    } else {
        _voice.beingWritten = true;
    }
    _lockedRegion = target;
    _lockedOffset = offset;
    _lockedBytes = bytes;
    *region = target;
    *regionBytes = bytes;
    return true;
}

bool KSoundBuffer::unlock(void* region, uint32_t bytes) {
    KSoundDevice::OutputLock hold(_device);
    if (!_lockedRegion || region != _lockedRegion || bytes > _lockedBytes) return false;
    uint8_t* inPlace = _pcm.get() + _lockedOffset;
    if (_lockedRegion != inPlace) std::memcpy(inPlace, _lockedRegion, bytes);
    _voice.beingWritten = false;
    _lockedRegion = nullptr;
    return true;
}

bool KSoundBuffer::play(bool looping) {
    KSoundDevice::OutputLock hold(_device);
    _voice.looping = looping;
    // A start from rest announces the frame under the cursor; a voice already playing keeps its
    // last frame, so no target passed since is lost.
    if (!_voice.playing) _voice.cursorMoved = true;
    _voice.playing = true;
    return true;
}

void KSoundBuffer::stop() {
    KSoundDevice::OutputLock hold(_device);
    _voice.playing = false;
}

bool KSoundBuffer::setPosition(uint32_t byteOffset) {
    if (byteOffset >= _bytes) return false;
    KSoundDevice::OutputLock hold(_device);
    _voice.cursor = uint64_t{byteOffset / _voice.format.bytesPerFrame()} << 32;
    _voice.cursorMoved = true;
    return true;
}

uint32_t KSoundBuffer::position() const {
    KSoundDevice::OutputLock hold(_device);
    return static_cast<uint32_t>(_voice.cursor >> 32) * _voice.format.bytesPerFrame();
}

void KSoundBuffer::setVolume(long hundredthsOfDecibel) {
    const long volume = std::clamp(hundredthsOfDecibel, kSilentVolume, 0L);
    const float gain = gainOfVolume(volume);
    KSoundDevice::OutputLock hold(_device);
    _volume = volume;
    _voice.gain = gain;
}

long KSoundBuffer::volume() const {
    KSoundDevice::OutputLock hold(_device);
    return _volume;
}

bool KSoundBuffer::isPlaying() const {
    KSoundDevice::OutputLock hold(_device);
    return _voice.playing;
}

KSoundNotifier* KSoundBuffer::queryNotifier() {
    return _notifier.get();
}

bool KSoundBuffer::restore() {
    return true;
}

void KSoundBuffer::release() {
    {
        KSoundDevice::OutputLock hold(_device);
        // Walking the links themselves lets the head of the list be removed like any other entry.
        // Once unlinked, the voice is out of the mixer's reach and may be deleted outside the
        // lock.
        sVoice** link = &_device._voices;
        while (*link && *link != &_voice) link = &(*link)->next;
        if (*link) *link = _voice.next;
    }
    delete this;
}

bool KSoundNotifier::setNotificationPositions(const sPositionNotification* positions, std::size_t count) {
    if (count > kMaxPositionNotifications || (count > 0 && !positions)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (positions[i].offset >= _buffer._bytes || !positions[i].event) return false;
    }
    KSoundDevice::OutputLock hold(_buffer._device);
    // The entries keep plain event pointers, so the events must live until release or until a new
    // set replaces them.
    std::copy(positions, positions + count, _buffer._voice.notifications);
    _buffer._voice.notificationCount = count;
    return true;
}

// Only drops the entries; the notifier itself belongs to the buffer and can be given positions
// again.
void KSoundNotifier::release() {
    KSoundDevice::OutputLock hold(_buffer._device);
    _buffer._voice.notificationCount = 0;
}

KSoundDevice* KSoundDevice::open() {
    KSoundDevice* device = new KSoundDevice;
    platform::AudioFormat granted;
    device->_output = platform::openAudio(kWantedFormat, pull, device, granted);
    if (!device->_output) {
        delete device;
        return nullptr;
    }
    OutputLock hold(*device);
    device->_framesPerSecond = granted.framesPerSecond;
    device->_periodFrames = granted.periodFrames;
    return device;
}

void KSoundDevice::release() {
    platform::closeAudio(_output);
    delete this;
}

KSoundBuffer* KSoundDevice::createBuffer(const sPcmFormat& format, uint32_t bytes, bool positionNotify) {
    if (!mixableFormat(format) || bytes < format.bytesPerFrame() || bytes > kLargestSoundBuffer)
        return nullptr;
    KSoundBuffer* buffer = new KSoundBuffer(*this, format, bytes, positionNotify);
    buffer->_pcm.reset(new (std::nothrow) uint8_t[bytes]());
    // Taken at creation so that a refill during play cannot fail for want of memory.
    if (positionNotify) buffer->_staging.reset(new (std::nothrow) uint8_t[bytes]);
    if (!buffer->_pcm || (positionNotify && !buffer->_staging)) {
        delete buffer;
        return nullptr;
    }
    // Silence in the buffer's own format: unsigned 8-bit samples rest at 128.
    if (format.bitsPerSample == 8) std::memset(buffer->_pcm.get(), 128, bytes);
    buffer->_voice.pcm = buffer->_pcm.get();
    OutputLock hold(*this);
    // Linked last, when the voice is complete, since the mixer may walk the list as soon as the
    // lock is gone.
    buffer->_voice.next = _voices;
    _voices = &buffer->_voice;
    return buffer;
}

void KSoundDevice::render(int16_t* out, std::size_t frames) {
    OutputLock hold(*this);
    mixPeriod(out, frames);
}

// While held, pull writes silence without mixing, so cursors stand still and no events fire;
// render still mixes, ignoring the hold.
void KSoundDevice::holdOutput(bool held) {
    OutputLock hold(*this);
    _held = held;
}

void KSoundDevice::setOutputTap(OutputTap tap, void* context) {
    OutputLock hold(*this);
    _tap = tap;
    _tapContext = context;
}

void KSoundDevice::pull(void* device, int16_t* out, std::size_t frames) {
    KSoundDevice& self = *static_cast<KSoundDevice*>(device);
    if (self._held) {
        std::fill(out, out + 2 * frames, int16_t{0});
        return;
    }
    self.mixPeriod(out, frames);
}

void KSoundDevice::mixPeriod(int16_t* out, std::size_t frames) {
    mixVoices(_voices, out, frames, _framesPerSecond);
    // The tap gets the mixed and clipped samples; the silence of a held output does not reach it.
    if (_tap) _tap(out, frames, _tapContext);
}
