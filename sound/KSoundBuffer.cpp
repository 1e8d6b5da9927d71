// Sound buffers and their mixing on the device: the host-independent half of the audio service.
// Depends on: platform/mixer.h. Limits: one lock per buffer at a time; notifications only at offsets
// inside the buffer (no "on stop" entry); a trailing partial frame of a buffer is never played.
#include "platform/audio.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {
constexpr uint32_t kLowestRate = 100;
constexpr uint32_t kHighestRate = 200000;

bool playable(const PcmFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.framesPerSecond >= kLowestRate && format.framesPerSecond <= kHighestRate;
}
} // namespace

SoundBuffer::SoundBuffer(AudioDevice& device, const PcmFormat& format, uint32_t bytes, bool positionNotify)
    : _device(device), _bytes(bytes) {
    _voice.format = format;
    _voice.frameCount = bytes / format.bytesPerFrame();
    if (positionNotify) _notifier.reset(new (std::nothrow) PositionNotifier(*this));
}

bool SoundBuffer::lock(uint32_t offset, uint32_t bytes, bool wholeBuffer, void** region,
                       uint32_t* regionBytes) {
    if (!region || !regionBytes) return false;
    if (wholeBuffer) {
        offset = 0;
        bytes = _bytes;
    }
    if (bytes == 0 || offset >= _bytes || bytes > _bytes - offset) return false;
    std::lock_guard<std::mutex> hold(_device._mixLock);
    if (_lockedRegion) return false;
    uint8_t* target = _pcm.get() + offset;
    if (_voice.playing) {
        if (!_staging) _staging.reset(new (std::nothrow) uint8_t[_bytes]);
        if (!_staging) return false;
        target = _staging.get() + offset;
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

bool SoundBuffer::unlock(void* region, uint32_t bytes) {
    std::lock_guard<std::mutex> hold(_device._mixLock);
    if (!_lockedRegion || region != _lockedRegion || bytes > _lockedBytes) return false;
    uint8_t* inPlace = _pcm.get() + _lockedOffset;
    if (_lockedRegion != inPlace) std::memcpy(inPlace, _lockedRegion, bytes);
    _voice.beingWritten = false;
    _lockedRegion = nullptr;
    return true;
}

bool SoundBuffer::play(bool looping) {
    std::lock_guard<std::mutex> hold(_device._mixLock);
    _voice.looping = looping;
    if (!_voice.playing) _voice.cursorMoved = true;
    _voice.playing = true;
    return true;
}

void SoundBuffer::stop() {
    std::lock_guard<std::mutex> hold(_device._mixLock);
    _voice.playing = false;
}

bool SoundBuffer::setPosition(uint32_t byteOffset) {
    if (byteOffset >= _bytes) return false;
    std::lock_guard<std::mutex> hold(_device._mixLock);
    _voice.cursor = uint64_t{byteOffset / _voice.format.bytesPerFrame()} << 32;
    _voice.cursorMoved = true;
    return true;
}

uint32_t SoundBuffer::position() const {
    std::lock_guard<std::mutex> hold(_device._mixLock);
    return static_cast<uint32_t>(_voice.cursor >> 32) * _voice.format.bytesPerFrame();
}

void SoundBuffer::setVolume(long hundredthsOfDecibel) {
    const long volume = std::clamp(hundredthsOfDecibel, kSilentVolume, 0L);
    const float gain = gainOfVolume(volume);
    std::lock_guard<std::mutex> hold(_device._mixLock);
    _volume = volume;
    _voice.gain = gain;
}

long SoundBuffer::volume() const {
    std::lock_guard<std::mutex> hold(_device._mixLock);
    return _volume;
}

bool SoundBuffer::isPlaying() const {
    std::lock_guard<std::mutex> hold(_device._mixLock);
    return _voice.playing;
}

PositionNotifier* SoundBuffer::queryNotifier() {
    return _notifier.get();
}

bool SoundBuffer::restore() {
    return true;
}

void SoundBuffer::release() {
    {
        std::lock_guard<std::mutex> hold(_device._mixLock);
        Voice** link = &_device._voices;
        while (*link && *link != &_voice) link = &(*link)->next;
        if (*link) *link = _voice.next;
    }
    delete this;
}

bool PositionNotifier::setNotificationPositions(const PositionNotification* positions, std::size_t count) {
    if (count > kMaxPositionNotifications || (count > 0 && !positions)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (positions[i].offset >= _buffer._bytes || !positions[i].event) return false;
    }
    std::lock_guard<std::mutex> hold(_buffer._device._mixLock);
    std::copy(positions, positions + count, _buffer._voice.notifications);
    _buffer._voice.notificationCount = count;
    return true;
}

void PositionNotifier::release() {
    std::lock_guard<std::mutex> hold(_buffer._device._mixLock);
    _buffer._voice.notificationCount = 0;
}

uint32_t AudioDevice::framesPerSecond() const {
    std::lock_guard<std::mutex> hold(_mixLock);
    return _framesPerSecond;
}

SoundBuffer* AudioDevice::createBuffer(const PcmFormat& format, uint32_t bytes, bool positionNotify) {
    if (!playable(format) || bytes < format.bytesPerFrame() || bytes > kLargestSoundBuffer) return nullptr;
    SoundBuffer* buffer = new (std::nothrow) SoundBuffer(*this, format, bytes, positionNotify);
    if (!buffer) return nullptr;
    buffer->_pcm.reset(new (std::nothrow) uint8_t[bytes]());
    if (positionNotify) buffer->_staging.reset(new (std::nothrow) uint8_t[bytes]);
    if (!buffer->_pcm || (positionNotify && (!buffer->_staging || !buffer->_notifier))) {
        delete buffer;
        return nullptr;
    }
    // Silence in the buffer's own format: unsigned 8-bit samples rest at 128.
    if (format.bitsPerSample == 8) std::memset(buffer->_pcm.get(), 128, bytes);
    buffer->_voice.pcm = buffer->_pcm.get();
    std::lock_guard<std::mutex> hold(_mixLock);
    buffer->_voice.next = _voices;
    _voices = &buffer->_voice;
    return buffer;
}

void AudioDevice::render(int16_t* out, std::size_t frames) {
    std::lock_guard<std::mutex> hold(_mixLock);
    mixVoices(_voices, out, frames, _framesPerSecond);
}

void AudioDevice::setOutputTap(OutputTap tap, void* context) {
    std::lock_guard<std::mutex> hold(_mixLock);
    _tap = tap;
    _tapContext = context;
}

void AudioDevice::pullFrames(void* device, uint8_t* out, int bytes) {
    AudioDevice& self = *static_cast<AudioDevice*>(device);
    int16_t* frames = reinterpret_cast<int16_t*>(out);
    const std::size_t count = static_cast<std::size_t>(bytes) / (2 * sizeof(int16_t));
    std::lock_guard<std::mutex> hold(self._mixLock);
    mixVoices(self._voices, frames, count, self._framesPerSecond);
    if (self._tap) self._tap(frames, count, self._tapContext);
}

} // namespace platform
