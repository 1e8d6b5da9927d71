// SPDX-License-Identifier: MIT
#include "words.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// gettext's own counter of catalogue changes: raised, it makes the next lookups read the language
// again (the way the gettext manual gives for a program that changes its language while it runs).
extern "C" int _nl_msg_cat_cntr;

namespace data {

namespace {

const char kDomain[] = "vumo";
std::string currentLanguage;
std::string currentPicture;

struct Box {
    std::string name;
    double x1, y1, x2, y2, floor;
    bool open = false;
} box;

std::vector<PlacedWord> placed;

} // namespace

bool bindCatalogues(const std::string& folder) {
    // gettext speaks no language but English under the C locale, whatever LANGUAGE says, and C.UTF-8
    // is there on every system; the words come as UTF-8 whatever the locale's codeset.
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    return bindtextdomain(kDomain, folder.c_str()) && bind_textdomain_codeset(kDomain, "UTF-8") &&
           textdomain(kDomain);
}

void useLanguage(const std::string& language) {
    currentLanguage = language;
    setenv("LANGUAGE", language.empty() ? "C" : language.c_str(), 1);
    ++_nl_msg_cat_cntr;
    placed.clear();
}

std::string languageCode() {
    return currentLanguage.empty() ? "en" : currentLanguage;
}

const char* translated(const char* english) {
    return currentLanguage.empty() || english[0] == '\0' ? english : dgettext(kDomain, english);
}

void startWordBox(cairo_t* cr, const char* name, double x1, double y1, double x2, double y2, double floor) {
    // Noted in the picture's pixels, whatever the context's transformation.
    double ax = x1, ay = y1, bx = x2, by = y2;
    cairo_user_to_device(cr, &ax, &ay);
    cairo_user_to_device(cr, &bx, &by);
    box = {name, std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), floor, true};
}

void endWordBox() {
    box.open = false;
}

void startPicture(const char* name) {
    currentPicture = name;
    box.open = false;
}

void noteWord(cairo_t* cr, const char* text, double outlineWidth) {
    if (!box.open) return;
    cairo_save(cr);
    cairo_set_line_width(cr, std::max(outlineWidth, 0.0));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double x1, y1, x2, y2;
    if (outlineWidth > 0)
        cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    else
        cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    // The ink's corners in picture pixels; the type's size as the smaller of its two scales shows it.
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) cairo_user_to_device(cr, &xs[i], &ys[i]);
    cairo_matrix_t font, user;
    cairo_get_font_matrix(cr, &font);
    cairo_get_matrix(cr, &user);
    cairo_matrix_multiply(&font, &font, &user);
    const double size = std::min(std::hypot(font.xx, font.yx), std::hypot(font.xy, font.yy));
    placed.push_back({currentPicture, box.name, text, box.x1, box.y1, box.x2, box.y2,
                      *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                      *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4), size, box.floor});
}

std::string placedWordsText() {
    std::string out;
    for (const PlacedWord& w : placed) {
        char line[512];
        std::snprintf(line, sizeof line, "%s\t%s\t%.2f\t%.2f\t%.2f %.2f %.2f %.2f\t%.2f %.2f %.2f %.2f\t%s\n",
                      w.picture.c_str(), w.box.c_str(), w.size, w.floor, w.boxX1, w.boxY1, w.boxX2, w.boxY2,
                      w.inkX1, w.inkY1, w.inkX2, w.inkY2, w.text.c_str());
        out += line;
    }
    return out;
}

double fittedSize(cairo_t* cr, cairo_font_face_t* face, const std::vector<std::string>& lines, double width,
                  double size, double floor) {
    useFont(cr, face, size);
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(cr, line.c_str()));
    // Widths grow in proportion to the size, so one measure at the full size gives the fitting one.
    return widest > width ? std::max(floor, size * width / widest) : size;
}

std::vector<std::string> wrappedLines(cairo_t* cr, const std::string& text, double width) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, space - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(cr, longer.c_str()) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = space + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace data
