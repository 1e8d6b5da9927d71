// SPDX-License-Identifier: MIT
#include "paint.h"

#include "words.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace data {

namespace {

// Draws text, shapes, gradients and blurred shadows into Cairo contexts, with two FreeType faces
// held in file-level state. Fonts::load has to run before text is drawn with those faces, and
// Fonts::release ends their life. The shape helpers only append to the current path and leave
// filling or stroking to the caller, while the text helpers place a path, note the word, stroke
// the outline and then fill. Shadows go through a transparent layer of their own, which blur
// rewrites pixel by pixel before it is painted onto the caller's context.
const double pi = 3.14159265358979323846;

// loadFace opens its faces through this handle, so it has to outlive them both.
FT_Library library = nullptr;
cairo_font_face_t* regularFace = nullptr;
cairo_font_face_t* boldFace = nullptr;
// Only the address matters: Cairo uses it to tell this piece of user data from others.
const cairo_user_data_key_t faceKey = {};

void doneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

// Gives null when the file cannot be opened as a font or the ownership cannot be handed over.
// Index 0 takes the first face in the file.
cairo_font_face_t* loadFace(const std::string& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The Cairo face owns the FreeType face from here on and closes it when it goes.
    if (cairo_font_face_set_user_data(cairoFace, &faceKey, face, doneFace) != CAIRO_STATUS_SUCCESS) {
        // The callback was not attached on this path, so destroying the Cairo face leaves the
        // FreeType face open and it is closed by hand, after the Cairo face that refers to it.
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        return nullptr;
    }
    return cairoFace;
}

// Shifts the starting point by the advance width: for text 80 wide at x = 320, centre starts at
// 280 and right at 240. The font has to be selected beforehand, since the width is measured with
// it.
void placeText(cairo_t* cr, const char* text, double x, double baseline, Align align) {
    const double width = textWidth(cr, text);
    const double left = align == Align::left ? x : align == Align::centre ? x - width / 2 : x - width;
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text);
}

