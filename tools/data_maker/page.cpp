// SPDX-License-Identifier: MIT
#include "page.h"

#include "background.h"
#include "game_pieces.h"
#include "paint.h"
#include "words.h"

#include <string>
#include <vector>

namespace data {

namespace {

// Centred lines in the page's box, the type brought down towards `floor` where a line is too wide.
// The box runs across the page's panel from `top` to `bottom`.
void lines(cairo_t* cr, const char* name, const std::vector<std::string>& text, double baseline,
           double leading, double size, double floor, double top, double bottom, Colour colour,
           bool bold = false) {
    cairo_font_face_t* face = bold ? Fonts::bold() : Fonts::regular();
    startWordBox(cr, name, 64, top, 576, bottom, floor);
    useFont(cr, face, fittedSize(cr, face, text, 500, size, floor));
    for (const std::string& line : text) {
        outlinedText(cr, line.c_str(), screen::width / 2.0, baseline, Align::centre, colour, {0, 0, 0.06}, 2);
        baseline += leading;
    }
    endWordBox();
}

// A paragraph wrapped to the page's width, in its first lines from `baseline` on.
void paragraph(cairo_t* cr, const char* name, const char* text, double baseline, double bottom,
               Colour colour) {
    useFont(cr, Fonts::regular(), 14);
    lines(cr, name, wrappedLines(cr, text, 490), baseline, 20, 14, 10, baseline - 16, bottom, colour);
}

} // namespace

cairo_surface_t* paintNoAccelerationPage() {
    cairo_surface_t* surface = newSurface(screen::width, screen::height);
    cairo_t* cr = cairo_create(surface);
    paintBackdrop(cr, screen::width, screen::height);

    useFont(cr, Fonts::bold(), 40);
    gradientText(cr, "Vumo!", screen::width / 2.0, 72, Align::centre, {1.0, 0.96, 0.60}, {1.0, 0.45, 0.12},
                 30, {0.20, 0.05, 0.10}, 3);
    roundedRect(cr, 60, 100, 520, 240, 14);
    cairo_set_source_rgba(cr, 0.03, 0.04, 0.12, 0.78);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.55, 0.70, 1.0, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    startPicture("page1");
    lines(cr, "title", {_("Your graphics are not accelerated")}, 142, 0, 22, 14, 116, 150, {1.0, 0.85, 0.45},
          true);
    const Colour text = {0.85, 0.90, 1.0};
    paragraph(cr, "software",
              _("Your computer draws this game in software, without help from its video card. Vumo! still "
                "works, but it may run slowly and feel sluggish."),
              182, 246, text);
    paragraph(cr, "driver",
              _("Installing the latest driver for your video card usually fixes this. You can also go on "
                "playing as you are."),
              254, 298, text);
    lines(cr, "click", {_("Click a button below.")}, 314, 0, 12, 9, 300, 332, {0.65, 0.72, 0.90});

    for (int c = 0; c < cubeColours; ++c) paintCube(cr, c, 40 + c * 34, 420, 28);
    // The buttons sit well inside the areas the game tests (screen::continueButton, driverButton).
    glossyButton(cr, "continue", 340, 390, 114, 48, {0.20, 0.68, 0.22}, _("Continue"), 16, 9);
    // TRANSLATORS: a button in two lines, broken at the "\n".
    glossyButton(cr, "video driver", 509, 388, 124, 52, {0.20, 0.45, 0.85}, _("Get a video\ndriver"), 15, 9);
    const char* opens = _("opens a web page");
    startWordBox(cr, "opens", 505, 444, 637, 462, 8);
    useFont(cr, Fonts::regular(), fittedSize(cr, Fonts::regular(), {opens}, 128, 10.5, 8));
    outlinedText(cr, opens, 571, 456, Align::centre, {0.70, 0.78, 0.95}, {0, 0, 0.06}, 1.5);
    endWordBox();
    cairo_destroy(cr);
    return surface;
}

} // namespace data
