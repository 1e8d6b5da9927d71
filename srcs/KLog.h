// SPDX-License-Identifier: MIT
// The engine's holder of four log channels. The game keeps no log: its one instance opens no file.
#pragma once

#include <cstdio>

enum KLogFileType { kLogKeepFilesOpen = 1, kLogOpenAndCloseFiles = 2 };

class KLog {
public:
    explicit KLog(KLogFileType kLogFileType);
    ~KLog();
    KLog(const KLog&) = delete;
    KLog& operator=(const KLog&) = delete;

    // One line of the engine's own on standard error, after the program's name, as the host's services
    // say theirs: what a player or a bug report needs to know about this run.
    static void note(const char* line);

    // The channel switches are settings a caller may read or change.
    bool _logInfo;
    bool _logError;
    bool _logFatal;
    bool _logDebug;

private:
    FILE* _info;
    FILE* _error;
    FILE* _fatal;
    FILE* _debug;
    KLogFileType _logFileType;
};
