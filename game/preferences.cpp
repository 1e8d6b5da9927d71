#include "game/game.h"

#include "srcs/KMiscTools.h"
#include "srcs/KSaveFile.h"

sPreferences gPrefs = {50.0, 1, 1, {}};

namespace {
const char kPrefsFile[] = "prefs.raw";
} // namespace

void LoadHiscore() {
    gPrefs = sPreferences{50.0, 1, 1, {}};
    // A short file replaces only the leading bytes it holds; the defaults keep the rest.
    KSaveFile::load(KMiscTools::makeFilePath(kPrefsFile), &gPrefs, sizeof gPrefs);
}

void SaveHiscore() {
    if (gScore > gPrefs.hiscore) gPrefs.hiscore = gScore;

    KSaveFile file;
    if (!file.lock(KMiscTools::makeFilePath(kPrefsFile))) return;
    // Another game running at the same time may have saved a higher best score since this one
    // started: the higher of the two stays, and the switches are this game's, the one quitting last.
    sPreferences stored{};
    if (file.read(&stored, sizeof stored) >= sizeof stored.hiscore && stored.hiscore > gPrefs.hiscore) {
        gPrefs.hiscore = stored.hiscore;
    }
    file.replace(&gPrefs, sizeof gPrefs);
}
