// SPDX-License-Identifier: MIT
// Any "prefs.raw" content: the record loads, saves as 16 bytes and loads back the same switches.
#include "game/game.h"
#include "srcs/KMiscTools.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        char dir[] = "/tmp/vumo-fuzz-prefs-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s", dir);
        ready = true;
    }
    FILE* file = std::fopen(KMiscTools::makeFilePath("prefs.raw"), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    LoadHiscore();
    const sPreferences loaded = gPrefs;
    gScore = 0;
    SaveHiscore();
    LoadHiscore();
    if (std::memcmp(&loaded.music, &gPrefs.music, 8) != 0) std::abort();
    return 0;
}
