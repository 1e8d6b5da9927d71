// SPDX-License-Identifier: MIT
#include "srcs/KLog.h"

#include <initializer_list>

KLog::KLog(KLogFileType kLogFileType)
    : _logInfo(false), _logError(true), _logFatal(true), _logDebug(true), _info(nullptr), _error(nullptr),
      _fatal(nullptr), _debug(nullptr), _logFileType(kLogFileType) {
    if (_logFileType != kLogKeepFilesOpen) return;
    // Bare names on purpose: the logs belong to the working directory, not to the game's data.
    _info = std::fopen("infos.log", "wt");
    _error = std::fopen("errors.log", "wt");
    _fatal = std::fopen("fatals.log", "wt");
    _debug = std::fopen("debug.log", "wt");
}

KLog::~KLog() {
    if (_logFileType != kLogKeepFilesOpen) return;
    for (FILE* file : {_info, _error, _fatal, _debug}) {
        if (file) std::fclose(file);
    }
}

void KLog::note(const char* line) {
    std::fprintf(stderr, "vumo: %s\n", line);
}
