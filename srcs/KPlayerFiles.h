// SPDX-License-Identifier: MIT
// Where the player's own files live. A file in the player's data directory, $XDG_DATA_HOME/vumo (by
// default ~/.local/share/vumo), is the player's wherever else one lies: it is read at start and saved
// there. Without one, the file is read from the game's directory, and saved beside the program, where
// players have always had it, while the program's directory is the game's own and takes the save;
// otherwise, and always for an installed game, in the player's data directory, made when first saved.
// The game's own files of the player (settings, scores) are only ever in the player's directories.
// A file of the player's is read and saved only in a place of the player's own (platform/files.h): a
// file there that is anyone else's, or behind anyone else's link, counts as not there.
#pragma once

#include <cstddef>

class KPlayerFiles {
public:
    // The path to read the player's file `name` from; empty when it does not fit in 259 characters.
    // One buffer shared with savePath, overwritten by the next call.
    static const char* readPath(const char* name);
    // The `place`th path to save `name` at (0, then 1), best first, each to be tried until one takes
    // the save; nullptr past the last. The player's data directory is made when its turn comes.
    static const char* savePath(const char* name, int place);
    // The player's data directory for the game; empty when it cannot be named.
    static const char* userDirectory();
    // The path of `name` in the game's folder of the player's data directory (the scores) or
    // configuration directory, $XDG_CONFIG_HOME/vumo (by default ~/.config/vumo; the settings), the
    // folder made when missing and what saves cut short left there removed; empty when it cannot be
    // named or made, or is no place of the player's own. The same shared buffer.
    static const char* dataFilePath(const char* name);
    static const char* configFilePath(const char* name);
    // The same in the folder "replays" of the game's folder of the player's data directory (the best
    // games' recordings).
    static const char* replayFilePath(const char* name);
    // The player's real name, else the login name; false (and `name` empty) when neither is known.
    static bool getPlayerName(char* name, std::size_t size);
};
