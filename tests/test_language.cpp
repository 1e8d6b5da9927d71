// SPDX-License-Identifier: MIT
// The game's choice of language from the environment, as gettext reads it, among the languages it has.
#include "game/language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Both tests hand PickLanguage an environment, a predicate telling which languages exist, and a
// buffer with its size, then compare the string left in the buffer. The first passes this function
// as the predicate, so its rows hold for these four names; the second accepts every name, so a
// refusal there comes from the name's form or the room. The buffer starts as "stale" so that a
// call that writes nothing fails, since English is expected as an empty string.
bool offered(const char* language) {
    // pt_BR is the one name with a region: "pt_PT" matches neither whole nor as "pt", while
    // "fr_CA" can fall back to "fr".
    for (const char* known : {"de", "es", "fr", "pt_BR"})
        if (std::strcmp(language, known) == 0) return true;
    return false;
}

TEST(Language, PickedFromTheEnvironmentAsGettextReadsIt) {
    struct Case {
        const char* name;
        sLocaleEnvironment environment; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* picked;
    };
    // Null is a variable not set, "" one set but empty. "xx:pt_PT:de:fr" passes over two entries
    // and gives "de", but "C:fr" ends at C and does not reach "fr".
    const Case cases[] = {
        {"nothing set", {nullptr, nullptr, nullptr, nullptr}, ""},
        {"LANGUAGE alone", {"fr", nullptr, nullptr, nullptr}, "fr"},
        {"LANGUAGE with a region and codeset", {"fr_FR.UTF-8", nullptr, nullptr, nullptr}, "fr"},
        {"LANGUAGE's first offered entry", {"xx:pt_PT:de:fr", nullptr, nullptr, nullptr}, "de"},
        {"LANGUAGE's empty entries skipped", {"::es", nullptr, nullptr, nullptr}, "es"},
        {"C in LANGUAGE stops at English", {"C:fr", nullptr, nullptr, nullptr}, ""},
        {"LANGUAGE over the locale", {"de", "fr_FR.UTF-8", nullptr, "es_ES.UTF-8"}, "de"},
        {"LANGUAGE with nothing offered is English", {"xx:yy", nullptr, nullptr, "fr_FR.UTF-8"}, ""},
        {"LANGUAGE empty leaves it to the locale", {"", nullptr, nullptr, "es_ES.UTF-8"}, "es"},
        {"LANG with codeset and modifier", {nullptr, nullptr, nullptr, "fr_FR.UTF-8@euro"}, "fr"},
        {"LANG as a language alone", {nullptr, nullptr, nullptr, "de"}, "de"},
        {"LC_MESSAGES over LANG", {nullptr, nullptr, "es_MX.UTF-8", "de_DE.UTF-8"}, "es"},
        {"LC_ALL over both", {nullptr, "fr_CA.UTF-8", "es_MX.UTF-8", "de_DE.UTF-8"}, "fr"},
        {"LC_ALL set to C is English whatever LANG says", {nullptr, "C", nullptr, "de_DE.UTF-8"}, ""},
        {"POSIX is English", {nullptr, nullptr, "POSIX", "fr_FR.UTF-8"}, ""},
        {"C.UTF-8 has no language of ours", {nullptr, nullptr, nullptr, "C.UTF-8"}, ""},
        {"a whole name offered", {nullptr, nullptr, nullptr, "pt_BR.UTF-8"}, "pt_BR"},
        {"a region not offered, nor its language", {nullptr, nullptr, nullptr, "pt_PT.UTF-8"}, ""},
        {"a language the game lacks", {nullptr, nullptr, nullptr, "it_IT.UTF-8"}, ""},
        {"a set but empty LC_ALL is passed over", {nullptr, "", nullptr, "de_DE.UTF-8"}, "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char picked[16] = "stale";
        PickLanguage(c.environment, offered, picked, sizeof picked);
        EXPECT_STREQ(picked, c.picked);
    }
}

// Whatever folders there are, only a language's name is looked for, and never cut to fit.
TEST(Language, OnlyALanguagesNameIsLookedFor) {
    struct Case {
        const char* name;
        const char* language;
        std::size_t room;
    };
    // In a room of 3 bytes "frx" has no place for its terminator, and "fr" would fit but name
    // another language, so the result must be empty.
    const Case cases[] = {
        {"another folder of the game's", "audio", 16},
        {"a path up", "../fr", 16},
        {"a path down", "fr/../de", 16},
        {"one letter", "f", 16},
        {"a region of small letters alone", "_br", 16},
        {"a name longer than the room", "frx_YY", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char picked[16] = "stale";
        PickLanguage(
            {c.language, nullptr, nullptr, nullptr}, [](const char*) { return true; }, picked, c.room);
        EXPECT_STREQ(picked, "");
    }
}

} // namespace
