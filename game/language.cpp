// SPDX-License-Identifier: MIT
// The game's language: picked from the environment as gettext reads it, among the languages the data
// tool drew pictures for, and set up so that gettext speaks it whatever locales the system has.
#include "game/language.h"

#include "srcs/KMiscTools.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

char gLanguage[16] = "";

namespace {

const char kDomain[] = "vumo";

bool isEnglishLocale(const char* name) {
    return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

// A language's name as catalogues and the data folder have it: two or three small letters, and a region
// of two capitals after "_" ("fr", "pt_BR"). Nothing else is looked for, so that no word of the
// environment can name another folder of the game's ("audio", "../x").
bool isLanguageName(const char* name, std::size_t length) {
    std::size_t letters = 0;
    while (letters < length && name[letters] >= 'a' && name[letters] <= 'z') ++letters;
    if (letters < 2 || letters > 3) return false;
    if (letters == length) return true;
    return length == letters + 3 && name[letters] == '_' &&
           std::strspn(name + letters + 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ") >= 2;
}

// `name` (length `length`, a part of a list) offered whole or as its language alone: "fr_FR.UTF-8@euro"
// is tried as "fr_FR", then "fr". True, with the folder's name in `out`, at the first offered.
bool offeredForm(const char* name, std::size_t length, bool (*offered)(const char*), char* out,
                 std::size_t size) {
    const std::size_t bare = std::strcspn(name, ".@");
    const std::size_t whole = bare < length ? bare : length;
    const std::size_t language = std::strcspn(name, "_.@") < whole ? std::strcspn(name, "_.@") : whole;
    for (std::size_t form : {whole, language}) {
        char candidate[8];
        if (form >= size || form >= sizeof candidate || !isLanguageName(name, form)) continue;
        std::memcpy(candidate, name, form);
        candidate[form] = '\0';
        if (offered(candidate)) {
            std::memcpy(out, candidate, form + 1);
            return true;
        }
    }
    return false;
}

bool hasPictures(const char* language) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "data/%s", language);
    return KMiscTools::isFolder(KMiscTools::makeFilePath(folder));
}

} // namespace

void PickLanguage(const sLocaleEnvironment& environment, bool (*offered)(const char*), char* out,
                  std::size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    // Each entry of LANGUAGE in turn; "C" in it stops the search at English, as gettext has it. A list
    // that names no language the game has is English too: gettext then reads no other variable.
    const char* list = environment.language ? environment.language : "";
    for (const char* entry = list; *entry != '\0';) {
        const std::size_t length = std::strcspn(entry, ":");
        if (length > 0) {
            const bool english =
                (length == 1 && entry[0] == 'C') || (length == 5 && !std::strncmp(entry, "POSIX", 5));
            if (english || offeredForm(entry, length, offered, out, size)) return;
        }
        entry += length;
        if (*entry == ':') ++entry;
    }
    if (list[0] != '\0') return;
    // The first of the locale's variables that is set names the language; a later one never does.
    for (const char* name : {environment.lcAll, environment.lcMessages, environment.lang}) {
        if (!name || name[0] == '\0') continue;
        if (!isEnglishLocale(name)) offeredForm(name, std::strlen(name), offered, out, size);
        return;
    }
}

void StartLanguage() {
    const sLocaleEnvironment environment = {std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                            std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    char language[sizeof gLanguage];
    PickLanguage(environment, hasPictures, language, sizeof language);
    char folder[260];
    std::snprintf(folder, sizeof folder, "%s",
                  KMiscTools::makeFilePath(KMiscTools::isInstalled() ? "../../locale" : "locale"));
    UseLanguage(language, folder);
}

void UseLanguage(const char* language, const char* catalogues) {
    std::snprintf(gLanguage, sizeof gLanguage, "%s", language);
    // The locale as the player set it, but numbers always as files write them. gettext honours
    // LANGUAGE only under a locale other than C, and a player's locale may not be installed at all:
    // C.UTF-8 (always there) then stands in, so that the language picked is spoken all the same.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || isEnglishLocale(messages)) std::setlocale(LC_MESSAGES, "C.UTF-8");
    // LANGUAGE becomes the language picked; the programs the game opens (the help page's browser)
    // inherit it.
    setenv("LANGUAGE", gLanguage[0] != '\0' ? gLanguage : "C", 1);
    bindtextdomain(kDomain, catalogues);
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

char* LocalisedFilePath(const char* file) {
    const char* name = std::strrchr(file, '\\');
    if (gLanguage[0] != '\0' && name) {
        char folder[128];
        std::snprintf(folder, sizeof folder, "%.*s\\%s", int(name - file), file, gLanguage);
        if (KMiscTools::isFolder(KMiscTools::makeFilePath(folder))) {
            char localised[160];
            std::snprintf(localised, sizeof localised, "%s%s", folder, name);
            return KMiscTools::makeFilePath(localised);
        }
    }
    return KMiscTools::makeFilePath(file);
}

int RunLocalisedDialog(const KDialog::Template& dialog, KDialog::Procedure procedure) {
    // Room for the largest of the game's dialogs; a larger one is shown as it is written.
    KDialog::Control controls[16];
    if (dialog.controlCount > sizeof controls / sizeof controls[0])
        return KDialog::runModal(dialog, procedure);
    // An empty text stays empty: gettext would answer it with the catalogue's header.
    const auto localised = [](const char* text) { return text[0] != '\0' ? _(text) : text; };
    for (std::size_t i = 0; i < dialog.controlCount; ++i) {
        controls[i] = dialog.controls[i];
        if (controls[i].kind != KDialog::ControlKind::Picture) controls[i].text = localised(controls[i].text);
    }
    KDialog::Template shown = dialog;
    shown.caption = localised(dialog.caption);
    shown.controls = controls;
    return KDialog::runModal(shown, procedure);
}
