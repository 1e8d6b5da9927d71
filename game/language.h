// SPDX-License-Identifier: MIT
// The language the game speaks: chosen once at start from the environment, as gettext reads it, among
// the languages whose pictures the game has; its words come from the catalogues of the text domain
// "vumo", a word missing there staying English.
#pragma once

#include "srcs/KDialog.h"

#include <libintl.h>

#include <cstddef>

// A text the player reads, in the game's language.
#define _(text) gettext(text)
// A text marked for the catalogues where it is written, translated where it is shown.
#define N_(text) text

// The environment that chooses a language, in gettext's order of precedence.
struct sLocaleEnvironment {
    const char* language;   // LANGUAGE: a colon list, tried in order
    const char* lcAll;      // LC_ALL
    const char* lcMessages; // LC_MESSAGES
    const char* lang;       // LANG
};

// The language `environment` asks for, as a folder name that `offered` accepts ("fr", "pt_BR"), written
// into `out`; empty for English: "C" and "POSIX" ask for it, and so does a language not offered. A
// name is tried whole (its codeset and modifier left out), then as its language alone, so that
// "fr_FR.UTF-8" gives "fr"; only a language's name ("fr", "pt_BR") is offered. A LANGUAGE that is set decides
// alone, as in gettext; unlike gettext, it is honoured without a locale set as well: a player who names a
// language is given it.
void PickLanguage(const sLocaleEnvironment& environment, bool (*offered)(const char* language), char* out,
                  std::size_t size);

// Chooses the game's language from the process's environment among the ones with a folder in data/,
// and binds the catalogues: the build's own beside a program run from the build tree, the installed
// ones (<prefix>/share/locale) for an installed game. Call once, before any text is shown.
void StartLanguage();

// Speaks `language` ("" for English) from the catalogues in the folder `catalogues`
// (<catalogues>/<language>/LC_MESSAGES/vumo.mo), whatever the locale: what StartLanguage does once it
// has picked.
void UseLanguage(const char* language, const char* catalogues);

// The language chosen, "" for English.
extern char gLanguage[16];

// `file` ("data\\sprites.tga", "help\\help.html") in the game's language: the copy in the language's
// folder beside it when there is one, else the file itself. The result is makeFilePath's buffer.
char* LocalisedFilePath(const char* file);

// Runs `dialog` modally as KDialog::runModal does, its caption and its controls' texts (but pictures'
// resource names) in the game's language.
int RunLocalisedDialog(const KDialog::Template& dialog, KDialog::Procedure procedure);
