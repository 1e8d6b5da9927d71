// SPDX-License-Identifier: MIT
// Regular files, directories and the user's data directory on POSIX. Depends on: open, openat, stat,
// fstat, fcntl, mkdir, access, getpwuid_r, the environment. Limits: a file replaced between the check and the
// read is read as it is then; the check is on the descriptor itself, so it cannot be a FIFO.
#include "platform/files.h"

#include "platform/own_place.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The opened descriptor as a stream, when it is a regular file of a size a game's file can have;
// closed otherwise. The look is at the descriptor itself: the name may have been swapped for something
// else since the caller looked at it.
std::FILE* streamOfRegularFile(int fd) {
    if (fd < 0) return nullptr;
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > kLargestFileBytes) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

} // namespace

std::FILE* openRegularFile(const char* path) {
    struct stat named {};
    // Checked before opening, since opening a FIFO for reading waits for a writer.
    if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) return nullptr;
    return streamOfRegularFile(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

std::FILE* openPlayersFile(const char* path) {
    int directory = -1;
    char name[NAME_MAX + 1];
    bool present = false;
    if (!findOwnPlace(path, Trust::kRead, &directory, name, &present)) return nullptr;
    const int fd =
        present ? openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    close(directory);
    return streamOfRegularFile(fd);
}

PlayersFile playersFile(const char* path) {
    int directory = -1;
    char name[NAME_MAX + 1];
    bool present = false;
    if (!findOwnPlace(path, Trust::kRead, &directory, name, &present)) return PlayersFile::kNotTheirs;
    close(directory);
    return present ? PlayersFile::kTheirs : PlayersFile::kNone;
}

bool isDirectory(const char* path) {
    struct stat named {};
    return stat(path, &named) == 0 && S_ISDIR(named.st_mode);
}

bool mayEnterDirectory(const char* path) {
    return isDirectory(path) && access(path, X_OK) == 0;
}

bool makeDirectories(const char* path) {
    char partial[PATH_MAX];
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof partial) return false;
    std::memcpy(partial, path, length + 1);
    // Each directory from the top down; one already there, or made meanwhile by another copy, is fine.
    for (char* slash = std::strchr(partial + 1, '/'); slash; slash = std::strchr(slash + 1, '/')) {
        *slash = '\0';
        if (mkdir(partial, 0700) != 0 && errno != EEXIST) return false;
        *slash = '/';
    }
    if (mkdir(partial, 0700) != 0 && errno != EEXIST) return false;
    return isDirectory(path);
}

namespace {

// The account's home from the password database, into `out`; empty when it has none.
const char* accountHome(char (&out)[PATH_MAX]) {
    out[0] = '\0';
    passwd entry{};
    passwd* found = nullptr;
    char strings[4096];
    if (getpwuid_r(getuid(), &entry, strings, sizeof strings, &found) == 0 && found && found->pw_dir &&
        std::strlen(found->pw_dir) < sizeof out) {
        std::strcpy(out, found->pw_dir);
    }
    return out;
}

// $`variable` when it is an absolute path, else $HOME/`underHome`, into `out`. Without HOME, the home
// is the account's, as GLib and the shells find it.
bool userDirectory(const char* variable, const char* underHome, char* out, std::size_t size) {
    if (size == 0) return false;
    out[0] = '\0';
    // A relative XDG variable is to be ignored, as the desktop's own programs do.
    const char* set = std::getenv(variable);
    const char* home = std::getenv("HOME");
    char account[PATH_MAX];
    if (!home || home[0] == '\0') home = accountHome(account);
    int length = -1;
    if (set && set[0] == '/') {
        length = std::snprintf(out, size, "%s", set);
    } else if (home && home[0] == '/') {
        length = std::snprintf(out, size, "%s/%s", home, underHome);
    }
    if (length < 0 || static_cast<std::size_t>(length) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

} // namespace

bool userDataDirectory(char* out, std::size_t size) {
    return userDirectory("XDG_DATA_HOME", ".local/share", out, size);
}

bool userConfigDirectory(char* out, std::size_t size) {
    return userDirectory("XDG_CONFIG_HOME", ".config", out, size);
}

} // namespace platform
