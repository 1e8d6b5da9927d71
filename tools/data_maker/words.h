// SPDX-License-Identifier: MIT
// The words drawn in the pictures and written in the help page, in one language at a time: taken from
// the game's catalogues (text domain "vumo") through gettext, a word missing there staying English.
// Every word drawn is placed in a box of the picture, fitted to it and noted with its ink's extents,
// so that the review can show, and the tests check, that each one fits in every language.
#pragma once

#include "paint.h"

#include <string>
#include <vector>

namespace data {

// The catalogues' folder (<folder>/<language>/LC_MESSAGES/vumo.mo); false when gettext refuses it.
bool bindCatalogues(const std::string& folder);
// The language the next words come in: a catalogue's folder name ("fr"), or "" for English.
void useLanguage(const std::string& language);
// The language's code for a page's lang attribute: "en" for English.
std::string languageCode();
// `english` in the current language.
const char* translated(const char* english);

// The word of the box that the next text drawn fills, in picture pixels, from one box's start to the
// next's or to endWordBox(). The smallest type size readable there is `floor` pixels.
void startWordBox(cairo_t* cr, const char* name, double x1, double y1, double x2, double y2, double floor);
void endWordBox();

// One word or line drawn: its box and its ink in picture pixels, its type size in pixels.
struct PlacedWord {
    std::string picture, box, text;
    double boxX1, boxY1, boxX2, boxY2;
    double inkX1, inkY1, inkX2, inkY2;
    double size, floor;
};
// The picture the next words are drawn in ("sprites", "fond", "page1"); every earlier word is kept.
void startPicture(const char* name);
// Called by the text painters for each text whose path is current, outline of `outlineWidth` included.
void noteWord(cairo_t* cr, const char* text, double outlineWidth);
// The words drawn since the language was chosen, one a line: picture, box, size, floor, box and ink
// rectangles, text.
std::string placedWordsText();

// The largest type size from `size` down to `floor` at which every line of `lines` is at most `width`
// wide in `face` (the floor when none is).
double fittedSize(cairo_t* cr, cairo_font_face_t* face, const std::vector<std::string>& lines, double width,
                  double size, double floor);
// `text` broken at spaces into lines at most `width` wide in the current font.
std::vector<std::string> wrappedLines(cairo_t* cr, const std::string& text, double width);

} // namespace data

// A word of the pictures or the help page, marked for the catalogues and drawn in the current language.
#define _(text) data::translated(text)
// Marked for the catalogues; translated where it is drawn.
#define N_(text) text
