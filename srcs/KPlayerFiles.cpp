// SPDX-License-Identifier: MIT
#include "srcs/KPlayerFiles.h"

#include "platform/files.h"
#include "platform/player.h"
#include "srcs/KMiscTools.h"

#include <cstddef>
#include <cstdio>

namespace {

char userDirectoryPath[260];
char builtPath[260];

// `directory`/`name` in builtPath; empty when it does not fit, since a path cut short names another file.
const char* pathIn(const char* directory, const char* name) {
    const int length = std::snprintf(builtPath, sizeof builtPath, "%s/%s", directory, name);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof builtPath) builtPath[0] = '\0';
    return builtPath;
}

const char* inGameDirectory(const char* name) {
    std::snprintf(builtPath, sizeof builtPath, "%s", KMiscTools::makeFilePath(name));
    return builtPath;
}

// Whether the player's data directory holds a file `name` of the player's own; one of anyone else's,
// or one behind a link of anyone else's, is no file of the player's.
bool inUserDirectory(const char* name) {
    return KPlayerFiles::userDirectory()[0] != '\0' &&
           platform::playersFile(pathIn(KPlayerFiles::userDirectory(), name)) ==
               platform::PlayersFile::kTheirs;
}

// `name` in `folder` (the game's folder, or one of its own inside it) of `directory`, the folders made
// when missing, and what saves of it cut short left there removed; empty when it cannot be, or when
// that place is not the player's own, so that the file is neither read nor written there.
const char* inGameFolder(const char* directory, const char* folderName, const char* name) {
    char folder[260];
    const int length = std::snprintf(folder, sizeof folder, "%s/%s", directory, folderName);
    if (directory[0] == '\0' || length < 0 || static_cast<std::size_t>(length) >= sizeof folder ||
        !platform::makeDirectories(folder) ||
        platform::playersFile(pathIn(folder, name)) == platform::PlayersFile::kNotTheirs) {
        builtPath[0] = '\0';
        return builtPath;
    }
    platform::removeStaleReplacements(builtPath);
    return builtPath;
}

} // namespace

const char* KPlayerFiles::dataFilePath(const char* name) {
    char data[260];
    platform::userDataDirectory(data, sizeof data);
    return inGameFolder(data, "vumo", name);
}

const char* KPlayerFiles::replayFilePath(const char* name) {
    char data[260];
    platform::userDataDirectory(data, sizeof data);
    return inGameFolder(data, "vumo/replays", name);
}

const char* KPlayerFiles::configFilePath(const char* name) {
    char config[260];
    platform::userConfigDirectory(config, sizeof config);
    return inGameFolder(config, "vumo", name);
}

bool KPlayerFiles::getPlayerName(char* name, std::size_t size) {
    return platform::playerName(name, size);
}

const char* KPlayerFiles::userDirectory() {
    char data[260];
    const bool known = platform::userDataDirectory(data, sizeof data);
    const int length = std::snprintf(userDirectoryPath, sizeof userDirectoryPath, "%s/vumo", data);
    if (!known || length < 0 || static_cast<std::size_t>(length) >= sizeof userDirectoryPath)
        userDirectoryPath[0] = '\0';
    return userDirectoryPath;
}

const char* KPlayerFiles::readPath(const char* name) {
    if (inUserDirectory(name)) return pathIn(userDirectory(), name);
    return inGameDirectory(name);
}

const char* KPlayerFiles::savePath(const char* name, int place) {
    const bool besideTheProgram = !KMiscTools::isInstalled() && !inUserDirectory(name);
    if (besideTheProgram && place == 0) return inGameDirectory(name);
    if (place != (besideTheProgram ? 1 : 0) || userDirectory()[0] == '\0') return nullptr;
    platform::makeDirectories(userDirectory());
    return pathIn(userDirectory(), name);
}
