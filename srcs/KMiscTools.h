// Class-level services every part of the engine leans on: paths of the game's data files, the
// millisecond clock, message boxes and handing addresses or documents to the desktop.
#pragma once

#include "srcs/KLog.h"

#include <cstdint>

class KMiscTools {
public:
    static void initMiscTools();
    // Full path of a data file in the game's directory, in one buffer shared by every caller: the next
    // call overwrites it. Empty when the executable's directory is unknown or the path does not fit.
    static char* makeFilePath(const char* filename);
    // True when the game's directory is an installed game's data directory, not the program's own.
    static bool isInstalled();
    static void messageBox(const char* title, const char* text);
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
