// SPDX-License-Identifier: MIT
// Where a file of the player's may be read or written: in a folder that the player owns and no one
// else may write, reached from the file's name only through links that are the player's own and end at
// the player's own regular file. Shared by the player's files' reading (posix_files.cpp) and their
// locked replacement (posix_locked_file.cpp); every look is through the opened folder, so no check
// races the use that follows it.
#pragma once

#include <climits>

namespace platform {

// Whom a place must belong to: the running user alone, for a write; for a read, root as well, since
// an installed game's own files are root's and root could plant anything anywhere anyway.
enum class Trust { kWrite, kRead };

// The folder that `path`'s file lies in, opened for the ...at calls (`*directory`, the caller's to
// close), and the file's name in it, once the links at the name are followed. True with `*present`
// false when nothing is named there yet, so the caller may make the file. False, nothing left open,
// when that folder, a link on the way or a link's target is not the player's, when a link leads to
// nothing, or when the name holds anything but a regular file.
bool findOwnPlace(const char* path, Trust trust, int* directory, char (&name)[NAME_MAX + 1], bool* present);

// Whether `owner` is one that `trust` takes as the player.
bool isTrusted(unsigned owner, Trust trust);

} // namespace platform
