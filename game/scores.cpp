// SPDX-License-Identifier: MIT
// The tables of the ten best games: score, name, date and length in seconds, best first, kept in
// scores.ini of the player's data folder, a section per table: one per pace, and one per day of
// today's game for the last 30 days. Classic's is "[scores]", the section every earlier version kept
// its one table in, so their files read as Classic's and their copies still find it. Read strictly
// (KKeyFile) row by row and key by key: a row needs a score, a garbled name, date or length is left
// blank, a bad line costs only what it held, and rows past the tenth are not read. Names are UTF-8,
// mended where they are not, and stored with '%', '=', brackets, control characters and a leading
// blank written as %XX, the format every version of the game has read: in it no name can pose as a
// key or end a line for an older copy of the game still reading the file by plain search, and the
// key-file reader keeps a leading blank only escaped. A save locks the file and folds the new game
// into what it holds then. prefs.raw is not touched.
#include "game/game.h"

#include "srcs/KKeyFile.h"
#include "srcs/KMiscTools.h"
#include "srcs/KPlayerFiles.h"
#include "srcs/KSaveFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

sScoreRow gScores[kScoreRows] = {};
int gScoreCount = 0;
sScoreTable gScoreTable = {EPace::classic, ""};

namespace {

const char kScoresFile[] = "scores.ini";
// What KKeyFile reads of a file: a save never writes more.
const std::size_t kLargestText = 64 * 1024;
const int kDaysKept = 30;
const int kPaceCount = 3;
using Section = char[32];
// Past this a score is garbage: a game cannot come near it.
const double kLargestScore = 1e15;
const long kLongestGame = 100L * 24 * 3600;

// Copies `from` into `to` (of `size` bytes) as UTF-8 on one line: bytes that begin no well-formed
// character mended, control characters turned into '?', cut at a whole character.
void mendText(const char* from, char* to, std::size_t size) {
    KMiscTools::makeValidUtf8(from, to, size);
    for (char* c = to; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) *c = '?';
    }
}

bool needsEscape(unsigned char c, bool first) {
    return c < 0x20 || c == 0x7f || c == '%' || c == '=' || c == '[' || c == ']' || (first && c == ' ');
}

void escapeName(const char* name, char* out, std::size_t size) {
    std::size_t at = 0;
    for (const auto* c = reinterpret_cast<const unsigned char*>(name); *c && at + 4 < size; ++c) {
        if (needsEscape(*c, at == 0)) {
            at += static_cast<std::size_t>(std::snprintf(out + at, size - at, "%%%02X", *c));
        } else {
            out[at++] = static_cast<char>(*c);
        }
    }
    out[at] = '\0';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void unescapeName(const char* text, char* name, std::size_t size) {
    char raw[kNameBytes * 4];
    std::size_t at = 0;
    for (const char* c = text; *c && at + 1 < sizeof raw; ++c) {
        const int high = c[0] == '%' ? hexDigit(c[1]) : -1;
        const int low = high >= 0 ? hexDigit(c[2]) : -1;
        if (low >= 0) {
            raw[at++] = static_cast<char>(high * 16 + low);
            c += 2;
        } else {
            raw[at++] = *c;
        }
    }
    raw[at] = '\0';
    mendText(raw, name, size);
}

void sectionOf(const sScoreTable& table, Section& section) {
    if (table.day[0] != '\0') {
        std::snprintf(section, sizeof section, "today %s", table.day);
    } else if (table.pace == EPace::classic) {
        std::snprintf(section, sizeof section, "scores");
    } else {
        std::snprintf(section, sizeof section, "scores %s", PaceName(table.pace));
    }
}

bool sameTable(const sScoreTable& a, const sScoreTable& b) {
    return std::strcmp(a.day, b.day) == 0 && (a.day[0] != '\0' || a.pace == b.pace);
}

bool readValue(const KKeyFile& file, const char* section, const char* key, int row, char* value,
               std::size_t size) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", key, row);
    return file.getString(section, name, value, size) && value[0] != '\0';
}

bool parseScore(const char* text, double* score) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    // Below 1 it would be a row of 0, which no game makes and the next read drops.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 1 || value > kLargestScore)
        return false;
    *score = std::floor(value);
    return true;
}

bool isDate(const char* text) {
    if (std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
    for (int i = 0; i < 10; ++i) {
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
    }
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool parseSeconds(const char* text, long* seconds) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > kLongestGame) return false;
    *seconds = value;
    return true;
}

// scores.ini's path into `path`; false when its folder cannot be named or made.
bool scoresPath(char (&path)[260]) {
    std::snprintf(path, sizeof path, "%s", KPlayerFiles::dataFilePath(kScoresFile));
    return path[0] != '\0';
}

// The table of `section` as `file` holds it.
void readRows(const KKeyFile& file, const char* section) {
    gScoreCount = 0;
    for (int row = 1; row <= kScoreRows; ++row) {
        char value[kNameBytes * 4];
        sScoreRow entry{};
        if (!readValue(file, section, "score", row, value, sizeof value) || !parseScore(value, &entry.score))
            continue;
        if (readValue(file, section, "name", row, value, sizeof value))
            unescapeName(value, entry.name, sizeof entry.name);
        if (readValue(file, section, "date", row, value, sizeof value) && isDate(value)) {
            std::memcpy(entry.date, value, sizeof entry.date);
        }
        if (readValue(file, section, "seconds", row, value, sizeof value))
            parseSeconds(value, &entry.seconds);
        // Best first, whatever order a hand-edited file put them in; the earlier of two equals first.
        int at = gScoreCount;
        while (at > 0 && gScores[at - 1].score < entry.score) {
            gScores[at] = gScores[at - 1];
            --at;
        }
        gScores[at] = entry;
        ++gScoreCount;
    }
}

