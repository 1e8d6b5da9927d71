// SPDX-License-Identifier: MIT
// KSound's OGG side: the in-memory file handed to libvorbisfile, streams played through a 32768-byte
// looping buffer refilled half at a time by the object's worker thread, and OGG files decoded whole
// into samples.
#include "sound/KSound.h"

#include "platform/files.h"
#include "platform/threads.h"
#include "sound/KSoundBuffer.h"
#include "sound/stream_buffer.h"
#include "srcs/KMiscTools.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

// Plays OGG data in two ways. A stream is decoded piece by piece from an image in memory, through
// these four callbacks, by a worker that wakes as the play cursor enters a half of the looping
// buffer and refills the other half. A sample is decoded whole from its file, once to measure it
// and once to keep it. The worker shares the decoder and the buffer with its callers: _refillLock
// covers refills and stopStream, while loadStream and playStream join the worker before they touch
// either.
ov_callbacks ogg_CallBacks = {KSound::oggMemRead, KSound::oggMemSeek, KSound::oggMemClose,
                              KSound::oggMemTell};

namespace {
using stream_buffer::describePcm16;
using stream_buffer::kHalfBytes;
constexpr uint32_t kStreamBufferBytes = stream_buffer::kBytes;
// Bounds how long the worker sleeps before it looks again at _terminate and the master volume.
constexpr uint32_t kWaitMilliseconds = 50;
// What the worker's wait on its two events returns: one bit for each half the cursor entered.
constexpr uint32_t kEnteredFirstHalf = 1;
constexpr uint32_t kEnteredBothHalves = 3;
constexpr int kLittleEndian = 0;
// Counted in bytes per sample, as ov_read expects.
constexpr int kSixteenBits = 2;
constexpr int kSigned = 1;

// Returns the bytes written, 0 at the end of the data or a negative value on a fault. One call may
// give far less than was asked for, so callers loop. The clamp is needed because ov_read takes an
// int length.
long decode(OggVorbis_File& decoder, unsigned char* into, long bytes) {
    int section = 0;
    return ov_read(&decoder, reinterpret_cast<char*>(into), static_cast<int>(std::min<long>(bytes, INT_MAX)),
                   kLittleEndian, kSixteenBits, kSigned, &section);
}

// Opens `path` as an OGG Vorbis file with a decoder of the caller's; the decoder owns the file.
bool openOggFile(const char* path, OggVorbis_File& decoder) {
    FILE* file = platform::openRegularFile(path);
    if (!file) return false;
    // A failed ov_open leaves the file with the caller, so it is closed here. After a success
    // ov_clear closes it, and a second fclose would be an error.
    if (ov_open(file, &decoder, nullptr, 0) < 0) {
        std::fclose(file);
        return false;
    }
    return true;
}
} // namespace

size_t KSound::oggMemRead(void* ptr, size_t size, size_t count, void* object) {
    KSound* sound = static_cast<KSound*>(object);
    // Dividing first keeps size * count below from overflowing; a size of 0 skips the division.
    if (!sound || (size != 0 && count > LONG_MAX / size)) return static_cast<size_t>(-1);
    // The inner min makes a position past the end leave 0 bytes instead of wrapping to a huge
    // count.
    const uint32_t left = sound->_oggFileLen - std::min(sound->_oggPosition, sound->_oggFileLen);
    if (left == 0) return 0;
    const size_t bytes = std::min<size_t>(size * count, left);
    std::memcpy(ptr, sound->_wavData + sound->_oggPosition, bytes);
    sound->_oggPosition += static_cast<uint32_t>(bytes);
    return bytes;
}

int KSound::oggMemSeek(void* object, ogg_int64_t offset, int whence) {
    KSound* sound = static_cast<KSound*>(object);
    if (!sound) return -1;
    // A negative offset works through unsigned wrap-around: with a length of 1000, SEEK_END and
    // -100 give 1000 + 4294967196, which wraps to 900.
    const uint32_t low = static_cast<uint32_t>(offset);
    uint32_t position;
    switch (whence) {
    case SEEK_SET:
        position = low;
        break;
    case SEEK_CUR:
        position = sound->_oggPosition + low;
        break;
    case SEEK_END:
        position = sound->_oggFileLen + low;
        break;
    default:
        return -1;
    }
    // kept: below zero wraps to a large value, so both ends land at the end of the image.
    sound->_oggPosition = std::min(position, sound->_oggFileLen);
    return 0;
}

// Frees nothing: the image belongs to the KSound object, so ov_clear leaves it in place.
int KSound::oggMemClose(void* object) {
    return object ? 0 : -1;
}

long KSound::oggMemTell(void* object) {
    const KSound* sound = static_cast<const KSound*>(object);
    return sound ? static_cast<long>(sound->_oggPosition) : -1;
}

