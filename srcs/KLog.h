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

private:
    bool _logInfo;
    FILE* _info;
    bool _logError;
    FILE* _error;
    bool _logFatal;
    FILE* _fatal;
    bool _logDebug;
    FILE* _debug;
    KLogFileType _logFileType;
};
