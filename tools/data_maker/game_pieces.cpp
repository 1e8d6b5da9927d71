// SPDX-License-Identifier: MIT
#include "game_pieces.h"

#include "sheet.h"

#include <cmath>

namespace data {

namespace {

// Draws the bonus icons, the cubes and the ball as cairo shapes, each built up from a dark or
// shadowed base to the highlights. Each painter saves the cairo state and restores it at the end,
// so its moves, scaling and line settings don't reach the caller. A cube's colour number picks
// both its hue and its symbol; it is used as an array index without a check and must lie between 0
// and cubeColours - 1.
const double pi = 3.14159265358979323846;

// Colour-blind players tell the cubes apart by these raised symbols as much as by their hues.
enum class Symbol { circle, triangle, square, diamond, star };
// Indexed by the same number as the table in cubeColour, so the order of both decides the pairs:
// colour 1 is an amber triangle.
const Symbol cubeSymbols[cubeColours] = {Symbol::circle, Symbol::triangle, Symbol::square, Symbol::diamond,
                                         Symbol::star};

// Only lays down the path; the caller fills it, and can do so several times with different
// offsets. Each shape scales r by its own factors: with r = 7.2 the circle's radius is 5.9 and the
// square is 10.7 wide.
void symbolPath(cairo_t* cr, Symbol symbol, double cx, double cy, double r) {
    // Without a fresh sub-path, cairo_arc would draw a line to the circle from the last point of
    // an earlier path.
    cairo_new_sub_path(cr);
    switch (symbol) {
    case Symbol::circle:
        cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * pi);
        break;
    case Symbol::triangle:
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.98, cy + r * 0.72);
        cairo_line_to(cr, cx - r * 0.98, cy + r * 0.72);
        break;
    case Symbol::square:
        roundedRect(cr, cx - r * 0.74, cy - r * 0.74, r * 1.48, r * 1.48, r * 0.18);
        break;
    case Symbol::diamond:
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.8, cy);
        cairo_line_to(cr, cx, cy + r);
        cairo_line_to(cr, cx - r * 0.8, cy);
        break;
    case Symbol::star:
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, starting at the top because y grows downwards; even
            // ones are tips and odd ones are notches.
            const double angle = -pi / 2 + i * pi / 5;
            const double radius = i % 2 == 0 ? r * 1.05 : r * 0.45;
            // The star's lower tips reach less far from its centre than the top one. Moving it
            // down by 0.08 r evens this out: it then spans from about 0.97 r above cy to 0.93 r
            // below.
            const double px = cx + std::cos(angle) * radius, py = cy + 0.08 * r + std::sin(angle) * radius;
            if (i == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        break;
    }
    cairo_close_path(cr);
}

