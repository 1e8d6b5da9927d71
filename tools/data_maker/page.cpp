#include "page.h"

#include "background.h"
#include "game_pieces.h"
#include "paint.h"

namespace data {

namespace {

void line(cairo_t* cr, const char* text, double baseline, double size, Colour colour, bool bold = false) {
    useFont(cr, bold ? Fonts::bold() : Fonts::regular(), size);
    outlinedText(cr, text, screen::width / 2.0, baseline, Align::centre, colour, {0, 0, 0.06}, 2);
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

    line(cr, "Your graphics are not accelerated", 142, 22, {1.0, 0.85, 0.45}, true);
    const Colour text = {0.85, 0.90, 1.0};
    line(cr, "Your computer draws this game in software, without help", 182, 14, text);
    line(cr, "from its video card. Vumo! still works, but it may run", 202, 14, text);
    line(cr, "slowly and feel sluggish.", 222, 14, text);
    line(cr, "Installing the latest driver for your video card usually", 254, 14, text);
    line(cr, "fixes this. You can also go on playing as you are.", 274, 14, text);
    line(cr, "Click a button below.", 314, 12, {0.65, 0.72, 0.90});

    for (int c = 0; c < cubeColours; ++c) paintCube(cr, c, 40 + c * 34, 420, 28);
    // The buttons sit well inside the areas the game tests (screen::continueButton, driverButton).
    glossyButton(cr, 340, 390, 114, 48, {0.20, 0.68, 0.22}, "Continue", 16);
    glossyButton(cr, 509, 388, 124, 52, {0.20, 0.45, 0.85}, "Get a video\ndriver", 15);
    useFont(cr, Fonts::regular(), 10.5);
    outlinedText(cr, "opens a web page", 571, 456, Align::centre, {0.70, 0.78, 0.95}, {0, 0, 0.06}, 1.5);
    cairo_destroy(cr);
    return surface;
}

} // namespace data
