// SPDX-License-Identifier: MIT
// KSound: the device, the object's life, sample loading, playing and volume.
#include "sound/KSound.h"

#include "platform/files.h"
#include "sound/KSoundBuffer.h"
#include "sound/wav_search.h"

#include <dumb.h>

#include <cstdio>
#include <cstring>
#include <new>

float gFREQUENCY = 44100.0f;

// kept: the game's own attenuations, which leave the power law at 75 for an almost flat run to 94.
const int32_t fechnerTable[101] = {
    10000, 6623, 5623, 5495, 5370, 5248, 5129, 5012, 4898, 4786, 4677, 4571, 4467, 4365, 4266, 4169, 4074,
    3981,  3890, 3802, 3715, 3631, 3548, 3467, 3388, 3311, 3236, 3162, 3090, 3020, 2951, 2884, 2818, 2754,
    2692,  2630, 2570, 2512, 2455, 2399, 2344, 2291, 2239, 2188, 2138, 2089, 2042, 1995, 1950, 1905, 1862,
    1820,  1778, 1738, 1698, 1660, 1622, 1585, 1549, 1514, 1479, 1445, 1413, 1380, 1349, 1318, 1288, 1259,
    1230,  1202, 1175, 1148, 1122, 1096, 1072, 1070, 1068, 1066, 1064, 1062, 1060, 1058, 1056, 1054, 1052,
    1050,  1048, 1046, 1044, 1042, 1040, 1038, 1032, 1030, 1028, 1000, 800,  600,  400,  200,  0};

int KSound::_instanceCount = 0;
KSoundDevice* KSound::directSoundPtr = nullptr;
int32_t KSound::_masterSFXvolume = 100;
int32_t KSound::_masterMUSICvolume = 100;

namespace {
// loadFileToRam's answer for a file that opened but cannot be held: empty, too large or unreadable.
constexpr unsigned long kFileNotHeld = 0xFFFFFFFFul;
constexpr uint16_t kPcmFormatTag = 1;
// A device granted less than this rate counts as emulated, and mixes at half of it.
constexpr uint32_t kFullRate = 44100;
} // namespace

KSound::KSound()
    : _channelVolume(80), _loopState(0), _type(0), _moduleStorage{nullptr, nullptr, false},
      _waveFormatEx(nullptr), _wavDataStart(nullptr), _wavLength(0), _oggFormatEx{}, _vorbisFile{},
      _oggFile(false), _directSoundBuffer(nullptr), _dsNotify(nullptr), hEvents{nullptr, nullptr},
      hThread(nullptr), _terminate(false), _ready(false), _oggCompleted(false), _oggPosition(0),
      _oggFileLen(0), _wavData(nullptr) {
    ++_instanceCount;
    if (!directSoundPtr) init();
}

KSound::~KSound() {
    --_instanceCount;
    killThread();
    killModule();
    if (_directSoundBuffer) {
        _directSoundBuffer->stop();
        _directSoundBuffer->release();
        _directSoundBuffer = nullptr;
    }
    freeAllocatedData();
    if (_instanceCount == 0) {
        dumb_exit();
        if (directSoundPtr) directSoundPtr->release();
        directSoundPtr = nullptr;
    }
}

void KSound::init() {
    directSoundPtr = KSoundDevice::open();
    if (!directSoundPtr) return;
    gFREQUENCY = directSoundPtr->framesPerSecond() < kFullRate ? 22050.0f : 44100.0f;
    dumb_it_max_to_mix = 64;
}

// kept: the first argument, 0 at every call, has never had an effect.
KSoundBuffer* KSound::createDSoundBuffer(short, unsigned long size, bool streaming) {
    if (!directSoundPtr || !_waveFormatEx) return nullptr;
    const QUILLONWAVEFORMATEX& wave = *_waveFormatEx;
    sPcmFormat format;
    format.channels = wave.nChannels;
    format.framesPerSecond = wave.nSamplesPerSec;
    format.bitsPerSample = wave.wBitsPerSample;
    if (wave.wFormatTag != kPcmFormatTag || wave.nBlockAlign != format.bytesPerFrame() ||
        size > kLargestSoundBuffer) {
        return nullptr;
    }
    if (_directSoundBuffer) {
        if (_dsNotify) _dsNotify->release();
        _dsNotify = nullptr;
        _directSoundBuffer->stop();
        _directSoundBuffer->release();
        _directSoundBuffer = nullptr;
    }
    _directSoundBuffer = directSoundPtr->createBuffer(format, static_cast<uint32_t>(size), streaming);
    if (!_directSoundBuffer) return nullptr;
    _directSoundBuffer->setPosition(0);
    clearSoundBuffer(static_cast<long>(size));
    return _directSoundBuffer;
}

void KSound::clearSoundBuffer(long size) {
    if (!_directSoundBuffer) return;
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!_directSoundBuffer->lock(0, static_cast<uint32_t>(size), true, &region, &regionBytes)) return;
    std::memset(region, 0, regionBytes);
    _directSoundBuffer->unlock(region, regionBytes);
    _directSoundBuffer->setPosition(0);
}

