// SPDX-License-Identifier: MIT
// Class-level services every part of the engine leans on: paths of the game's data files, the
// millisecond clock, message boxes, text mended to UTF-8 and handing addresses or documents to the
// desktop.
#pragma once

#include "srcs/KLog.h"

#include <cstddef>
#include <cstdint>

enum class EDataFolder { found, missing, closed, unnamed };

class KMiscTools {
public:
    static void initMiscTools();
    // Full path of a data file in the game's directory, in one buffer shared by every caller: the next
    // call overwrites it. Empty when the executable's directory is unknown or the path does not fit.
    static char* makeFilePath(const char* filename);
    // True when the game's directory is an installed game's data directory, not the program's own.
    static bool isInstalled();
    // Where the folder "data" of the game's directory stands, where every picture, sound and the tune
    // lie: there (a folder or a link to one), missing, there but closed to the player, or not to be
    // named, the game's directory being unknown or too long for the engine's paths.
    static EDataFolder dataFolder();
    // Whether `path` names a folder (links followed).
    static bool isFolder(const char* path);
    // The executable's directory, whole however long, into `out`; empty when it cannot be had or does
    // not fit in `size` characters.
    static void executableDirectory(char* out, std::size_t size);
    static void messageBox(const char* title, const char* text);
    // Copies `text` into `out` of `size` bytes (at least 1) as UTF-8, each byte that begins no
    // well-formed character turned into U+FFFD, cut at a whole character: what GTK shows without a
    // warning and a file keeps as it was.
    static void makeValidUtf8(const char* text, char* out, std::size_t size);
    static void initMillisecond();
    // Compare readings only by unsigned subtraction: the value wraps at 2^32.
    static uint32_t getMilliseconds();
    static uint32_t getTheTicks();
    // Hands a web address (http or https) to the desktop; anything else is ignored.
    static void launchURL(const char* url, bool maximised);
    // Hands a document, named by its full path, to the desktop; anything else is ignored. False when
    // no program took it: none could be started, or the one started failed (its verdict awaited
    // about two seconds at most).
    static bool launchFile(const char* url, bool maximised);

    // Low 32 bits of a counter reading in milliseconds.
    static uint32_t countToMilliseconds(int64_t count, int64_t unitsPerSecond);

    // The game's directory: the executable's, or an installed game's data directory when the
    // executable has no data beside it; empty when it cannot be had or does not fit.
    static char currentFilePath[260];
    // kept: the engine's log holder, in the mode that opens no file; the game keeps no log.
    static KLog _kLog;

private:
    static int64_t _unitsPerSecond;
    static int _HighFreq;
};
