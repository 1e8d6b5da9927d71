// SPDX-License-Identifier: MIT
#include "srcs/KMiscTools.h"

#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

char KMiscTools::currentFilePath[260] = "";
KLog KMiscTools::_kLog(kLogOpenAndCloseFiles);
int64_t KMiscTools::_unitsPerSecond = 0;
int KMiscTools::_HighFreq = 0;

namespace {
char builtPath[260];
bool installed = false;

// An installed program lies in <prefix>/games and its data in <prefix>/share/games/vumo; a program in a
// folder of its own (the build tree, a copy) has its data beside it, and that is looked for first. The
// directory is the executable's real path, links resolved, so its parent is the one named in it. True
// when the installed directory is taken.
bool findInstalledDataWhenNoneBeside(char (&directory)[260]) {
    char path[260];
    // A path that does not fit is not looked at: cut short, it would name another one.
    const auto fits = [&](int length) {
        return length >= 0 && static_cast<std::size_t>(length) < sizeof path;
    };
    if (directory[0] == '\0') return false;
    if (!fits(std::snprintf(path, sizeof path, "%s/data", directory)) || platform::isDirectory(path))
        return false;
    const char* parent = std::strrchr(directory, '/');
    if (!parent) return false;
    const int parentLength = static_cast<int>(parent - directory);
    if (!fits(std::snprintf(path, sizeof path, "%.*s/share/games/vumo", parentLength, directory)) ||
        !platform::isDirectory(path))
        return false;
    std::memcpy(directory, path, sizeof path);
    return true;
}
} // namespace

void KMiscTools::executableDirectory(char* out, std::size_t size) {
    // Read whole, so that the directory is found in the real path, never in one cut short inside it.
    char executable[platform::kLongestPath];
    if (size > 0) out[0] = '\0';
    if (!platform::executablePath(executable, sizeof executable)) return;
    // kept: index 0 is never examined: a path with no separator after its first character stays whole.
    for (std::size_t i = std::strlen(executable); i >= 1; --i) {
        if (executable[i] == '/') {
            executable[i] = '\0';
            break;
        }
    }
    if (std::strlen(executable) < size) std::strcpy(out, executable);
}

void KMiscTools::initMiscTools() {
    // A directory that does not fit stays unknown rather than cut, which would name another one.
    executableDirectory(currentFilePath, sizeof currentFilePath);
    installed = findInstalledDataWhenNoneBeside(currentFilePath);
    initMillisecond();
}

bool KMiscTools::isInstalled() {
    return installed;
}

EDataFolder KMiscTools::dataFolder() {
    const char* folder = makeFilePath("data");
    if (folder[0] == '\0') return EDataFolder::unnamed;
    if (!platform::isDirectory(folder)) return EDataFolder::missing;
    return platform::mayEnterDirectory(folder) ? EDataFolder::found : EDataFolder::closed;
}

bool KMiscTools::isFolder(const char* path) {
    return platform::isDirectory(path);
}

char* KMiscTools::makeFilePath(const char* filename) {
    std::memset(builtPath, 0, sizeof builtPath);
    if (currentFilePath[0] == '\0') initMiscTools();
    // Without the directory, or with a path too long for the buffer, the result is empty: that opens
    // nothing, where a path from the root or one cut short would name some other file.
    if (currentFilePath[0] == '\0') return builtPath;
    if (filename[0] == '\\' || filename[0] == ':' || filename[0] == '/') ++filename;
    const int length = std::snprintf(builtPath, sizeof builtPath, "%s/%s", currentFilePath, filename);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof builtPath) {
        std::memset(builtPath, 0, sizeof builtPath);
        return builtPath;
    }
    for (char* c = builtPath; *c; ++c) {
        if (*c == '\\') *c = '/';
    }
    return builtPath;
}

void KMiscTools::messageBox(const char* title, const char* text) {
    platform::messageBox(title, text);
}

void KMiscTools::makeValidUtf8(const char* text, char* out, std::size_t size) {
    platform::makeValidUtf8(text, out, size);
}

void KMiscTools::initMillisecond() {
    _unitsPerSecond = platform::counterFrequency();
    _HighFreq = _unitsPerSecond != 0;
}

uint32_t KMiscTools::countToMilliseconds(int64_t count, int64_t unitsPerSecond) {
    return static_cast<uint32_t>(count * 1000 / unitsPerSecond);
}

uint32_t KMiscTools::getMilliseconds() {
    if (_HighFreq) return countToMilliseconds(platform::counterNow(), _unitsPerSecond);
    return platform::millisecondTimer();
}

// kept: a second name for the same clock; each game the player starts seeds its random numbers
// through this one.
uint32_t KMiscTools::getTheTicks() {
    return getMilliseconds();
}

// kept: `maximised` goes unread, since the desktop decides how to show what it opens; and a failure
// to open is silent, as a press on a link is no place for a box.
void KMiscTools::launchURL(const char* url, bool) {
    // Only a web address: the opener takes a "-" in front for an option of its own, and other schemes
    // can start any program the desktop holds for them.
    if (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0) return;
    // Not awaited: a link's press has no use for the verdict, and the frame goes on at once.
    platform::openWithDesktop(url, 0);
}

// kept: `maximised` goes unread and a failure to open is silent, as for launchURL: the caller hears of
// it and decides.
bool KMiscTools::launchFile(const char* url, bool) {
    // A document is named from the root, as every data path is, which no option can begin with.
    if (url[0] != '/') return false;
    // Long enough for an opener that fails to say so, even on a busy machine, and short enough for
    // a frame held meanwhile: one that runs the viewer itself, as xdg-open does without a desktop's
    // own service, returns only when the viewer ends, and by then it has shown the page.
    return platform::openWithDesktop(url, 2000);
}