void speedIcon(cairo_t* cr, double x, double y) {
    const Rect& r = sheet::speedBonus;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Kept as a function so that the shadow and the icon itself use the same outline.
    auto bolt = [](cairo_t* c) {
        cairo_move_to(c, 17.5, 2);
        cairo_line_to(c, 6, 15.5);
        cairo_line_to(c, 13, 15.5);
        cairo_line_to(c, 9.5, 26);
        cairo_line_to(c, 23, 11.5);
        cairo_line_to(c, 15.5, 11.5);
        cairo_line_to(c, 20.5, 2);
        cairo_close_path(c);
    };
    softShadow(cr, r.width(), r.height(), bolt, 1.2, 1.2, 2, 0.7);
    bolt(cr);
    cairo_set_source_rgb(cr, 0.12, 0.06, 0.0);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke comes first and the fill then covers its inner half, which leaves a dark border
    // 1.3 pixels wide outside the bolt.
    cairo_stroke_preserve(cr);
    setLinearGradient(cr, 0, 2, 0, 26, {{0, {1.0, 1.0, 1.0}}, {1, {1.0, 0.86, 0.25}}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void hammerIcon(cairo_t* cr, double x, double y) {
    const Rect& r = sheet::hammerBonus;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The hammer leans across the icon; the shadow and the drawing share its place and its parts.
    auto lean = [](cairo_t* c) {
        // Points drawn afterwards are turned first, then scaled, then moved. The negative angle
        // turns counter-clockwise, so the head ends up at the upper left.
        cairo_translate(c, 12.5, 14.5);
        cairo_scale(c, 0.86, 0.86);
        cairo_rotate(c, -pi / 5);
    };
    auto handle = [](cairo_t* c) { roundedRect(c, -2.2, -5, 4.4, 17, 1.5); };
    auto head = [](cairo_t* c) { roundedRect(c, -8, -11, 16, 7, 1.5); };
    // Saves and restores around the lean, so that drawing the shadow leaves no transformation
    // behind; the lean is then applied once more for the hammer itself.
    auto outline = [&](cairo_t* c) {
        cairo_save(c);
        lean(c);
        handle(c);
        head(c);
        cairo_restore(c);
    };
    softShadow(cr, r.width(), r.height(), outline, 1.2, 1.2, 2, 0.7);
    lean(cr);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The handle is drawn before the head, which covers its upper end: the handle starts at -5 and
    // the head reaches down to -4.
    handle(cr);
    cairo_set_source_rgb(cr, 0.10, 0.05, 0.02);
    cairo_stroke_preserve(cr);
    setLinearGradient(cr, -2.2, 0, 2.2, 0, {{0, {0.95, 0.70, 0.40}}, {1, {0.60, 0.35, 0.12}}});
    cairo_fill(cr);
    head(cr);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.10);
    cairo_stroke_preserve(cr);
    setLinearGradient(cr, 0, -11, 0, -4,
                      {{0, {0.98, 0.99, 1.0}}, {0.5, {0.70, 0.74, 0.80}}, {1, {0.42, 0.45, 0.52}}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void bombIcon(cairo_t* cr, double x, double y) {
    const Rect& r = sheet::bombBonus;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    const double cx = 11.5, cy = 14.5, radius = 8.5;
    auto body = [&](cairo_t* c) { circle(c, cx, cy, radius); };
    softShadow(cr, r.width(), r.height(), body, 1.2, 1.2, 2, 0.6);
    // A light rim keeps the black body visible over the dark blue and purple cubes.
    body(cr);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.90);
    cairo_set_line_width(cr, 3.2);
    // The fill that follows covers the inner half of this stroke, so 1.6 pixels of light rim
    // remain.
    cairo_stroke_preserve(cr);
    setRadialGradient(cr, cx - 3, cy - 3, 1, cx, cy, radius,
                      {{0, {0.55, 0.58, 0.66}}, {0.5, {0.18, 0.19, 0.24}}, {1, {0.04, 0.04, 0.06}}});
    cairo_fill(cr);
    // Fuse cap and fuse with its spark.
    cairo_rectangle(cr, cx + 3.5, cy - 10, 5, 4);
    cairo_set_source_rgb(cr, 0.30, 0.30, 0.34);
    cairo_fill(cr);
    // The fuse ends at (cx + 11, cy - 11), the point from which the spark's rays and its dot are
    // drawn; the two must move together.
    cairo_move_to(cr, cx + 6, cy - 10);
    cairo_curve_to(cr, cx + 7, cy - 13, cx + 10, cy - 13, cx + 11, cy - 11);
    cairo_set_source_rgb(cr, 0.85, 0.70, 0.45);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Eight rays, alternately 3.4 and 2 long, gathered in one path and stroked together. The pale
    // dot painted last covers the point where they meet.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * pi / 4;
        const double length = i % 2 == 0 ? 3.4 : 2.0;
        cairo_move_to(cr, cx + 11, cy - 11);
        cairo_line_to(cr, cx + 11 + std::cos(angle) * length, cy - 11 + std::sin(angle) * length);
    }
    cairo_set_source_rgb(cr, 1.0, 0.85, 0.25);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    circle(cr, cx + 11, cy - 11, 1.3);
    cairo_set_source_rgb(cr, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// (x, y) is the icon's top-left corner. A value without a case here draws nothing.
void paintBonusIcon(cairo_t* cr, Bonus bonus, double x, double y) {
    switch (bonus) {
    case Bonus::speed:
        speedIcon(cr, x, y);
        break;
    case Bonus::hammer:
        hammerIcon(cr, x, y);
        break;
    case Bonus::bomb:
        bombIcon(cr, x, y);
        break;
    }
}
Colour cubeColour(int colour) {
    static const Colour colours[cubeColours] = {
        {0.90, 0.16, 0.20}, // red
        {1.00, 0.72, 0.08}, // amber
        {0.22, 0.74, 0.26}, // green
        {0.15, 0.46, 0.95}, // blue
        {0.66, 0.28, 0.88}, // violet
    };
    return colours[colour];
}

void paintCube(cairo_t* cr, int colour, double x, double y, double size) {
    const Colour base = cubeColour(colour);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Everything below is laid out on a 30-unit square. The scale applies to line widths too, so a
    // cube of size 15 has the same look at half the thickness.
    cairo_scale(cr, size / 30.0, size / 30.0);
    const double radius = 5;

    // The 1-unit inset leaves room for half the outline: the stroke reaches from 0.5 to 29.5 and
    // stays inside the square.
    roundedRect(cr, 1, 1, 28, 28, radius);
    setLinearGradient(cr, 1, 1, 29, 29, {{0, lighter(base, 0.38)}, {0.5, base}, {1, darker(base, 0.42)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(base, 0.65));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // Bevel: lit from the top left, in shade at the bottom right.
    roundedRect(cr, 2.6, 2.6, 24.8, 24.8, radius - 1.5);
    setLinearGradient(
        cr, 2, 2, 28, 28,
        {{0, {1, 1, 1}, 0.75}, {0.45, {1, 1, 1}, 0.05}, {0.55, {0, 0, 0}, 0.05}, {1, {0, 0, 0}, 0.45}});
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);

    // Gloss on the upper half of the face.
    cairo_save(cr);
    roundedRect(cr, 4, 4, 22, 10, 4);
    setLinearGradient(cr, 0, 4, 0, 14, {{0, {1, 1, 1}, 0.42}, {1, {1, 1, 1}, 0.0}});
    cairo_fill(cr);
    cairo_restore(cr);

    // The embossed symbol: a dark edge below right, a light edge above left, a bright face between.
    const Symbol symbol = cubeSymbols[colour];
    const double cx = 15, cy = 15.5, r = 7.2;
    // The same symbol is filled three times: dark and shifted down right, white and shifted up
    // left, then the face in place. The face has to come last, as it leaves only thin slivers of
    // the other two showing.
    cairo_save(cr);
    cairo_translate(cr, 1.1, 1.1);
    symbolPath(cr, symbol, cx, cy, r);
    setColour(cr, darker(base, 0.72));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, -0.8, -0.8);
    symbolPath(cr, symbol, cx, cy, r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    symbolPath(cr, symbol, cx, cy, r);
    setLinearGradient(cr, cx - r, cy - r, cx + r, cy + r,
                      {{0, lighter(base, 0.6)}, {1, lighter(base, 0.15)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintBall(cairo_t* cr, double cx, double cy, double radius) {
    cairo_save(cr);
    // Collects the whole ball in a temporary layer, so that the rim can be faded in one go at the
    // end. Fading each part separately would let the lower ones show through.
    cairo_push_group(cr);
    circle(cr, cx, cy, radius);
    setRadialGradient(cr, cx - radius * 0.35, cy - radius * 0.4, radius * 0.05, cx, cy, radius,
                      {{0, {1.0, 1.0, 1.0}},
                       {0.35, {0.86, 0.90, 0.97}},
                       {0.8, {0.45, 0.52, 0.66}},
                       {1.0, {0.22, 0.26, 0.38}}});
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.08, 0.10, 0.18);
    cairo_set_line_width(cr, radius * 0.08);
    cairo_stroke(cr);

    // Light bounced back from below and the sharp window highlight above.
    const double bounceX = cx + radius * 0.12, bounceY = cy + radius * 0.55;
    ellipse(cr, bounceX, bounceY, radius * 0.62, radius * 0.28);
    // The glow is round, with a radius of 0.62, but the ellipse is only 0.28 high on each side, so
    // it is cut off above and below before it fades out.
    setRadialGradient(cr, bounceX, bounceY, 0, bounceX, bounceY, radius * 0.62,
                      {{0, {0.75, 0.90, 1.0}, 0.45}, {1, {0.75, 0.90, 1.0}, 0.0}});
    cairo_fill(cr);

    ellipse(cr, cx - radius * 0.32, cy - radius * 0.45, radius * 0.36, radius * 0.2, -pi / 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_fill(cr);

    // A soft rim: the game draws the ball at a fifth of its size, and a hard edge would break up.
    cairo_pop_group_to_source(cr);
    // The outline is 0.08 radius wide and centred on the edge, so it reaches out to 1.04 radius,
    // where the mask becomes clear. With a radius of 100 the ball is opaque up to 97 and fades to
    // nothing at 104.
    const double outer = radius * 1.04;
    cairo_pattern_t* rim = radialGradient(cx, cy, 0, cx, cy, outer,
                                          {{1 - radius * 0.07 / outer, {0, 0, 0}, 1}, {1, {0, 0, 0}, 0}});
    // Paints the collected layer through the mask, of which only the alpha counts; its black
    // colour never shows.
    cairo_mask(cr, rim);
    cairo_pattern_destroy(rim);
    cairo_restore(cr);
}
} // namespace data
