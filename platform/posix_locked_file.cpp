// SPDX-License-Identifier: MIT
// Files replaced whole under a lock, on POSIX, only in the player's own place (own_place.h).
// Depends on: openat, flock, fsync, renameat, fchown, sigaction. Limits: the lock is advisory and
// binds only programs that take it, and a file system without flock saves unguarded; a directory the
// user may not read cannot be opened to be synced, so nothing is saved there.
#include "platform/files.h"

#include "platform/own_place.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Another copy's save holds the lock for one small write and two syncs.
constexpr long kLockWaitMilliseconds = 5000;
constexpr useconds_t kLockPollMicroseconds = 10000;

// A replacement is named "<name>.XXXXXX.tmp": the file's own name, six characters of this alphabet,
// and a mark that tells a player what it is.
constexpr std::size_t kUniqueCharacters = 6;
constexpr char kUniqueAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr char kReplacementMark[] = ".tmp";
constexpr int kNameAttempts = 16;

long monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A write past the file-size limit then fails with EFBIG instead of ending the program mid-save.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &_previous);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &_previous, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction _previous {};
};

bool isReplacementName(const char* entry, const char* name) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(entry, name, length) != 0 || entry[length] != '.') return false;
    const char* unique = entry + length + 1;
    for (std::size_t i = 0; i < kUniqueCharacters; ++i) {
        if (unique[i] == '\0' || !std::strchr(kUniqueAlphabet, unique[i])) return false;
    }
    return std::strcmp(unique + kUniqueCharacters, kReplacementMark) == 0;
}

// Creates the replacement file for `name`, new and exclusive, open for writing: a name already taken,
// by a stale replacement or by a planted link, is never opened. -1 when none can be made.
int createReplacement(int directory, const char* name, char (&replacement)[NAME_MAX + 1]) {
    // The names need to be unlikely to meet, not secret: O_EXCL makes a taken one harmless, and whoever
    // could fill the directory with guesses could as well plant the file itself.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t state = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 32);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char unique[kUniqueCharacters + 1] = {};
        for (std::size_t i = 0; i < kUniqueCharacters; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            unique[i] = kUniqueAlphabet[(state >> 33) % (sizeof kUniqueAlphabet - 1)];
        }
        const int length =
            std::snprintf(replacement, sizeof replacement, "%s.%s%s", name, unique, kReplacementMark);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof replacement) return -1;
        const int fd =
            openat(directory, replacement, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeWhole(int fd, const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(fd, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The same file written again, so that every name it has sees the new content. A content as small as
// a record fits in the file's first block and is written whole or not at all.
bool overwriteInPlace(int fd, const void* bytes, std::size_t size) {
    rlimit limit{};
    // The kernel cuts a write at the file-size limit even where it only overwrites: that would tear it.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur < size) return false;
    return pwrite(fd, bytes, size, 0) == static_cast<ssize_t>(size) &&
           ftruncate(fd, static_cast<off_t>(size)) == 0 && fsync(fd) == 0;
}

// Writes a new file beside `name`'s and renames it over the old one once it is whole on disk. The new
// file takes the old one's owner and group, then its mode (a change of owner clears set-id bits); a
// file whose owner this user cannot give is written where it is instead.
bool replaceByRename(int directory, const char* name, int file, const struct stat& old, const void* bytes,
                     std::size_t size) {
    char replacement[NAME_MAX + 1];
    const int fd = createReplacement(directory, name, replacement);
    if (fd < 0) return false;
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        close(fd);
        unlinkat(directory, replacement, 0);
        return overwriteInPlace(file, bytes, size);
    }
    const bool whole = writeWhole(fd, bytes, size) && fchmod(fd, old.st_mode & 07777) == 0 && fsync(fd) == 0;
    if (close(fd) != 0 || !whole || renameat(directory, replacement, directory, name) != 0) {
        unlinkat(directory, replacement, 0);
        return false;
    }
    // The new name is on disk only once the directory is. Nothing can be undone past the rename: a
    // failed sync leaves the new content in place, as good as the file system can keep it.
    fsync(directory);
    return true;
}

enum class Hold { kHeld, kRenamedOver, kBusy };

// Takes the exclusive lock on `fd`, then checks that `name` still leads to it: another copy may have
// renamed its replacement over the file while this one waited.
Hold holdLock(int fd, int directory, const char* name, long deadline) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) break; // no locks on this file system
        if (monotonicMilliseconds() >= deadline) return Hold::kBusy;
        usleep(kLockPollMicroseconds);
    }
    struct stat locked {};
    struct stat named {};
    const bool same = fstat(fd, &locked) == 0 && fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                      locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
    return same ? Hold::kHeld : Hold::kRenamedOver;
}

