// SPDX-License-Identifier: MIT
// Any bytes as a music stream and as an OGG sample: loadStream, two refills that decode (and loop at
// the end of the data), and the whole-file decode of loadSample.
#include "platform/system.h"
#include "sound/KSound.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
void ignoreBox(const char*, const char*) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::setMessageBoxHandler(ignoreBox);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KSound* const music = new KSound;
    static const std::string path = "/tmp/vumo-fuzz-stream-" + std::to_string(getpid()) + ".ogg";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (music->loadStream(path.c_str())) {
        music->fillOggBuffer(0);
        music->fillOggBuffer(1);
        music->stopStream();
    }
    music->loadSample(path.c_str(), 100, false);
    return 0;
}
