// Regular files, directories and the user's data directory on POSIX. Depends on: open, stat, fstat,
// fcntl, mkdir, access, the environment. Limits: a file replaced between the check and the read is read as it
// is then; the check is on the descriptor itself, so it cannot be a FIFO.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::FILE* openRegularFile(const char* path) {
    struct stat named {};
    // Checked before opening, since opening a FIFO for reading waits for a writer.
    if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) return nullptr;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat opened {};
    // The name may have been swapped for something else between the two looks.
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

bool isDirectory(const char* path) {
    struct stat named {};
    return stat(path, &named) == 0 && S_ISDIR(named.st_mode);
}

bool mayEnterDirectory(const char* path) {
    return isDirectory(path) && access(path, X_OK) == 0;
}

bool exists(const char* path) {
    struct stat named {};
    return lstat(path, &named) == 0;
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

// $`variable` when it is an absolute path, else $HOME/`underHome`, into `out`.
bool userDirectory(const char* variable, const char* underHome, char* out, std::size_t size) {
    if (size == 0) return false;
    out[0] = '\0';
    // A relative XDG variable is to be ignored, as the desktop's own programs do.
    const char* set = std::getenv(variable);
    const char* home = std::getenv("HOME");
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