// Keeps the path for the caller's fill, which then covers the inner half of the stroke: a width of
// 3 shows about 1.5 outside the letters.
void strokeOutline(cairo_t* cr, Colour outline, double outlineWidth) {
    if (outlineWidth <= 0) return;
    setColour(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

// Hands back the pattern it was given, so creation and stops fit in one expression; no reference
// is taken or dropped.
cairo_pattern_t* withStops(cairo_pattern_t* gradient, ColourStops stops) {
    for (const ColourStop& stop : stops)
        cairo_pattern_add_color_stop_rgba(gradient, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b,
                                          stop.alpha);
    return gradient;
}

// cairo_set_source takes a reference of its own, so after this release the context alone keeps the
// gradient alive.
void setAndRelease(cairo_t* cr, cairo_pattern_t* gradient) {
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

// One horizontal then one vertical box pass over premultiplied ARGB.
void boxPass(std::vector<uint32_t>& pixels, int width, int height, int radius, bool horizontal) {
    // Reading from a copy keeps already averaged pixels out of the sums that follow.
    std::vector<uint32_t> source = pixels;
    // Each call works in one direction: a line is a row when `horizontal` is set and a column
    // otherwise.
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    const int span = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        // Pixels past either end count as transparent, so the picture fades at the surface's
        // edges.
        auto at = [&](int i) -> uint32_t {
            if (i < 0 || i >= length) return 0;
            return horizontal ? source[line * width + i] : source[i * width + line];
        };
        // One running sum per 8-bit channel. It starts with the window around pixel 0 and then
        // slides, so the cost per pixel does not grow with the radius.
        int sums[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c) sums[c] += (at(i) >> (8 * c)) & 0xFF;
        for (int i = 0; i < length; ++i) {
            uint32_t value = 0;
            // Adding half the span rounds to nearest: radius 1 has a span of 3, and a sum of 200
            // gives (200 + 1) / 3 = 67. A full window of 255s gives 255 again, so the result fits
            // its byte.
            for (int c = 0; c < 4; ++c) value |= uint32_t((sums[c] + span / 2) / span) << (8 * c);
            (horizontal ? pixels[line * width + i] : pixels[i * width + line]) = value;
            // Moving the window from i to i + 1 takes in one pixel on the far side and drops one
            // on the near side.
            const uint32_t in = at(i + radius + 1);
            const uint32_t out = at(i - radius);
            // The channels become int before the subtraction because the difference may be
            // negative.
            for (int c = 0; c < 4; ++c) sums[c] += int((in >> (8 * c)) & 0xFF) - int((out >> (8 * c)) & 0xFF);
        }
    }
}

} // namespace

// Nothing is clamped: t = 0 gives a, t = 1 gives b, and values beyond them extrapolate.
Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// An amount of 0.35 goes 35% of the way to white, so a channel of 0.2 becomes 0.48.
Colour lighter(Colour c, double amount) {
    return mix(c, {1, 1, 1}, amount);
}
Colour darker(Colour c, double amount) {
    return mix(c, {0, 0, 0}, amount);
}
void setColour(cairo_t* cr, Colour c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void setLinearGradient(cairo_t* cr, double x0, double y0, double x1, double y1, ColourStops stops) {
    setAndRelease(cr, withStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops));
}

void setRadialGradient(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                       ColourStops stops) {
    setAndRelease(cr, radialGradient(cx0, cy0, r0, cx1, cy1, r1, stops));
}

cairo_pattern_t* radialGradient(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                                ColourStops stops) {
    return withStops(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

// The bold face is tried even if the regular one failed. After a false result one face may still
// be open; release() copes with that, as it skips null faces.
bool Fonts::load(const std::string& regularPath, const std::string& boldPath) {
    if (FT_Init_FreeType(&library) != 0) return false;
    regularFace = loadFace(regularPath);
    boldFace = loadFace(boldPath);
    return regularFace && boldFace;
}

// Call it with no Cairo objects left alive, as the cache reset requires. The pointers end up null,
// so a second call has nothing left to free.
void Fonts::release() {
    if (regularFace) cairo_font_face_destroy(regularFace);
    if (boldFace) cairo_font_face_destroy(boldFace);
    regularFace = boldFace = nullptr;
    // Cairo keeps scaled fonts cached; dropping its caches closes the faces before the library goes.
    cairo_debug_reset_static_data();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

cairo_font_face_t* Fonts::regular() {
    return regularFace;
}
cairo_font_face_t* Fonts::bold() {
    return boldFace;
}

void useFont(cairo_t* cr, cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // With hinting off for shapes and metrics, widths grow in proportion to the size, which the
    // fitting in glossyButton relies on.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Measures the advance, not the inked width, so spaces at the ends count too.
double textWidth(cairo_t* cr, const char* text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    return extents.x_advance;
}

void outlinedText(cairo_t* cr, const char* text, double x, double baseline, Align align, Colour fill,
                  Colour outline, double outlineWidth) {
    // A path left over from earlier drawing would otherwise be outlined and filled along with the
    // text.
    cairo_new_path(cr);
    placeText(cr, text, x, baseline, align);
    noteWord(cr, text, outlineWidth);
    strokeOutline(cr, outline, outlineWidth);
    setColour(cr, fill);
    cairo_fill(cr);
}

void gradientText(cairo_t* cr, const char* text, double x, double baseline, Align align, Colour top,
                  Colour bottom, double capHeight, Colour outline, double outlineWidth) {
    cairo_new_path(cr);
    placeText(cr, text, x, baseline, align);
    noteWord(cr, text, outlineWidth);
    strokeOutline(cr, outline, outlineWidth);
    // With a baseline of 72 and a cap height of 30 the gradient runs from y = 42 to 72; descenders
    // below it keep the bottom colour.
    setLinearGradient(cr, 0, baseline - capHeight, 0, baseline, {{0, top}, {1, bottom}});
    cairo_fill(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Caps the radius at half the shorter side, so a 20 x 10 box asked for 14 gets 5 and its arcs
    // do not overlap.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * pi);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    // Restoring the matrix keeps the path, so a later stroke has an even line width instead of one
    // stretched by rx and ry.
    cairo_restore(cr);
}

cairo_surface_t* newSurface(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

// Expects an image surface with four bytes per pixel, such as newSurface makes. A radius of zero
// or less leaves it untouched.
void blur(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    // Pending drawing has to reach the pixels before they are read directly; marking the surface
    // dirty at the end tells Cairo that they changed.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* bytes = cairo_image_surface_get_data(surface);
    std::vector<uint32_t> pixels(std::size_t(width) * height);
    // Rows are copied one at a time because the stride may be wider than the row, while boxPass
    // expects tightly packed pixels.
    for (int y = 0; y < height; ++y)
        std::copy_n(reinterpret_cast<uint32_t*>(bytes + y * stride), width, pixels.begin() + y * width);
    // Three passes spread further than one, so each takes half the radius and at least 1: a radius
    // of 10 gives passes of 5, which reach 15 pixels together.
    const int passRadius = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(pixels, width, height, passRadius, true);
        boxPass(pixels, width, height, passRadius, false);
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + y * width, width, reinterpret_cast<uint32_t*>(bytes + y * stride));
    cairo_surface_mark_dirty(surface);
}

void softShadow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& shape, double dx,
                double dy, int radius, double alpha) {
    cairo_surface_t* layer = newSurface(width, height);
    cairo_t* lc = cairo_create(layer);
    // The offset sits in the layer's matrix, so `shape` uses the same coordinates as the picture
    // itself. It should only build a path, which is filled here.
    cairo_translate(lc, dx, dy);
    shape(lc);
    cairo_set_source_rgba(lc, 0, 0, 0, alpha);
    cairo_fill(lc);
    cairo_destroy(lc);
    blur(layer, radius);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(layer);
}

void glossyButton(cairo_t* cr, const char* name, double x, double y, double w, double h, Colour body,
                  const char* label, double fontSize, double floor) {
    const double radius = h / 2.2;
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    setLinearGradient(cr, 0, y, 0, y + h, {{0, lighter(body, 0.35)}, {0.55, body}, {1, darker(body, 0.35)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(body, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    roundedRect(cr, x + 2.5, y + 2, w - 5, h * 0.45, radius * 0.8);
    setLinearGradient(cr, 0, y + 2, 0, y + 2 + h * 0.45, {{0, {1, 1, 1}, 0.55}, {1, {1, 1, 1}, 0.05}});
    cairo_fill(cr);

    // A label may have two lines ("\n"); long lines shrink to fit the button rather than spill over it.
    const std::string text = label;
    // Without a newline `split` is npos, and substr(0, npos) takes the whole label as the first
    // line.
    const std::size_t split = text.find('\n');
    const std::string lines[2] = {text.substr(0, split),
                                  split == std::string::npos ? "" : text.substr(split + 1)};
    const int count = lines[1].empty() ? 1 : 2;
    useFont(cr, Fonts::bold(), fontSize);
    // Keeps half the height free for the rounded ends: a 114 x 48 button leaves 90 for its text.
    const double room = w - h * 0.5;
    const double widest = std::max(textWidth(cr, lines[0].c_str()), textWidth(cr, lines[1].c_str()));
    // One ratio fits the wider line: 120 wide at size 16 in a room of 90 gives size 12.
    double size = widest > room ? fontSize * room / widest : fontSize;
    // A long word takes nearly the whole width rather than go below `floor`: at the label's middle height
    // the rounded ends leave it almost all.
    if (size < floor) size = fontSize * (w - 5) / widest;
    useFont(cr, Fonts::bold(), size);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    const double capHeight = font.ascent * 0.72, leading = size * 1.1;
    // Centres the capitals on the button's middle. With two lines the first moves up by half the
    // leading and the second ends up as far below.
    const double firstBaseline = y + h / 2 + capHeight / 2 - leading * (count - 1) / 2;
    startWordBox(cr, name, x, y, x + w, y + h, floor);
    for (int i = 0; i < count; ++i)
        outlinedText(cr, lines[i].c_str(), x + w / 2, firstBaseline + leading * i, Align::centre, {1, 1, 1},
                     darker(body, 0.65), 2.5);
    endWordBox();
    cairo_restore(cr);
}

} // namespace data
