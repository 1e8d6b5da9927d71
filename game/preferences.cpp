// SPDX-License-Identifier: MIT
#include "game/game.h"
#include "game/language.h"

#include "srcs/KMiscTools.h"
#include "srcs/KPlayerFiles.h"
#include "srcs/KSaveFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

sPreferences gPrefs = {50.0, 1, 1, {}};

namespace {
const char kPrefsFile[] = "prefs.raw";

// No game scores NaN, infinity or below 0, and no score could ever beat the first two.
bool IsScore(double best) {
    return std::isfinite(best) && best >= 0;
}

// One save of the record at `path`; false when it could not be made there.
bool saveAt(const char* path) {
    KSaveFile file;
    if (!file.lock(path)) return false;
    // Another game running at the same time may have saved a higher best score since this one
    // started: the higher of the two stays, and the switches are this game's, the one quitting last.
    sPreferences stored{};
    if (file.read(&stored, sizeof stored) >= sizeof stored.hiscore && IsScore(stored.hiscore) &&
        stored.hiscore > gPrefs.hiscore) {
        gPrefs.hiscore = stored.hiscore;
    }
    return file.replace(&gPrefs, sizeof gPrefs);
}
} // namespace

void LoadHiscore() {
    const sPreferences defaults{50.0, 1, 1, {}};
    gPrefs = defaults;
    // A short file replaces only the leading bytes it holds; the defaults keep the rest.
    KSaveFile::load(KPlayerFiles::readPath(kPrefsFile), &gPrefs, sizeof gPrefs);
    // Such a best is the default's, so that the best can rise again.
    if (!IsScore(gPrefs.hiscore)) gPrefs.hiscore = defaults.hiscore;
}

void SaveHiscore() {
    if (gScore > gPrefs.hiscore) gPrefs.hiscore = gScore;

    // Each place in turn until one takes the save; when none does, the player hears of it here, once,
    // with every place tried, rather than finding the best score gone next time.
    char tried[1024] = "";
    for (int place = 0; const char* path = KPlayerFiles::savePath(kPrefsFile, place); ++place) {
        if (path[0] == '\0') continue;
        if (saveAt(path)) return;
        const std::size_t used = std::strlen(tried);
        std::snprintf(tried + used, sizeof tried - used, "\n%s", path);
    }
    char text[1200];
    std::snprintf(text, sizeof text, _("Your best score could not be kept. Vumo! could not save it in:%s"),
                  tried[0] != '\0' ? tried : _("\nany folder of yours (no home folder is known)."));
    KMiscTools::messageBox("Vumo!", text);
}