// The worker is joined before anything is freed, since it uses the buffer and the decoder.
// killModule matters too: refillHalf would otherwise go on choosing the old module.
bool KSound::loadStream(const char* path) {
    _type = 1;
    killThread();
    killModule();
    freeAllocatedData();
    const unsigned long length = loadFileToRam(path);
    if (length == 0) return false;
    ov_open_callbacks(this, &_vorbisFile, nullptr, 0, ogg_CallBacks);
    const vorbis_info* info = ov_info(&_vorbisFile, -1);
    // The result of the open is not tested above; a failed open shows here as missing info.
    if (!info) {
        ov_clear(&_vorbisFile);
        // kept: the one sound failure the player is told of, in the game's own words.
        KMiscTools::messageBox("error", "error could not detect ogg file");
        return false;
    }
    describePcm16(_oggFormatEx, info->channels, info->rate);
    // Set once the decoder is known to be good, because playStream and stopStream seek in it when
    // this is true.
    _oggFile = true;
    _waveFormatEx = &_oggFormatEx;
    _directSoundBuffer = createDSoundBuffer(0, kStreamBufferBytes, true);
    if (!_directSoundBuffer) return false;
    _oggCompleted = false;
    ov_time_seek(&_vorbisFile, 0.0);
    _directSoundBuffer->setPosition(0);
    return true;
}

void KSound::playStream(bool loop) {
    // With the worker gone, the decoder can be rewound below without _refillLock.
    killThread();
    if (!_directSoundBuffer) return;
    if (_oggFile) ov_time_seek(&_vorbisFile, 0.0);
    _directSoundBuffer->stop();
    _directSoundBuffer->setPosition(0);
    _oggCompleted = false;
    _loopState = loop ? 1 : 0;
    // kept: without a worker the buffer still plays, silent, since nothing refills it.
    startNotifiers();
    // The buffer itself loops whatever `loop` says, since it is a ring for refills; _loopState
    // decides whether the data starts again at its end.
    if (!_directSoundBuffer->play(true)) {
        restoreSample();
        return;
    }
    setVolume(_channelVolume);
}

// Leaves the worker running, because fillOggBuffer calls this on the worker, which cannot join
// itself. The lock keeps a refill from landing after the buffer is cleared.
void KSound::stopStream() {
    if (!_directSoundBuffer) return;
    std::lock_guard<std::mutex> hold(_refillLock);
    _directSoundBuffer->stop();
    clearSoundBuffer(kStreamBufferBytes);
    if (_oggFile) ov_time_seek(&_vorbisFile, 0.0);
}

// `part` is 0 or 1, giving offset 0 or 16384. After false no region is held, so the caller must
// not unlock.
bool KSound::lockSilentHalf(unsigned long part, void** region, uint32_t* regionBytes) {
    if (!_directSoundBuffer->lock(static_cast<uint32_t>(part * kHalfBytes), kHalfBytes, false, region,
                                  regionBytes)) {
        _directSoundBuffer->restore();
        return false;
    }
    std::memset(*region, 0, *regionBytes);
    return true;
}

void KSound::fillOggBuffer(unsigned long part) {
    if (!_directSoundBuffer) return;
    {
        std::lock_guard<std::mutex> hold(_refillLock);
        void* region = nullptr;
        uint32_t regionBytes = 0;
        if (!lockSilentHalf(part, &region, &regionBytes)) return;
        unsigned char* half = static_cast<unsigned char*>(region);
        long result = 0;
        if (!_oggCompleted) {
            uint32_t filled = 0;
            while (filled < regionBytes) {
                result = decode(_vorbisFile, half + filled, regionBytes - filled);
                if (result <= 0) {
                    // The end of the data, or a fault: the rest of this half stays silent.
                    if (_loopState != 0) {
                        // New data starts with the next half, not in this one: if the end comes
                        // 4096 bytes in, the other 12288 stay silent, about 70 ms at 44100 Hz
                        // stereo.
                        ov_time_seek(&_vorbisFile, 0.0);
                        _oggCompleted = false;
                    } else {
                        _oggCompleted = true;
                    }
                    break;
                }
                filled += static_cast<uint32_t>(result);
            }
        }
        // A fault also wipes what was decoded into this half before it; a plain end, with result
        // 0, keeps it.
        if (result < 0) std::memset(half, 0, regionBytes);
        _directSoundBuffer->unlock(region, regionBytes);
    }
    // Done outside the block above, because stopStream takes the same std::mutex, which a thread
    // cannot lock twice.
    if (_oggCompleted) stopStream();
}

unsigned long KSound::halfEntered(uint32_t fired) {
    // Read first: the position waits for the period being mixed, and whatever that period signalled
    // is then collected too.
    const uint32_t position = _directSoundBuffer->position();
    // The earlier wait has already reset the events it reported, so its bits are kept and the new
    // ones added. With both set, the worker is late and the position decides: 20000 / 16384 gives
    // half 1, so half 0 is refilled.
    fired |= platform::waitEvents(hEvents, 2, 0);
    if (fired == kEnteredBothHalves) return position / kHalfBytes;
    return fired == kEnteredFirstHalf ? 0 : 1;
}

void KSound::refillHalf(unsigned long part) {
    if (_moduleStorage._moduleData) {
        fillModBuffer(part);
    } else {
        fillOggBuffer(part);
    }
}

