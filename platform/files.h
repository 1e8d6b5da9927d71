// Files of the player's and the game's, opened the way a game that must never hang needs: only
// regular files are read, and opening never blocks on a FIFO or a device.
#pragma once

#include <cstdio>

namespace platform {

// Opens `path` for reading in binary mode when it names a regular file (links followed). A FIFO, a
// device, a directory or a missing file gives nullptr; nothing is ever opened that could block a read.
std::FILE* openRegularFile(const char* path);

} // namespace platform
