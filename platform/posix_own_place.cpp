// SPDX-License-Identifier: MIT
// The player's own places on POSIX: the rule of OpenSSH's StrictModes and the kernel's protected
// symlinks for the player's files. Depends on: openat, fstat, fstatat, readlinkat, geteuid. Limits:
// only owners and mode bits are read, not access control lists; the folders above the file's own are
// not looked at, so a path through a folder others may write can lead elsewhere, but only into a
// folder of the player's own.
#include "platform/own_place.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Links followed from a name at most, as the kernel's own bound on a path.
constexpr int kMostLinks = 8;

// A folder whose names only the player can change: the player's, and writable by neither its group
// nor anyone else. A sticky bit does not make it so: others may still add names to it.
bool isOwnFolder(int directory, Trust trust) {
    struct stat folder {};
    return fstat(directory, &folder) == 0 && S_ISDIR(folder.st_mode) && isTrusted(folder.st_uid, trust) &&
           (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens the folder of `path` (relative to `from` unless absolute) when it is the player's own, and
// gives the name in it. A folder named by a link is opened through the link when the link is the
// player's (a folder kept among dotfiles); the folder reached must pass all the same.
int openOwnFolder(int from, const char* path, Trust trust, char (&name)[NAME_MAX + 1]) {
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    char folder[PATH_MAX];
    const std::size_t length = slash ? static_cast<std::size_t>(slash - path) : 0;
    if (base[0] == '\0' || std::strlen(base) > NAME_MAX || length >= sizeof folder) return -1;
    std::strcpy(name, base);
    if (!slash) {
        std::strcpy(folder, ".");
    } else if (length == 0) {
        std::strcpy(folder, "/");
    } else {
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }
    int fd = openat(from, folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat link {};
    if (fd < 0 && (errno == ENOTDIR || errno == ELOOP) &&
        fstatat(from, folder, &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode) &&
        isTrusted(link.st_uid, trust)) {
        fd = openat(from, folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd >= 0 && !isOwnFolder(fd, trust)) {
        close(fd);
        fd = -1;
    }
    return fd;
}

} // namespace

bool isTrusted(unsigned owner, Trust trust) {
    return owner == geteuid() || (trust == Trust::kRead && owner == 0);
}

bool findOwnPlace(const char* path, Trust trust, int* directory, char (&name)[NAME_MAX + 1], bool* present) {
    int folder = openOwnFolder(AT_FDCWD, path, trust, name);
    for (int links = 0; folder >= 0; ++links) {
        struct stat named {};
        if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
            // A free name may take a new file; one that a link names never does.
            if (errno != ENOENT || links > 0) break;
            *present = false;
            *directory = folder;
            return true;
        }
        // The file at the name itself is kept whoever owns it (the folder says who could put it
        // there); one a link leads to must be the player's.
        if (S_ISREG(named.st_mode) && (links == 0 || isTrusted(named.st_uid, trust))) {
            *present = true;
            *directory = folder;
            return true;
        }
        if (!S_ISLNK(named.st_mode) || !isTrusted(named.st_uid, trust) || links == kMostLinks) break;
        char target[PATH_MAX];
        const ssize_t length = readlinkat(folder, name, target, sizeof target - 1);
        if (length <= 0) break;
        target[length] = '\0';
        const int next = openOwnFolder(folder, target, trust, name);
        close(folder);
        folder = next;
    }
    if (folder >= 0) close(folder);
    return false;
}

} // namespace platform
