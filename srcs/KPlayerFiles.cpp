#include "srcs/KPlayerFiles.h"

#include "platform/files.h"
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

bool inUserDirectory(const char* name) {
    return KPlayerFiles::userDirectory()[0] != '\0' &&
           platform::exists(pathIn(KPlayerFiles::userDirectory(), name));
}

} // namespace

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