// True means that the thread started, not that its notifications were set up. The wait ends
// because the worker sets _ready on its early returns as well; a new return there must do the
// same.
bool KSound::startNotifiers() {
    _ready = false;
    if (!_directSoundBuffer) return false;
    _directSoundBuffer->stop();
    hThread = platform::startThread(doubleBufferThread, this, "vumo stream");
    if (!hThread) return false;
    while (!_ready) platform::yieldThread();
    platform::raiseThreadPriority(hThread);
    return true;
}

void KSound::doubleBufferThread(void* object) {
    KSound& sound = *static_cast<KSound*>(object);
    sound._dsNotify = sound._directSoundBuffer->queryNotifier();
    if (!sound._dsNotify) {
        sound._ready = true;
        return;
    }
    sound.hEvents[0] = platform::createEvent();
    sound.hEvents[1] = platform::createEvent();
    if (!sound.hEvents[0] || !sound.hEvents[1]) {
        sound._ready = true;
        return;
    }
    const sPositionNotification positions[2] = {{0, sound.hEvents[0]}, {kHalfBytes, sound.hEvents[1]}};
    if (!sound._dsNotify->setNotificationPositions(positions, 2)) {
        sound._ready = true;
        return;
    }
    // Cleared before _ready is set: the starter is still waiting then, so a later killThread
    // cannot have its request overwritten.
    sound._terminate = false;
    sound._ready = true;

    // Differs from any ordinary volume, so the first pass applies the current one.
    int32_t masterSeen = -1;
    for (;;) {
        if (_masterMUSICvolume != masterSeen) {
            sound.setVolume(sound._channelVolume);
            masterSeen = _masterMUSICvolume;
        }
        if (sound.hEvents[0]) {
            const uint32_t fired = platform::waitEvents(sound.hEvents, 2, kWaitMilliseconds);
            if (fired != 0) {
                // The cursor has entered one half: the other one has just finished playing.
                sound.refillHalf(1 - sound.halfEntered(fired));
                platform::yieldThread();
            }
        }
        if (!sound._directSoundBuffer || sound._terminate) return;
        platform::yieldThread();
    }
}

// Must not run on the worker, which would then join itself. Callers that free the buffer call this
// first, as it still uses the buffer.
void KSound::killThread() {
    _ready = false;
    if (!hThread) return;
    if (_directSoundBuffer) {
        _directSoundBuffer->stop();
        _directSoundBuffer->setPosition(0);
    }
    _terminate = true;
    platform::joinThread(hThread);
    // The order matters: the worker waits on the events until it is joined, and the notifier
    // refers to them until it is released, so they are closed last.
    if (_dsNotify) _dsNotify->release();
    _dsNotify = nullptr;
    for (platform::AutoResetEvent*& event : hEvents) {
        platform::closeEvent(event);
        event = nullptr;
    }
    hThread = nullptr;
}

bool KSound::loadOggSample(const char* path) {
    freeAllocatedData();
    OggVorbis_File decoder;
    if (!openOggFile(path, decoder)) return false;
    unsigned char* scratch = new unsigned char[kHalfBytes];
    unsigned long sum = 0;
    // A fault ends the count just as the end of the data does, so what came before it is still
    // loaded.
    for (long result; (result = decode(decoder, scratch, kHalfBytes)) > 0;)
        sum += static_cast<unsigned long>(result);
    delete[] scratch;
    ov_clear(&decoder);
    if (sum == 0 || sum > kLargestSoundBuffer) return false;

    if (!openOggFile(path, decoder)) return false;
    const vorbis_info* info = ov_info(&decoder, -1);
    if (!info) {
        ov_clear(&decoder);
        return false;
    }
    describePcm16(_oggFormatEx, info->channels, info->rate);
    _waveFormatEx = &_oggFormatEx;
    _directSoundBuffer = createDSoundBuffer(0, sum, false);
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!_directSoundBuffer || !_directSoundBuffer->lock(0, 0, true, &region, &regionBytes)) {
        ov_clear(&decoder);
        freeAllocatedData();
        return false;
    }
    // Zeroed, so that a second pass that comes out shorter than the first leaves silence, not garbage.
    _wavData = new (std::nothrow) unsigned char[sum]();
    unsigned long produced = 0;
    if (_wavData) {
        _wavDataStart = _wavData;
        _wavLength = static_cast<uint32_t>(sum);
        // Asking for no more than sum - produced keeps a longer second pass inside the allocation.
        for (long result;
             produced < sum && (result = decode(decoder, _wavData + produced, sum - produced)) > 0;) {
            produced += static_cast<unsigned long>(result);
        }
        // The samples stay in _wavData as well as in the buffer.
        std::memcpy(region, _wavDataStart, _wavLength);
    }
    ov_clear(&decoder);
    // Runs even when the allocation failed, so the lock is given back before the buffer is freed.
    _directSoundBuffer->unlock(region, regionBytes);
    if (!_wavData) {
        freeAllocatedData();
        return false;
    }
    return produced > 0;
}
