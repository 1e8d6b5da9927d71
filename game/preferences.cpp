#include "game/game.h"

#include "srcs/KMiscTools.h"

#include <cstdio>
#include <cstring>

sPreferences gPrefs = {50.0, 1, 1, {}};

namespace {
const char kPrefsFile[] = "prefs.raw";
const char kPrefsTemporary[] = "prefs.raw.tmp";
} // namespace

void LoadHiscore() {
    gPrefs = sPreferences{50.0, 1, 1, {}};
    FILE* file = std::fopen(KMiscTools::makeFilePath(kPrefsFile), "rb");
    if (!file) return;
    // A short file replaces only the leading bytes it holds; the defaults keep the rest.
    std::fread(&gPrefs, 1, sizeof gPrefs, file);
    std::fclose(file);
}

void SaveHiscore() {
    if (gScore > gPrefs.hiscore) gPrefs.hiscore = gScore;

    // Written beside the old file and renamed over it, so that a crash or a full disk never leaves a
    // truncated file: the old record stays whole until the new one is complete.
    char temporary[260];
    std::snprintf(temporary, sizeof temporary, "%s", KMiscTools::makeFilePath(kPrefsTemporary));
    FILE* file = std::fopen(temporary, "wb");
    if (!file) return;
    const bool written = std::fwrite(&gPrefs, sizeof gPrefs, 1, file) == 1;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary, KMiscTools::makeFilePath(kPrefsFile)) != 0) {
        std::remove(temporary);
    }
}
