// SPDX-License-Identifier: MIT
// Files of the player's and the game's, opened the way a game that must never hang needs: only
// regular files are read, and opening never blocks on a FIFO or a device. A file the game keeps
// between runs is replaced whole under a lock that every running copy takes. The player's files trust
// no one else: they are read and written only in a folder the player owns and no one else may write,
// and a link at a file's name is followed only when it and the file it names are the player's.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>

namespace platform {

// Larger than any file the game ships could be (its largest, the tune, is about 1.2 MB): a file beyond
// it is damaged, and reading it would only cost memory.
constexpr long kLargestFileBytes = 64L * 1024 * 1024;

// Opens `path` for reading in binary mode when it names a regular file (links followed) of at most
// kLargestFileBytes. A FIFO, a device, a directory, a larger file or a missing one gives nullptr;
// nothing is ever opened that could block a read.
std::FILE* openRegularFile(const char* path);

// The same for a file of the player's, read only from the player's own place: its folder the player's
// or root's and writable by no one else, every link at its name and the file a link names the
// player's or root's. Any other gives nullptr, as a missing file does.
std::FILE* openPlayersFile(const char* path);
// What `path` is for the player: nothing yet, in a folder of theirs; their file, as openPlayersFile
// reads it; or a place not theirs (which holds a file of someone else's, or anything but a file).
enum class PlayersFile { kNone, kTheirs, kNotTheirs };
PlayersFile playersFile(const char* path);

// Whether `path` names a directory (links followed).
bool isDirectory(const char* path);
// Whether the user may open what lies in the directory `path` names: it may search it.
bool mayEnterDirectory(const char* path);
// Makes the directory `path` and every missing one above it, each new one the user's alone (0700).
// True when `path` is a directory at the end.
bool makeDirectories(const char* path);

// The directory the desktop keeps the user's data in: $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share, the home being the account's (the password database) when HOME is unset.
// False, leaving `out` empty, when neither is known or the path does not fit.
bool userDataDirectory(char* out, std::size_t size);
// The one it keeps the user's settings in: $XDG_CONFIG_HOME, else $HOME/.config, the same way.
bool userConfigDirectory(char* out, std::size_t size);

// A regular file held for replacing under an exclusive advisory lock, from lock() until replace()
// or the object's end. Only in the player's own place: a folder the running user owns and no one
// else may write (a sticky one is no such folder); a link at the name is followed only when the link
// and the regular file it leads to are the running user's, and the file replaced is then the one the
// link leads to, the link staying. The replacement is a new file beside the old one, renamed over it
// once it is whole on disk, so that a crash, a full disk or a file-size limit leaves the old content
// or the new, never a mix. A file with other names (hard links), or one whose owner or group the new
// file could not take, is rewritten where it is instead, which keeps every name and the owner.
class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Takes the lock, waiting a few seconds at most for another holder, and creates the file, empty,
    // when it is missing. False, with nothing changed, when `path` is not a regular file (a FIFO, a
    // device, a directory, a link to nothing), is not in the player's own place, the user may not
    // write it, or the lock stays taken.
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

// Removes what replacements of `path`'s file cut short by a crash left beside it, under the file's
// lock: nothing while another copy holds it (its replacement may be under way), nothing outside the
// player's own place, and only the running user's own regular files of the replacements' names.
void removeStaleReplacements(const char* path);

// Removes the running user's own regular file at `path` in the player's own place; a link at the name
// is no such file. False when nothing was removed.
bool removePlayersFile(const char* path);

} // namespace platform
