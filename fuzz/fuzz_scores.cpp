// SPDX-License-Identifier: MIT
// Any scores.ini content: the table read from it, saved with one more game and read again, comes
// back as it was saved, so that nothing the reader takes is lost or changed by the writer.
#include "game/game.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool sameRows(const sScoreRow* a, const sScoreRow* b, int count) {
    for (int i = 0; i < count; ++i) {
        if (a[i].score != b[i].score || std::strcmp(a[i].name, b[i].name) != 0 ||
            std::memcmp(a[i].date, b[i].date, sizeof a[i].date) != 0 || a[i].seconds != b[i].seconds)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string path;
    if (path.empty()) {
        char dir[] = "/tmp/vumo-fuzz-scores-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        setenv("XDG_DATA_HOME", dir, 1);
        path = std::string(dir) + "/vumo/scores.ini";
        // Makes the game's folder.
        LoadScores();
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    LoadScores();
    sScoreRow game{1, "", "2026-12-21", 5};
    SetScoreName(game, " a=b [scores] score2=5 \xed\xa0\x80");
    if (!SaveScoreEntry(game)) return 0;
    sScoreRow saved[kScoreRows];
    const int count = gScoreCount;
    std::memcpy(saved, gScores, sizeof saved);
    LoadScores();
    if (gScoreCount != count || !sameRows(saved, gScores, count)) std::abort();
    return 0;
}
