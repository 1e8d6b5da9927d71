// SPDX-License-Identifier: MIT
#include "background.h"

#include "game_pieces.h"
#include "paint.h"
#include "random.h"
#include "sheet.h"
#include "words.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace data {

namespace {

// Paints the still picture of the play screen with cairo, layer upon layer from back to front.
// paintBackground creates the surface and runs the steps in order: the backdrop first, as it
// covers everything, then each group of panels with its recesses, icons and text. Within a group
// the panel has to come before what lies on it. Places shared with the layout come from `screen`
// and `sheet`, while the panels' own frames are pixel numbers written here. Translated text is
// fitted to a box, since its length varies with the language.
const double pi = 3.14159265358979323846;

// Fills the path the caller has just built; y0 and y1 only place the ends of the gradient.
// cairo_fill uses the path up, so a caller that wants an outline as well must build it again.
void fillVertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom, double alpha = 1.0) {
    setLinearGradient(cr, 0, y0, 0, y1, {{0, top, alpha}, {1, bottom, alpha}});
    cairo_fill(cr);
}

// A raised panel with a bevelled metal rim and a dark face.
void panel(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The shadow goes down first, so the panel's body hides all of it but the part that sticks
    // out.
    softShadow(
        cr, screen::width, screen::height, [&](cairo_t* c) { roundedRect(c, x, y, w, h, radius); }, 3, 4, 6,
        0.55);
    roundedRect(cr, x, y, w, h, radius);
    fillVertical(cr, y, y + h, {0.42, 0.48, 0.66}, {0.16, 0.18, 0.30});
    // The dark face is inset by 2.5 pixels, and the lighter fill below it stays visible around it
    // as the metal rim.
    roundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, radius - 2);
    fillVertical(cr, y, y + h, {0.09, 0.11, 0.22}, {0.05, 0.06, 0.14});
    // The half-pixel inset puts a 1-pixel line exactly on one row of pixels: with x = 9 the left
    // edge runs along 9.5 and covers 9 to 10. On whole coordinates it would smear over two pixels.
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    cairo_set_source_rgba(cr, 0.75, 0.82, 1.0, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A recess cut into a panel: darker, with its shade on the upper left edge.
void recess(cairo_t* cr, double x, double y, double w, double h, double radius, double depth = 0.6) {
    roundedRect(cr, x, y, w, h, radius);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.04, depth);
    cairo_fill(cr);
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    // The edge runs from dark at the upper left through clear in the middle to pale at the lower
    // right, the reverse of a raised shape under the same light.
    setLinearGradient(cr, x, y, x + w, y + h,
                      {{0, {0, 0, 0}, 0.7}, {0.5, {0, 0, 0}, 0.0}, {1, {0.7, 0.8, 1.0}, 0.25}});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A bold label in the box (x1, y1)-(x2, y2), its size brought down towards `floor` where it is too wide.
void label(cairo_t* cr, const char* name, const char* text, double x, double baseline, Align align,
           double size, double floor, const Rect& box, Colour colour = {0.78, 0.86, 1.0}) {
    // The text has to be drawn between startWordBox and endWordBox, with the same box that limits
    // its size here.
    startWordBox(cr, name, box.x1, box.y1, box.x2, box.y2, floor);
    // Fits the text to 4 pixels less than the box's width, which leaves some room for the outline.
    useFont(cr, Fonts::bold(), fittedSize(cr, Fonts::bold(), {text}, box.width() - 4, size, floor));
    outlinedText(cr, text, x, baseline, align, colour, {0.0, 0.0, 0.06}, 2);
    endWordBox();
}

void paintWell(cairo_t* cr) {
    panel(cr, 9, 8, 320, 303, 10);
    // The cells: row 0, under the lid, is the entry row; the other eight are the field.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const double x = screen::cellX(c), y = screen::cellY(r);
            // The fill stops half a pixel short of the 30-pixel square on each side, which keeps a
            // thin gap around the cell.
            roundedRect(cr, x + 0.5, y + 0.5, 29, 29, 5);
            // The entry row gets almost twice the opacity of the field's rows, so it stands out as
            // a separate strip.
            cairo_set_source_rgba(cr, 0.22, 0.28, 0.50, r == 0 ? 0.5 : 0.28);
            cairo_fill(cr);
            roundedRect(cr, x + 1, y + 1, 28, 28, 4.5);
            setLinearGradient(cr, x, y, x + 30, y + 30, {{0, {0, 0, 0}, 0.55}, {1, {0.55, 0.65, 1.0}, 0.22}});
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
}

void paintLauncher(cairo_t* cr) {
    // The cradle is centred slightly right of and below the ball's rest position, and everything
    // in this method is placed from this centre.
    const double cx = screen::ballRestX + 3, cy = screen::ballRestY + 2;
    softShadow(
        cr, screen::width, screen::height, [&](cairo_t* c) { circle(c, cx, cy, 23); }, 2, 3, 5, 0.6);
    // The rails that hold the cradle under the field.
    for (int side : {-1, 1}) {
        // A rounded rectangle is placed by its left edge, so the left rail is moved back by its
        // own length: it spans cx - 56 to cx - 22, the right one cx + 22 to cx + 56. Their inner
        // ends reach 1 pixel under the disc of radius 23, which is painted afterwards and hides
        // the joint.
        roundedRect(cr, cx + side * 22 - (side < 0 ? 34 : 0), cy - 4, 34, 8, 3);
        fillVertical(cr, cy - 4, cy + 4, {0.62, 0.68, 0.82}, {0.22, 0.25, 0.36});
    }
    circle(cr, cx, cy, 23);
    setLinearGradient(cr, cx - 23, cy - 23, cx + 23, cy + 23,
                      {{0, {0.85, 0.89, 0.98}}, {0.5, {0.45, 0.50, 0.66}}, {1, {0.18, 0.20, 0.30}}});
    cairo_fill(cr);
    circle(cr, cx, cy, 18);
    // The light spot is shifted to the lower right, opposite to the disc's bright side, which
    // makes the middle look hollow.
    setRadialGradient(cr, cx + 3, cy + 3, 2, cx, cy, 18, {{0, {0.16, 0.20, 0.38}}, {1, {0.02, 0.03, 0.08}}});
    cairo_fill(cr);
    // A glowing ring says "grab me".
    circle(cr, cx, cy, 15.5);
    cairo_set_source_rgba(cr, 1.0, 0.85, 0.35, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void paintStatistics(cairo_t* cr) {
    panel(cr, 337, 150, 294, 158, 10);
    for (int i = 0; i < cubeColours; ++i) {
        const double x = screen::statisticsX(i);
        // The slot the colour's cube rides up and down in, with a tick every fifth of its travel.
        recess(cr, x - 1, screen::columnTop - 4, 34, screen::columnBottom - screen::columnTop + 36, 6, 0.7);
        // Adds five short lines, 16 pixels apart and rising from columnBottom, to one path that is
        // stroked once after the loop. They start at x + 34, a pixel to the right of the slot's
        // edge at x + 33. The 0.5 keeps each line on a single row of pixels.
        for (int k = 0; k <= 4; ++k) {
            const double y = screen::columnBottom - 16 * k - 0.5;
            cairo_move_to(cr, x + 34, y);
            cairo_line_to(cr, x + 38, y);
        }
        cairo_set_source_rgba(cr, 0.6, 0.7, 1.0, 0.45);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // 484 is the middle of both the box (340 to 628) and the panel (337 to 631); the three have to
    // move together.
    label(cr, "colours", _("Colours on the field"), 484, 164, Align::centre, 10, 7, {340, 152, 628, 170});
}

void paintScores(cairo_t* cr) {
    panel(cr, 337, 314, 212, 68, 10);
    // Each recess runs 3 pixels past its box's ends.
    const int recessRight = screen::scoreBoxRight + 3;
    // The width is worked out from the right edge, so both recesses end at the same place even if
    // scoreX and bestX differ.
    recess(cr, screen::scoreX - 3, screen::scoreY - 2, recessRight - (screen::scoreX - 3), 26, 5);
    recess(cr, screen::bestX - 3, screen::bestY - 2, recessRight - (screen::bestX - 3), 26, 5);
    // The labels have the panel's width left of the figures' recesses.
    label(cr, "score", _("SCORE"), screen::scoreX - 6, screen::scoreY + 16, Align::right, 9.5, 7,
          {340, screen::scoreY - 2, screen::scoreX - 4, screen::scoreY + 24}, {1.0, 0.85, 0.45});
    // Right-aligned text ends at bestX - 6, 3 pixels before the recess begins at bestX - 3.
    label(cr, "best", _("BEST"), screen::bestX - 6, screen::bestY + 16, Align::right, 9.5, 7,
          {340, screen::bestY - 2, screen::bestX - 4, screen::bestY + 24}, {0.62, 0.85, 1.0});
}

// Draws with whatever source colour the caller has set, both for the fills and for the stroked
// flag.
void noteIcon(cairo_t* cr, double x, double y) {
    ellipse(cr, x + 3, y + 10, 3, 2.3);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 5, y, 1.4, 10);
    cairo_fill(cr);
    cairo_move_to(cr, x + 6.4, y);
    cairo_curve_to(cr, x + 10, y + 2, x + 10, y + 4, x + 9, y + 6.5);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// Like the note, this takes the caller's current colour.
void speakerIcon(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x, y + 3.5);
    cairo_line_to(cr, x + 2.5, y + 3.5);
    cairo_line_to(cr, x + 6, y);
    cairo_line_to(cr, x + 6, y + 11);
    cairo_line_to(cr, x + 2.5, y + 7.5);
    cairo_line_to(cr, x, y + 7.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void paintSwitches(cairo_t* cr) {
    panel(cr, 554, 314, 77, 68, 10);
    // Set after the panel, which leaves its own source colour behind, and before the two icons,
    // which set none.
    cairo_set_source_rgba(cr, 0.72, 0.82, 1.0, 0.85);
    noteIcon(cr, 563, 322);
    speakerIcon(cr, 560.5, 343);
    useFont(cr, Fonts::bold(), 13);
    outlinedText(cr, "?", 572, 376, Align::centre, {0.72, 0.82, 1.0}, {0, 0, 0.06}, 2);
}

void paintButtonPlaces(cairo_t* cr) {
    panel(cr, 337, 410, 294, 62, 10);
    // The recess shows 3 pixels at the left and right of the button's sprite and 2 above and below
    // it, so it follows any change of the sprite's size.
    recess(cr, screen::playX - 3, screen::playY - 2, sheet::play.width() + 6, sheet::play.height() + 4, 14);
    recess(cr, screen::quitX - 3, screen::quitY - 2, sheet::quit.width() + 6, sheet::quit.height() + 4, 14);
}

void paintTitle(cairo_t* cr) {
    const double centre = 484, baseline = 92;
    // Three tumbling cubes behind the name.
    paintCube(cr, 0, 352, 26, 34);
    paintCube(cr, 3, 580, 20, 30);
    paintCube(cr, 2, 596, 62, 24);
    useFont(cr, Fonts::bold(), 62);
    cairo_save(cr);
    // cairo_text_path adds to the current path, so anything left over would be filled along with
    // the shadow.
    cairo_new_path(cr);
    // Measured with the 62-point font chosen above. The shadow is placed by hand, so its start is
    // half the width left of the centre, moved 3 pixels right and 4 down.
    const double width = textWidth(cr, "Vumo!");
    cairo_move_to(cr, centre - width / 2 + 3, baseline + 4);
    cairo_text_path(cr, "Vumo!");
    cairo_set_source_rgba(cr, 0, 0, 0.05, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    gradientText(cr, "Vumo!", centre, baseline, Align::centre, {1.0, 0.96, 0.60}, {1.0, 0.45, 0.12}, 45,
                 {0.20, 0.05, 0.10}, 4);
    label(cr, "subtitle", _("a cube-smashing puzzle"), centre, 112, Align::centre, 10.5, 7,
          {340, 100, 628, 117}, {0.70, 0.80, 1.0});

    // The "more games" mark over the link area.
    const Rect& link = screen::linkArea;
    recess(cr, link.x1, link.y1, link.width(), link.height(), 7, 0.5);
    // TRANSLATORS: the link to the publisher's other games, under the title; the mark "»" follows it.
    const std::string more = std::string(_("more games")) + " \xC2\xBB";
    startWordBox(cr, "more games", link.x1, link.y1, link.x2, link.y2, 7);
    // The size is fitted with the mark included, because the mark takes up part of the link's
    // width.
    useFont(cr, Fonts::bold(), fittedSize(cr, Fonts::bold(), {more}, link.width() - 6, 9, 7));
    // The horizontal place follows linkArea, but the baseline is a fixed number that has to be
    // changed by hand if the area moves up or down.
    outlinedText(cr, more.c_str(), (link.x1 + link.x2) / 2.0, 138.5, Align::centre, {1.0, 0.85, 0.45},
                 {0, 0, 0.06}, 1.5);
    endWordBox();
}

// `text` wrapped to `width` in at most `most` lines from the first baseline on, in the largest size from
// `size` down to `floor` that takes it in so many.
void paragraph(cairo_t* cr, const char* text, double x, double baseline, double width, int most, double size,
               double floor) {
    std::vector<std::string> lines;
    double used = size;
    // Shrinks the type in quarter steps and wraps again each time, until the text fits or the
    // floor is reached. From 10.5 down to 8 that is at most 11 tries. At the floor the lines are
    // accepted even if there are more than `most`, so a very long text runs further down rather
    // than being cut.
    for (;; used = std::max(floor, used - 0.25)) {
        useFont(cr, Fonts::regular(), used);
        lines = wrappedLines(cr, text, width);
        if (int(lines.size()) <= most || used <= floor) break;
    }
    // The lines close up with the type.
    const double leading = 13.5 * used / size;
    // At the full size of 10.5 the baselines are 13.5 apart, and at 8 they are 13.5 * 8 / 10.5 =
    // 10.3 apart.
    for (const std::string& line : lines) {
        outlinedText(cr, line.c_str(), x, baseline, Align::left, {0.82, 0.88, 1.0}, {0, 0, 0.06}, 1.5);
        baseline += leading;
    }
}

void paintHowToPlay(cairo_t* cr) {
    panel(cr, 9, 350, 320, 122, 10);
    label(cr, "how to play", _("HOW TO PLAY"), 20, 368, Align::left, 10.5, 7, {14, 355, 324, 372},
          {1.0, 0.85, 0.45});
    startWordBox(cr, "how to play text", 14, 372, 324, 428, 8);
    paragraph(cr,
              _("Press on the ball, pull it back and let go: it flies the other way and smashes the cube it "
                "lands on, with every cube of that colour touching it. Big groups score big!"),
              20, 384, 300, 3, 10.5, 8);
    endWordBox();
    // The three arrays run in parallel and must keep the same order. N_ only marks a name for
    // translation; the lookup happens through _() in the loop.
    const Bonus bonuses[] = {Bonus::speed, Bonus::hammer, Bonus::bomb};
    const char* names[] = {N_("Speed"), N_("Hammer"), N_("Bomb")};
    const char* boxes[] = {"speed", "hammer", "bomb"};
    for (int i = 0; i < 3; ++i) {
        // The icons start at 22, 124 and 226. Each label's box ends at x + 100, 2 pixels before
        // the next icon.
        const double x = 22 + i * 102;
        paintBonusIcon(cr, bonuses[i], x, 432);
        label(cr, boxes[i], _(names[i]), x + 32, 450, Align::left, 10, 7,
              {int(x) + 30, 436, int(x) + 100, 456}, {0.95, 0.95, 1.0});
    }
}

} // namespace

void paintBackdrop(cairo_t* cr, int width, int height) {
    cairo_rectangle(cr, 0, 0, width, height);
    setRadialGradient(cr, width * 0.55, height * 0.3, 20, width * 0.5, height * 0.5, width * 0.8,
                      {{0, {0.16, 0.20, 0.44}}, {0.6, {0.07, 0.08, 0.22}}, {1, {0.03, 0.03, 0.10}}});
    cairo_fill(cr);
    // Faint floating squares, like cubes far away.
    Random random(7);
    // Each pass draws size, place, angle, tint and opacity from one seeded sequence, so the
    // picture repeats from run to run. Adding, removing or reordering a draw changes every later
    // square.
    for (int i = 0; i < 70; ++i) {
        const double size = 6 + random.uniform() * 22;
        const double x = random.uniform() * width, y = random.uniform() * height;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The square is drawn around the origin, so it turns about its own centre. A quarter turn
        // is enough, as a square looks the same after 90 degrees.
        cairo_rotate(cr, random.uniform() * pi / 2);
        roundedRect(cr, -size / 2, -size / 2, size, size, size * 0.2);
        // The cast rounds down to a table index, which relies on uniform() staying below 1; a
        // value of exactly 1 would give cubeColours, one past the last colour.
        const Colour tint = cubeColour(int(random.uniform() * cubeColours));
        setColour(cr, tint, 0.04 + random.uniform() * 0.06);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// The surface outlives the drawing context destroyed here, and the caller has to release it.
cairo_surface_t* paintBackground() {
    cairo_surface_t* surface = newSurface(screen::width, screen::height);
    cairo_t* cr = cairo_create(surface);
    startPicture("fond");
    paintBackdrop(cr, screen::width, screen::height);
    paintWell(cr);
    paintLauncher(cr);
    paintStatistics(cr);
    paintScores(cr);
    paintSwitches(cr);
    paintButtonPlaces(cr);
    paintTitle(cr);
    paintHowToPlay(cr);
    cairo_destroy(cr);
    return surface;
}

} // namespace data
