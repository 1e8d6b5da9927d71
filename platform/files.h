// Files of the player's and the game's, opened the way a game that must never hang needs: only
// regular files are read, and opening never blocks on a FIFO or a device. A file the game keeps
// between runs is replaced whole under a lock that every running copy takes.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>

namespace platform {

// Opens `path` for reading in binary mode when it names a regular file (links followed). A FIFO, a
// device, a directory or a missing file gives nullptr; nothing is ever opened that could block a read.
std::FILE* openRegularFile(const char* path);

// Whether `path` names a directory (links followed).
bool isDirectory(const char* path);
// Whether the user may open what lies in the directory `path` names: it may search it.
bool mayEnterDirectory(const char* path);
// Whether anything at all is named `path`: a file of any kind, or a link even to nothing.
bool exists(const char* path);
// Makes the directory `path` and every missing one above it, each new one the user's alone (0700).
// True when `path` is a directory at the end.
bool makeDirectories(const char* path);

// The directory the desktop keeps the user's data in: $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share. False, leaving `out` empty, when neither is known or the path does not fit.
bool userDataDirectory(char* out, std::size_t size);
// The one it keeps the user's settings in: $XDG_CONFIG_HOME, else $HOME/.config, the same way.
bool userConfigDirectory(char* out, std::size_t size);

// A regular file held for replacing under an exclusive advisory lock, from lock() until replace()
// or the object's end. Links are followed: the file replaced is the one a link leads to, and the link
// stays. The replacement is a new file beside the old one, renamed over it once it is whole on disk,
// so that a crash, a full disk or a file-size limit leaves the old content or the new, never a mix.
// A file with other names (hard links), or one whose owner or group the new file could not take, is
// rewritten where it is instead, which keeps every name and the owner.
class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Takes the lock, waiting a few seconds at most for another holder, and creates the file, empty,
    // when it is missing. False, with nothing changed, when `path` is not a regular file (a FIFO, a
    // device, a directory, a link to nothing), the user may not write it, or the lock stays taken.
    bool lock(const char* path);
    // Up to `size` bytes of what the file holds now; the count read.
    std::size_t read(void* bytes, std::size_t size) const;
    // Replaces the whole content with `size` bytes, keeping the old file's mode, and lets go of the
    // lock. False when the new content could not be made whole on disk; the old content then stays,
    // and a file that lock() created is removed again.
    bool replace(const void* bytes, std::size_t size);

private:
    void release();

    int _file = -1;
    int _directory = -1;
    bool _created = false;
    char _name[NAME_MAX + 1] = {};
};

// Removes what replacements of `path`'s file cut short by a crash left beside it. Temporary files of
// other names are never touched, links among them are removed without being followed, and nothing is
// removed while another copy holds the file's lock (its replacement may be under way).
void removeStaleReplacements(const char* path);

} // namespace platform
