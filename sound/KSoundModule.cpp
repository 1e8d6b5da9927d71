// SPDX-License-Identifier: MIT
// KSound's tracker modules: loaded with DUMB, rendered half a buffer at a time by the stream worker.
#include "sound/KSound.h"

#include "platform/files.h"
#include "sound/KSoundBuffer.h"
#include "sound/stream_buffer.h"

#include <dumb.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {
constexpr uint32_t kStreamBufferBytes = stream_buffer::kBytes;
constexpr uint32_t kHalfBytes = stream_buffer::kHalfBytes;
constexpr long kHalfFrames = kHalfBytes / 4;
constexpr int kStereo = 2;

using ModuleReader = DUH* (*)(DUMBFILE* file);

ModuleReader readerFor(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (!dot) return nullptr;
    struct Kind {
        const char* extension;
        ModuleReader read;
    };
    static const Kind kinds[] = {
        {".it", dumb_read_it}, {".xm", dumb_read_xm}, {".s3m", dumb_read_s3m}, {".mod", dumb_read_mod}};
    for (const Kind& kind : kinds) {
        if (strcasecmp(dot, kind.extension) == 0) return kind.read;
    }
    return nullptr;
}

// The module in a regular file, read through the library from a file opened our way, which cannot
// block; the library's own opening would wait on a FIFO.
DUH* loadModuleFile(const char* path, ModuleReader read) {
    std::FILE* file = platform::openRegularFile(path);
    if (!file) return nullptr;
    DUMBFILE* source = dumbfile_open_stdfile(file);
    DUH* module = source ? read(source) : nullptr;
    // Closing the library's face of the file leaves the file itself open.
    if (source) dumbfile_close(source);
    std::fclose(file);
    return module;
}
} // namespace

bool KSound::loadModule(const char* path) {
    _type = 1;
    killThread();
    killModule();
    freeAllocatedData();
    // Without a device there is nothing to play it on.
    const ModuleReader read = readerFor(path);
    if (!directSoundPtr || !read) return false;
    _moduleStorage._moduleData = loadModuleFile(path, read);
    if (!_moduleStorage._moduleData) return false;
    _moduleStorage._moduleRenderer = dumb_it_start_at_order(_moduleStorage._moduleData, kStereo, 0);
    stream_buffer::describePcm16(_oggFormatEx, kStereo, static_cast<long>(gFREQUENCY));
    _waveFormatEx = &_oggFormatEx;
    _directSoundBuffer = createDSoundBuffer(0, kStreamBufferBytes, true);
    if (!_directSoundBuffer || !_moduleStorage._moduleRenderer) {
        killModule();
        freeAllocatedData();
        return false;
    }
    _oggCompleted = false;
    return true;
}

void KSound::killModule() {
    if (_moduleStorage._moduleRenderer) {
        duh_end_sigrenderer(_moduleStorage._moduleRenderer);
        _moduleStorage._moduleRenderer = nullptr;
    }
    if (_moduleStorage._moduleData) {
        unload_duh(_moduleStorage._moduleData);
        _moduleStorage._moduleData = nullptr;
    }
}

// Both need a module: without one, the buffer they would clear or overwrite is a sample's or a stream's.
void KSound::stopModule() {
    if (!_directSoundBuffer || !_moduleStorage._moduleData) return;
    _directSoundBuffer->stop();
    killThread();
    clearSoundBuffer(kStreamBufferBytes);
    setModulePosition(0);
    dumb_it_set_loop_callback(duh_get_it_sigrenderer(_moduleStorage._moduleRenderer), nullptr, nullptr);
    _oggCompleted = true;
}

void KSound::setModulePosition(int order) {
    if (!_moduleStorage._moduleData) return;
    std::lock_guard<std::mutex> hold(_refillLock);
    if (!_moduleStorage._moduleRenderer) return;
    duh_end_sigrenderer(_moduleStorage._moduleRenderer);
    _moduleStorage._moduleRenderer = dumb_it_start_at_order(_moduleStorage._moduleData, kStereo, order);
}

void KSound::fillModBuffer(unsigned long part) {
    if (!_directSoundBuffer || !_moduleStorage._moduleData) return;
    std::lock_guard<std::mutex> hold(_refillLock);
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!lockSilentHalf(part, &region, &regionBytes)) return;
    if (!_oggCompleted) {
        const float step = 65536.0f / gFREQUENCY;
        duh_render(_moduleStorage._moduleRenderer, 16, 0, 1.0f, step, kHalfFrames, region);
    }
    _directSoundBuffer->unlock(region, regionBytes);
}