// The regular file `name`, opened with `access` and locked; created empty when missing if `created`
// is given, which then tells whether it was. Anything but a regular file is never opened, since opening
// a FIFO or a device may block or act on it. -1 on failure or once `deadline` has passed.
int openLocked(int directory, const char* name, int access, bool* created, long deadline) {
    for (;;) {
        bool made = false;
        int fd = -1;
        struct stat named {};
        if (fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISREG(named.st_mode)) return -1;
            fd = openat(directory, name, access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        } else if (errno == ENOENT && created) {
            fd = openat(directory, name, access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            made = fd >= 0;
        } else {
            return -1;
        }
        // EEXIST: another copy made the file in the meantime.
        if (fd < 0 && errno != EEXIST) return -1;
        if (fd >= 0) {
            struct stat opened {};
            const Hold hold = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
                                  ? holdLock(fd, directory, name, deadline)
                                  : Hold::kBusy;
            if (hold == Hold::kHeld) {
                if (created) *created = made;
                return fd;
            }
            close(fd);
            if (hold == Hold::kBusy) return -1;
        }
        if (monotonicMilliseconds() >= deadline) return -1;
    }
}

} // namespace

LockedFile::~LockedFile() {
    release();
}

void LockedFile::release() {
    // Closing the file lets go of its lock.
    if (_file >= 0) close(_file);
    if (_directory >= 0) close(_directory);
    _file = -1;
    _directory = -1;
    _created = false;
}

bool LockedFile::lock(const char* path) {
    release();
    bool present = false;
    if (findOwnPlace(path, Trust::kWrite, &_directory, _name, &present)) {
        _file =
            openLocked(_directory, _name, O_RDWR, &_created, monotonicMilliseconds() + kLockWaitMilliseconds);
    }
    if (_file >= 0) return true;
    release();
    return false;
}

std::size_t LockedFile::read(void* bytes, std::size_t size) const {
    std::size_t done = 0;
    while (_file >= 0 && done < size) {
        const ssize_t got =
            pread(_file, static_cast<char*>(bytes) + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool LockedFile::replace(const void* bytes, std::size_t size) {
    const FileSizeSignalIgnored fileSizeSignalIgnored;
    struct stat old {};
    bool replaced = false;
    if (_file >= 0 && fstat(_file, &old) == 0) {
        replaced = old.st_nlink > 1 ? overwriteInPlace(_file, bytes, size)
                                    : replaceByRename(_directory, _name, _file, old, bytes, size);
    }
    // A file made only to be locked goes again, as if the save had never begun.
    if (!replaced && _created) unlinkat(_directory, _name, 0);
    release();
    return replaced;
}

void removeStaleReplacements(const char* path) {
    int directory = -1;
    char name[NAME_MAX + 1];
    bool present = false;
    if (!findOwnPlace(path, Trust::kWrite, &directory, name, &present)) return;
    // Without waiting: a lock held means a replacement under way, and whatever is stale stays so for
    // the next start to remove.
    const int file = present ? openLocked(directory, name, O_RDONLY, nullptr, monotonicMilliseconds()) : -1;
    const int listed = file >= 0 ? dup(directory) : -1;
    if (DIR* entries = listed >= 0 ? fdopendir(listed) : nullptr) {
        while (const dirent* entry = readdir(entries)) {
            struct stat left {};
            // Only what a save of ours could have left: no link (never followed), nothing of another's.
            if (isReplacementName(entry->d_name, name) &&
                fstatat(directory, entry->d_name, &left, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(left.st_mode) &&
                left.st_uid == geteuid()) {
                unlinkat(directory, entry->d_name, 0);
            }
        }
        closedir(entries);
    } else if (listed >= 0) {
        close(listed);
    }
    if (file >= 0) close(file);
    close(directory);
}

bool removePlayersFile(const char* path) {
    // A link at the name is left alone, and so is what it leads to.
    struct stat named {};
    if (lstat(path, &named) != 0 || !S_ISREG(named.st_mode)) return false;
    int directory = -1;
    char name[NAME_MAX + 1];
    bool present = false;
    if (!findOwnPlace(path, Trust::kWrite, &directory, name, &present)) return false;
    struct stat file {};
    const bool removed = present && fstatat(directory, name, &file, AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISREG(file.st_mode) && file.st_uid == geteuid() &&
                         unlinkat(directory, name, 0) == 0;
    close(directory);
    return removed;
}

} // namespace platform