unsigned long KSound::loadFileToRam(const char* path) {
    FILE* file = platform::openRegularFile(path);
    if (!file) return 0;
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size <= 0 || static_cast<unsigned long>(size) >= kFileNotHeld || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return kFileNotHeld;
    }
    delete[] _wavData;
    _wavData = new (std::nothrow) unsigned char[static_cast<std::size_t>(size)];
    // A read that comes back short (a file cut while reading) is no image at all.
    if (!_wavData ||
        std::fread(_wavData, 1, static_cast<std::size_t>(size), file) != static_cast<std::size_t>(size)) {
        delete[] _wavData;
        _wavData = nullptr;
        std::fclose(file);
        return kFileNotHeld;
    }
    std::fclose(file);
    _oggPosition = 0;
    _oggFileLen = static_cast<uint32_t>(size);
    return static_cast<unsigned long>(size);
}

// kept: the byte-order hook for 32-bit file values; file and host are both little-endian.
long KSound::flipLong(long value) {
    return value;
}

long KSound::ParseWavHeader(unsigned char* data, unsigned long length) {
    _waveFormatEx = nullptr;
    _wavDataStart = nullptr;
    WavChunks found;
    const long result = findWavChunks(data, length, found);
    // The packed record may be read in place at any address inside the image.
    _waveFormatEx = reinterpret_cast<QUILLONWAVEFORMATEX*>(const_cast<unsigned char*>(found.format));
    if (!found.data) return result;
    _wavDataStart = const_cast<unsigned char*>(found.data);
    _wavLength = static_cast<uint32_t>(flipLong(found.dataLength));
    return result;
}

bool KSound::loadSample(const char* path, int volume, bool loop) {
    _type = 0;
    killThread();
    killModule();
    freeAllocatedData();
    // A sample has no worker to wait for.
    _ready = true;
    _loopState = loop ? 1 : 0;
    _channelVolume = volume;
    // kept: a case-sensitive substring anywhere in the path, a folder's name included, picks the decoder.
    if (std::strstr(path, ".ogg")) return loadOggSample(path);

    const unsigned long length = loadFileToRam(path);
    if (length == 0 || length == kFileNotHeld) return false;
    if (ParseWavHeader(_wavData, length) <= 0) {
        freeAllocatedData();
        return false;
    }
    _directSoundBuffer = createDSoundBuffer(0, _wavLength, false);
    if (!_directSoundBuffer) {
        freeAllocatedData();
        return false;
    }
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!_directSoundBuffer->lock(0, _wavLength, true, &region, &regionBytes)) {
        _directSoundBuffer->release();
        _directSoundBuffer = nullptr;
        freeAllocatedData();
        return false;
    }
    std::memcpy(region, _wavDataStart, _wavLength);
    _directSoundBuffer->unlock(region, regionBytes);
    return true;
}

void KSound::playSample() {
    if (!_directSoundBuffer) return;
    _directSoundBuffer->setPosition(0);
    setVolume(_channelVolume);
    if (!_directSoundBuffer->play(_loopState != 0)) restoreSample();
}

void KSound::setVolume(int volume) {
    _channelVolume = volume;
    if (!_directSoundBuffer) return;
    const int32_t master = _type == 0 ? _masterSFXvolume : _masterMUSICvolume;
    // Wide enough that no volume overflows; the clamp gives what 32-bit arithmetic would for sane ones.
    int64_t index = int64_t{master} * volume / 100;
    if (index < 0) index = 0;
    if (index > 100) index = 100;
    _directSoundBuffer->setVolume(-fechnerTable[index]);
}

void KSound::restoreSample() {
    if (!_directSoundBuffer || !_directSoundBuffer->restore()) return;
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!_directSoundBuffer->lock(0, _wavLength, true, &region, &regionBytes)) {
        killThread();
        _directSoundBuffer->release();
        _directSoundBuffer = nullptr;
        freeAllocatedData();
        return;
    }
    if (_wavDataStart) std::memcpy(region, _wavDataStart, _wavLength);
    _directSoundBuffer->unlock(region, regionBytes);
}

void KSound::freeAllocatedData() {
    if (_dsNotify) _dsNotify->release();
    _dsNotify = nullptr;
    if (_directSoundBuffer) {
        _directSoundBuffer->stop();
        _directSoundBuffer->release();
        _directSoundBuffer = nullptr;
    }
    if (_oggFile) {
        ov_clear(&_vorbisFile);
        _oggFile = false;
    }
    delete[] _wavData;
    _wavData = nullptr;
    _wavDataStart = nullptr;
    // The record of a WAV sample lay inside the image just freed.
    _waveFormatEx = nullptr;
    _wavLength = 0;
    _oggPosition = 0;
    _oggFileLen = 0;
}

bool KSound::isPlaying() const {
    return _directSoundBuffer && _directSoundBuffer->isPlaying();
}

long KSound::getBufferVolume() const {
    return _directSoundBuffer ? _directSoundBuffer->volume() : kSilentVolume;
}