// The tables a save keeps, into `tables`: the paces', then `current`, then the days of today's game
// from the newest back, the last 30 up to today (or to `current`'s day, when a game begun before
// midnight is saved after it). Returns their count.
int tablesKept(const sScoreTable& current, sScoreTable (&tables)[kPaceCount + 1 + kDaysKept]) {
    int count = 0;
    // Classic's first, where older copies find it.
    const EPace paces[kPaceCount] = {EPace::classic, EPace::relaxed, EPace::fast};
    for (EPace pace : paces) tables[count++] = {pace, ""};
    if (current.day[0] != '\0') tables[count++] = current;
    char newest[11];
    if (!LocalToday(newest) || std::strcmp(newest, current.day) < 0)
        std::memcpy(newest, current.day, sizeof newest);
    if (newest[0] == '\0') return count;
    for (int back = 0; back < kDaysKept; ++back) {
        sScoreTable day{EPace::classic, ""};
        if (!DaysBefore(newest, back, day.day)) break;
        if (!sameTable(day, current)) tables[count++] = day;
    }
    return count;
}

// Appends the rows of gScores under `section` to `text`, when they fit before `size`; a table with no
// rows is left out, except Classic's, which older copies look for.
void appendTable(const char* section, bool always, char* text, std::size_t size, std::size_t& length) {
    if (gScoreCount == 0 && !always) return;
    static char table[kScoreRows * (kNameBytes * 3 + 128) + 64];
    int at = std::snprintf(table, sizeof table, "[%s]\n", section);
    for (int i = 0; i < gScoreCount; ++i) {
        const sScoreRow& row = gScores[i];
        char name[kNameBytes * 3 + 1];
        escapeName(row.name, name, sizeof name);
        at += std::snprintf(table + at, sizeof table - at,
                            "score%d=%.0f\nname%d=%s\ndate%d=%s\nseconds%d=%ld\n", i + 1, row.score, i + 1,
                            name, i + 1, row.date, i + 1, row.seconds);
    }
    const std::size_t bytes = static_cast<std::size_t>(at);
    if (length + bytes > size) return;
    std::memcpy(text + length, table, bytes);
    length += bytes;
}

} // namespace

void SetScoreName(sScoreRow& row, const char* name) {
    mendText(name, row.name, sizeof row.name);
}

void LoadScores() {
    gScoreCount = 0;
    char path[260];
    KKeyFile file;
    Section section;
    sectionOf(gScoreTable, section);
    if (scoresPath(path) && file.load(path)) readRows(file, section);
}

bool SaveScoreEntry(const sScoreRow& game) {
    char path[260];
    KSaveFile file;
    if (!scoresPath(path) || !file.lock(path)) return false;
    // Another copy of the game may have saved games since the table was read: the file's tables as they
    // are now, read under the lock, and this game among its own table's rows. Days past the last 30
    // are dropped, and so are the oldest of those when the file would grow past what is read of it.
    KKeyFile held;
    const bool read = held.load(file);
    const sScoreTable current = gScoreTable;
    sScoreTable tables[kPaceCount + 1 + kDaysKept];
    const int count = tablesKept(current, tables);
    static char text[kLargestText];
    static sScoreRow entered[kScoreRows];
    // The game's table as read, whose games that fall off it lose their recordings.
    static sScoreRow before[kScoreRows];
    int enteredCount = 0, beforeCount = 0, row = -1;
    std::size_t length = 0;
    for (int i = 0; i < count; ++i) {
        Section section;
        sectionOf(tables[i], section);
        gScoreCount = 0;
        if (read) readRows(held, section);
        if (sameTable(tables[i], current)) {
            std::memcpy(before, gScores, sizeof before);
            beforeCount = gScoreCount;
            row = EnterScore(game.score, game.name, game.date, game.seconds);
            std::memcpy(entered, gScores, sizeof entered);
            enteredCount = gScoreCount;
        }
        appendTable(section, i == 0, text, sizeof text, length);
    }
    std::memcpy(gScores, entered, sizeof gScores);
    gScoreCount = enteredCount;
    if (!file.replace(text, length)) return false;
    KeepReplayOf(row >= 0 ? &gScores[row] : nullptr, before, beforeCount);
    return true;
}

int EnterScore(double score, const char* name, const char* date, long seconds) {
    if (!(score > 0)) return -1;
    int at = gScoreCount;
    while (at > 0 && gScores[at - 1].score < score) --at;
    if (at >= kScoreRows) return -1;
    const int last = gScoreCount < kScoreRows ? gScoreCount : kScoreRows - 1;
    for (int i = last; i > at; --i) gScores[i] = gScores[i - 1];
    if (gScoreCount < kScoreRows) ++gScoreCount;
    sScoreRow& row = gScores[at];
    row = sScoreRow{};
    row.score = std::floor(score);
    SetScoreName(row, name);
    if (isDate(date)) std::memcpy(row.date, date, sizeof row.date);
    row.seconds = seconds;
    return at;
}
