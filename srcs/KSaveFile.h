// SPDX-License-Identifier: MIT
// A small file a game keeps between runs beside its data (a best score, settings): read at start and
// saved whole at exit. Only a regular file is ever read, so a FIFO or a device cannot hang the game,
// and only from a place of the player's own (platform/files.h): no one else's file is read as the
// player's, and no one else's link leads a save into another file. A save locks the file against the
// other running copies of the game, reads what they may have saved meanwhile so that the caller can
// fold it in, and then replaces the file so that a crash, a full disk or a file-size limit leaves the
// old content or the new, never a mix. A thin face over the platform's locked files, so that the game
// never reaches past the engine.
#pragma once

#include <cstddef>
#include <memory>

namespace platform {
class LockedFile;
}

class KSaveFile {
public:
    KSaveFile();
    ~KSaveFile();

    // Reads up to `size` bytes of the file at `path` into `bytes` and returns how many; 0 when it is
    // missing, not a regular file or not in the player's own place (root's counts: an installed game's
    // first record is root's). First removes what saves cut short by a crash left beside it.
    static std::size_t load(const char* path, void* bytes, std::size_t size);

    // Removes the player's own regular file at `path`, in the player's own place, never through a link;
    // false when nothing was removed.
    static bool remove(const char* path);

    // Starts a save: false, with nothing changed, when `path` is not a regular file, is not in a place
    // of the running user's own, the user may not write it, or another copy keeps it locked for
    // seconds. The lock lasts until replace() or the object's end.
    bool lock(const char* path);
    // Up to `size` bytes of what the file holds now, under the lock; the count read.
    std::size_t read(void* bytes, std::size_t size) const;
    // Ends the save with the whole new content, in the old file's mode; false when the old one stays.
    bool replace(const void* bytes, std::size_t size);

private:
    // Made by the first lock(), so that the game's headers need not know the platform's.
    std::unique_ptr<platform::LockedFile> _file;
};
