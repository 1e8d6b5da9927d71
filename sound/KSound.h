// SPDX-License-Identifier: MIT
// The engine's sound object. One object holds one sound at a time: a sample (a WAV file, or an OGG
// file decoded whole) played from a buffer of its own, an OGG stream decoded half a buffer at a time
// by a worker thread of the object, or a tracker module rendered by the same worker. All objects
// share one sound device, started by the first object and released with the last. Only regular files
// are read: anything else loads as a missing file would.
#pragma once

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <mutex>

class KSoundBuffer;
class KSoundDevice;
class KSoundNotifier;

namespace platform {
class AutoResetEvent;
class Thread;
} // namespace platform

struct DUH;
struct DUH_SIGRENDERER;

// The wave-format record, laid out as in a WAV file's "fmt " chunk: little-endian, no gaps. Packed,
// so that it may be read in place anywhere inside a file image.
#pragma pack(push, 1)
struct QUILLONWAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)

struct sModuleInfo {
    DUH* _moduleData;
    DUH_SIGRENDERER* _moduleRenderer;
    bool allowLooping;
};

// Mixing rate chosen when the device starts: 44100, or 22050 when the device is emulated (granted
// less than 44100). Modules are rendered at this rate.
extern float gFREQUENCY;
// Attenuation in hundredths of a decibel for each volume percent, 0 (silence) to 100 (full level).
extern const int32_t fechnerTable[101];
extern ov_callbacks ogg_CallBacks;

class KSound {
public:
    KSound();
    ~KSound();
    KSound(const KSound&) = delete;
    KSound& operator=(const KSound&) = delete;

    bool loadSample(const char* path, int volume, bool loop);
    void playSample();
    // Percent of the master volume of the object's kind; may exceed 100.
    void setVolume(int volume);

    bool loadStream(const char* path);
    void playStream(bool loop);
    void stopStream();
    void fillOggBuffer(unsigned long part);

    // Loads an IT, XM, S3M or MOD file (chosen by extension) to be played with playStream.
    bool loadModule(const char* path);
    void stopModule();
    void setModulePosition(int order);
    void fillModBuffer(unsigned long part);

    // What the object sounds like right now, for whoever must check it (tests, diagnostics).
    bool isPlaying() const;
    int getVolume() const { return _channelVolume; }
    // The attenuation applied to the buffer in hundredths of a decibel; kSilentVolume without a buffer.
    long getBufferVolume() const;

    // The in-memory file handed to libvorbisfile; `object` is the sound object.
    static size_t oggMemRead(void* ptr, size_t size, size_t count, void* object);
    static int oggMemSeek(void* object, ogg_int64_t offset, int whence);
    static int oggMemClose(void* object);
    static long oggMemTell(void* object);

    static int _instanceCount;
    static KSoundDevice* directSoundPtr;
    static int32_t _masterSFXvolume;
    static int32_t _masterMUSICvolume;

private:
    void init();
    KSoundBuffer* createDSoundBuffer(short, unsigned long size, bool streaming);
    unsigned long loadFileToRam(const char* path);
    long ParseWavHeader(unsigned char* data, unsigned long length);
    static long flipLong(long value);
    void restoreSample();
    void clearSoundBuffer(long size);
    // Locks one half of the stream buffer and fills it with silence; a buffer that cannot be locked
    // is restored and the refill skipped. Hold _refillLock.
    bool lockSilentHalf(unsigned long part, void** region, uint32_t* regionBytes);
    void freeAllocatedData();

    bool loadOggSample(const char* path);
    bool startNotifiers();
    static void doubleBufferThread(void* object);
    // The half the play cursor entered last, given the notifications that fired: when both did while
    // the worker was away, the cursor's place says which came last.
    unsigned long halfEntered(uint32_t fired);
    // Refills one half from the module when there is one, else from the OGG stream.
    void refillHalf(unsigned long part);
    void killThread();
    void killModule();

    std::atomic<int32_t> _channelVolume;
    int32_t _loopState;
    char _type;
    sModuleInfo _moduleStorage;
    QUILLONWAVEFORMATEX* _waveFormatEx;
    unsigned char* _wavDataStart;
    uint32_t _wavLength;
    QUILLONWAVEFORMATEX _oggFormatEx;
    OggVorbis_File _vorbisFile;
    bool _oggFile;
    KSoundBuffer* _directSoundBuffer;
    KSoundNotifier* _dsNotify;
    platform::AutoResetEvent* hEvents[2];
    platform::Thread* hThread;
    std::atomic<bool> _terminate;
    std::atomic<bool> _ready;
    std::atomic<bool> _oggCompleted;
    uint32_t _oggPosition;
    uint32_t _oggFileLen;
    unsigned char* _wavData;
    // Keeps the decoder, the renderer and the buffer's halves to one user at a time: the worker
    // during a refill, the game's thread when it stops, rewinds or repositions.
    std::mutex _refillLock;
};
