// SPDX-License-Identifier: MIT
// The player's settings that prefs.raw has no room for: the window's size, full screen, the landing
// marker's switch, the pace and today's game, the music's and the effects' volumes. Kept in settings.ini of
// the player's configuration folder, read strictly (KKeyFile) key by key (a key missing or holding anything
// but a plain number in its range keeps its default, a bad line costs only its own key), and saved whole at
// the end of the run through KSaveFile, the last copy of the game to end having its way.
#include "game/game.h"

#include "srcs/KKeyFile.h"
#include "srcs/KPlayerFiles.h"
#include "srcs/KSaveFile.h"
#include "srcs/KWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kSettingsFile[] = "settings.ini";
// Larger than any desktop: a size beyond it is garbage, not a wish.
const long kLargestSide = 16384;

// The value of `key` in `section` when it is a whole number from `least` to `most`.
bool readNumber(const KKeyFile& file, const char* section, const char* key, long least, long most,
                long* value) {
    char text[32];
    if (!file.getString(section, key, text, sizeof text) || text[0] == '\0') return false;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || number < least || number > most) return false;
    *value = number;
    return true;
}

// settings.ini's path into `path`; false when its folder cannot be named or made.
bool settingsPath(char (&path)[260]) {
    std::snprintf(path, sizeof path, "%s", KPlayerFiles::configFilePath(kSettingsFile));
    return path[0] != '\0';
}

} // namespace

void LoadSettings() {
    char path[260];
    KKeyFile file;
    if (!settingsPath(path) || !file.load(path)) return;
    long width = 0, height = 0, value = 0;
    if (readNumber(file, "window", "width", 1, kLargestSide, &width) &&
        readNumber(file, "window", "height", 1, kLargestSide, &height)) {
        KWindow::setWindowedSize(static_cast<int>(width), static_cast<int>(height));
    }
    if (readNumber(file, "window", "fullscreen", 0, 1, &value)) isWindowed = value == 0;
    if (readNumber(file, "play", "landing", 0, 1, &value)) gShowLanding = value == 1;
    char pace[16];
    if (file.getString("play", "pace", pace, sizeof pace)) PaceFromName(pace, &gPace);
    if (readNumber(file, "play", "todays_game", 0, 1, &value)) gTodaysGame = value == 1;
    if (readNumber(file, "sound", "music_volume", 0, 100, &value)) gMusicVolume = static_cast<int>(value);
    if (readNumber(file, "sound", "effects_volume", 0, 100, &value)) gEffectsVolume = static_cast<int>(value);
}

void SaveSettings() {
    char path[260];
    if (!settingsPath(path)) return;
    int width = 0, height = 0;
    KWindow::getWindowedSize(&width, &height);
    const bool fullscreen = KWindow::hasWindow() ? KWindow::isFullScreen() : !isWindowed;
    char text[320];
    const int length = std::snprintf(
        text, sizeof text,
        "[window]\nwidth=%d\nheight=%d\nfullscreen=%d\n[play]\nlanding=%d\npace=%s\ntodays_game=%d\n"
        "[sound]\nmusic_volume=%d\neffects_volume=%d\n",
        width, height, fullscreen ? 1 : 0, gShowLanding ? 1 : 0, PaceName(gPace), gTodaysGame ? 1 : 0,
        gMusicVolume, gEffectsVolume);
    // Settings that cannot be saved cost only the window's size next time: nothing to tell the player.
    KSaveFile file;
    if (length > 0 && static_cast<std::size_t>(length) < sizeof text && file.lock(path)) {
        file.replace(text, static_cast<std::size_t>(length));
    }
}
