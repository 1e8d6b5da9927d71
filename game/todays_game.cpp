// SPDX-License-Identifier: MIT
// Today's game: the cubes and bonuses of one local day, dealt from a seed made of that day's date, so
// that every player of the day, on any build, plays the same game. Days are counted in the proleptic
// Gregorian calendar (the days-from-civil arithmetic), which needs no time zone once the local date is
// known.
#include "game/game.h"

#include <cstdio>
#include <ctime>

bool gGameIsTodays = false;
char gGameDay[11] = {};

namespace {

bool parseDay(const char* day, long* year, int* month, int* date) {
    int y = 0, m = 0, d = 0;
    char end = 0;
    if (std::sscanf(day, "%4d-%2d-%2d%c", &y, &m, &d, &end) != 3) return false;
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    *year = y;
    *month = m;
    *date = d;
    return true;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
long daysFromCivil(long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long era = year / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(long days, long* year, int* month, int* day) {
    days += 719468;
    const long era = days / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shifted = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    *month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

} // namespace

bool LocalToday(char (&day)[11]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) && std::strftime(day, sizeof day, "%Y-%m-%d", &local) == 10) return true;
    day[0] = '\0';
    return false;
}

bool DaysBefore(const char* day, int count, char (&earlier)[11]) {
    long year = 0;
    int month = 0, date = 0;
    earlier[0] = '\0';
    if (!parseDay(day, &year, &month, &date)) return false;
    civilFromDays(daysFromCivil(year, month, date) - count, &year, &month, &date);
    if (year < 1 || year > 9999) return false;
    std::snprintf(earlier, sizeof earlier, "%04ld-%02d-%02d", year, month, date);
    return true;
}

uint32_t DaySeed(const char* day) {
    long year = 0;
    int month = 0, date = 0;
    if (!parseDay(day, &year, &month, &date)) return 0;
    return static_cast<uint32_t>(year * 10000 + month * 100 + date);
}

bool SeedDay(uint32_t seed, char (&day)[11]) {
    day[0] = '\0';
    const long year = static_cast<long>(seed / 10000);
    const int month = static_cast<int>(seed / 100 % 100), date = static_cast<int>(seed % 100);
    if (year < 1 || year > 9999 || month < 1 || month > 12 || date < 1 || date > 31) return false;
    std::snprintf(day, sizeof day, "%04ld-%02d-%02d", year, month, date);
    return true;
}

void ChooseTodaysGame() {
    if (gGameover) gTodaysGame = !gTodaysGame;
}
