// SPDX-License-Identifier: MIT
#include "sheet.h"

#include "words.h"

#include <cmath>
#include <string>

namespace data {

namespace {

// The field draws this at each cube's corner and the statistics panel two pixels further left and up,
// so the shape sits inside (252, 2)-(288, 40) and falls right and down from the cube.
void paintCubeShadow(cairo_t* cr) {
    const Rect& r = sheet::cubeShadow;
    // The painters that translate work the same way: save, move the origin to the rectangle's
    // corner, draw in local coordinates, restore. Without the restore, the next painter would
    // start from a shifted origin and land in the wrong place on the sheet.
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    softShadow(
        cr, r.width(), r.height(), [](cairo_t* c) { roundedRect(c, 0, 0, 27, 27, 5); }, 5, 6, 4, 0.6);
    cairo_restore(cr);
}

// The circle is centred in its rectangle, half the width and half the height from the corner, so
// moving or resizing sheet::ballShadow keeps it in the middle. The radius of 48 is fixed and does
// not follow the rectangle.
void paintBallShadow(cairo_t* cr) {
    const Rect& r = sheet::ballShadow;
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    softShadow(
        cr, r.width(), r.height(), [&](cairo_t* c) { circle(c, r.width() / 2.0, r.height() / 2.0, 48); }, 0,
        0, 12, 0.75);
    cairo_restore(cr);
}

// Paints one row of counter glyphs with its top at `row`. The columns come from
// sheet::digitGlyphs, so the score and best rows share the same x positions and differ only in
// height on the sheet and in colours.
void glyphRow(cairo_t* cr, int row, Colour top, Colour bottom, Colour outline) {
    for (const sheet::sGlyph& glyph : sheet::digitGlyphs) {
        // A space has no ink, so its cell stays transparent.
        if (glyph.lettre == ' ') continue;
        const char text[2] = {glyph.lettre, 0};
        const bool percent = glyph.lettre == '%';
        // The percent sign is set smaller than the digits, so that it needs less squeezing to fit
        // its cell.
        useFont(cr, Fonts::bold(), percent ? 16 : 22.5);
        cairo_text_extents_t ink;
        cairo_text_extents(cr, text, &ink);
        const double outlineWidth = 2.2;
        // The outline is stroked half inside and half outside the letter's edge, so it adds its
        // full width to the ink. One more pixel is kept free at the right. A cell 16 wide leaves
        // 16 - 1 - 2.2 = 12.8 for the ink.
        const double room = glyph.x2 - glyph.x1 - 1.0 - outlineWidth;
        // Only narrows, never widens: ink 14 wide in a room of 12.8 is scaled by about 0.91, while
        // a slim digit keeps its shape.
        const double squeeze = std::min(1.0, room / ink.width);
        const double baseline = row + 18.5;
        // x2 lies one past the cell, and the free column at the right is left out of the centring:
        // a cell from 10 to 26 has its centre at 17.5.
        const double centre = (glyph.x1 + glyph.x2 - 1) / 2.0;
        cairo_save(cr);
        // The clip is set before the translation and scaling, so it is the cell in sheet
        // coordinates. It stops the wider, offset shadow from spilling into the neighbouring
        // glyph's cell; the restore at the end of the pass lifts it for the next glyph.
        cairo_rectangle(cr, glyph.x1, row, glyph.x2 - glyph.x1, sheet::glyphHeight);
        cairo_clip(cr);
        // Translating before scaling puts the origin at the cell's centre, so the squeeze pulls
        // the glyph in evenly from both sides.
        cairo_translate(cr, centre, 0);
        cairo_scale(cr, squeeze, 1);
        // The pen position that centres the ink, not the advance width, on the origin. With a
        // bearing of 1.5 and ink 10 wide, left is -6.5 and the ink runs from -5 to 5.
        const double left = -(ink.x_bearing + ink.width / 2);
        // A soft drop shadow first keeps the digits readable over light and dark backgrounds alike.
        cairo_move_to(cr, left + 0.8, baseline + 1.2);
        cairo_text_path(cr, text);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        // One unit wider than the outline, so the shadow shows around it. It must be stroked
        // before gradientText paints the digit over it.
        cairo_set_line_width(cr, outlineWidth + 1);
        cairo_stroke(cr);
        gradientText(cr, text, left, baseline, Align::left, top, bottom, -ink.y_bearing, outline,
                     outlineWidth);
        cairo_restore(cr);
    }
}

void paintLid(cairo_t* cr) {
    const Rect& r = sheet::lid;
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    const double w = r.width(), frameBottom = 40;
    // A soft shade under the bottom rail, where the lid meets the field.
    cairo_rectangle(cr, 2, frameBottom - 2, w - 4, 5);
    // The gradient runs from y 38 to 43, fading to nothing. The frame is painted afterwards and
    // covers the upper part, so only the strip below the rail remains visible.
    setLinearGradient(cr, 0, frameBottom - 2, 0, frameBottom + 3, {{0, {0, 0, 0}, 0.45}, {1, {0, 0, 0}, 0}});
    cairo_fill(cr);

    // The frame: a brushed-metal ring around the window that covers the entry row.
    roundedRect(cr, 0.5, 0.5, w - 1, frameBottom, 6);
    // A second outline in the same path: with the even-odd rule below, the area inside both
    // rectangles becomes a hole. The winding rule would fill it, as both outlines run the same way
    // round.
    roundedRect(cr, 3.5, 4, w - 7, 31, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setLinearGradient(cr, 0, 0, 0, frameBottom,
                      {{0, {0.80, 0.84, 0.92}},
                       {0.12, {0.55, 0.60, 0.72}},
                       {0.85, {0.30, 0.34, 0.46}},
                       {1, {0.62, 0.66, 0.78}}});
    // Keeps both outlines in the path, so the stroke that follows edges the window as well as the
    // outside of the frame.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.08, 0.09, 0.16, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Back to the winding rule for the shapes below, which are drawn before the restore could
    // reset it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    // Tinted glass: the waiting cubes show through, dimmed and cooled.
    cairo_rectangle(cr, 4, 4.5, w - 8, 30);
    // The pane is half a pixel smaller than the window on each side, so it meets the inner edge of
    // the one-pixel rim. Its alpha stays near a half, which is what lets the cubes show.
    setLinearGradient(cr, 0, 4, 0, 35, {{0, {0.35, 0.50, 0.80}, 0.50}, {1, {0.05, 0.10, 0.30}, 0.55}});
    cairo_fill(cr);
    // Diagonal reflections across the glass.
    for (double x : {30.0, 44.0, 150.0, 232.0, 244.0}) {
        // Two of the strips are narrow and follow a wide one, like a double reflection. Comparing
        // doubles with == is exact here, because x comes from the same literals.
        const double width = (x == 44.0 || x == 244.0) ? 5 : 12;
        cairo_move_to(cr, x, 4.5);
        cairo_line_to(cr, x + width, 4.5);
        // The bottom edge lies 18 further left than the top: the strip at 30 spans 30 to 42 above
        // and 12 to 24 below. The five strips collect in one path and are filled together after
        // the loop.
        cairo_line_to(cr, x + width - 18, 34.5);
        cairo_line_to(cr, x - 18, 34.5);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_fill(cr);
    cairo_rectangle(cr, 4, 4.5, w - 8, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.30);
    cairo_fill(cr);

    // Rivets and the arrow that shows where the cubes come in.
    for (double x : {10.0, w / 2, w - 10}) {
        // Puts a rivet in the top and the bottom rail at each x; the six circles share the fill
        // below.
        for (double y : {2.2, frameBottom - 2.2}) {
            circle(cr, x, y, 1.3);
        }
    }
    cairo_set_source_rgba(cr, 0.95, 0.97, 1, 0.85);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // Three chevrons pointing right, at x 24, 31 and 38. They stay between y 35.5 and 39.5,
        // within the bottom rail below the window.
        const double x = 24 + i * 7;
        cairo_move_to(cr, x, frameBottom - 4.5);
        cairo_line_to(cr, x + 4, frameBottom - 2.5);
        cairo_line_to(cr, x, frameBottom - 0.5);
    }
    cairo_set_source_rgba(cr, 1.0, 0.85, 0.35, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The plate under a title laid over the play screen (GAME OVER, PAUSED), drawn with the origin at the
// corner of `r`: rounded by `radius`, filled top to bottom with `fill`, its rim `rim` at 0.9.
void paintTitlePlate(cairo_t* cr, const Rect& r, double radius, ColourStops fill, Colour rim) {
    // The inset of 1 leaves room for the outer half of the 1.5 wide rim, 0.75, so the stroke stays
    // inside the rectangle.
    roundedRect(cr, 1, 1, r.width() - 2, r.height() - 2, radius);
    setLinearGradient(cr, 0, 0, 0, r.height(), fill);
    cairo_fill_preserve(cr);
    setColour(cr, rim, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The plate comes first, then the title over it. The title's size is fitted to the translated
// word, which may be longer than the English one.
void paintGameOver(cairo_t* cr) {
    const Rect& r = sheet::gameOver;
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    paintTitlePlate(cr, r, 8, {{0, {0.18, 0.06, 0.12}, 0.88}, {1, {0.05, 0.02, 0.06}, 0.92}},
                    {1.0, 0.55, 0.30});
    const char* title = _("GAME OVER");
    // The last number is the same floor, 13, that fittedSize gets below; change both together. The
    // other word boxes in this group of painters follow the same rule. Each box is closed by
    // endWordBox once its text is drawn.
    startWordBox(cr, "game over", 2, 2, r.width() - 2, r.height() - 2, 13);
    useFont(cr, Fonts::bold(), fittedSize(cr, Fonts::bold(), {title}, r.width() - 14, 19, 13));
    gradientText(cr, title, r.width() / 2.0, 22.5, Align::centre, {1.0, 0.92, 0.45}, {1.0, 0.35, 0.15}, 14,
                 {0.25, 0.02, 0.02}, 2.5);
    endWordBox();
    cairo_restore(cr);
}

// A small label switch: a dark pill with light text whose middle height meets the strike line.
void paintSwitchLabel(cairo_t* cr, const Rect& r, const char* name, const char* label, double fontSize,
                      double baseline) {
    // Serves the music and effects switches, the three paces and today's game. The callers pass
    // the baseline because the two kinds of label need different heights, 13.4 and 12.2.
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    roundedRect(cr, 0.5, 0.5, r.width() - 1, r.height() - 1, 4);
    cairo_set_source_rgba(cr, 0.06, 0.10, 0.24, 0.75);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.55, 0.75, 1.0, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    startWordBox(cr, name, 0, 0, r.width(), r.height(), 7);
    // Four pixels of the width are held back, two on each side, so a fitted word does not touch
    // the pill's rim.
    useFont(cr, Fonts::bold(), fittedSize(cr, Fonts::bold(), {label}, r.width() - 4, fontSize, 7));
    outlinedText(cr, label, r.width() / 2.0, baseline, Align::centre, {0.88, 0.95, 1.0}, {0.02, 0.04, 0.12},
                 1.6);
    endWordBox();
    cairo_restore(cr);
}

// Built like paintGameOver, with a larger title and 16 as the floor in both the word box and the
// fitted size.
void paintPaused(cairo_t* cr) {
    const Rect& r = sheet::paused;
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    paintTitlePlate(cr, r, 10, {{0, {0.06, 0.12, 0.30}, 0.90}, {1, {0.02, 0.04, 0.12}, 0.94}},
                    {0.55, 0.78, 1.0});
    const char* title = _("PAUSED");
    startWordBox(cr, "paused", 2, 2, r.width() - 2, r.height() - 2, 16);
    useFont(cr, Fonts::bold(), fittedSize(cr, Fonts::bold(), {title}, r.width() - 16, 28, 16));
    gradientText(cr, title, r.width() / 2.0, 35, Align::centre, {0.92, 0.98, 1.0}, {0.35, 0.70, 1.0}, 22,
                 {0.02, 0.05, 0.20}, 3);
    endWordBox();
    cairo_restore(cr);
}

void paintReplay(cairo_t* cr) {
    const Rect& r = sheet::replay;
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    paintTitlePlate(cr, r, 7, {{0, {0.30, 0.06, 0.06}, 0.90}, {1, {0.12, 0.02, 0.02}, 0.94}},
                    {1.0, 0.60, 0.45});
    // TRANSLATORS: laid over the field while a recorded game is watched again.
    const char* title = _("REPLAY");
    startWordBox(cr, "replay", 2, 2, r.width() - 2, r.height() - 2, 12);
    useFont(cr, Fonts::bold(), fittedSize(cr, Fonts::bold(), {title}, r.width() - 12, 18, 12));
    gradientText(cr, title, r.width() / 2.0, 22, Align::centre, {1.0, 0.95, 0.85}, {1.0, 0.55, 0.35}, 14,
                 {0.20, 0.02, 0.02}, 2.5);
    endWordBox();
    cairo_restore(cr);
}

// A glowing frame around one cell, clear inside so that the cube under it shows.
void paintLanding(cairo_t* cr) {
    const Rect& r = sheet::landing;
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    // The inset of 1.5 is half of the wider stroke, so the frame's outer edge falls exactly on the
    // rectangle. Nothing is filled, which keeps the middle transparent.
    roundedRect(cr, 1.5, 1.5, r.width() - 3, r.height() - 3, 6);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.55);
    cairo_set_line_width(cr, 3);
    // The path is kept and stroked again in yellow. The 1.6 line over the 3 wide dark one leaves
    // 0.7 of dark on either side, so the frame stands out on bright cubes too.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1.0, 0.95, 0.30, 1.0);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintLandingOut(cairo_t* cr) {
    const Rect& r = sheet::landingOut;
    cairo_save(cr);
    cairo_translate(cr, r.x1, r.y1);
    // Half a pixel of inset centres the one-pixel rim on a pixel row, so its straight edges come
    // out sharp.
    roundedRect(cr, 0.5, 0.5, r.width() - 1, r.height() - 1, 5);
    cairo_set_source_rgba(cr, 0.30, 0.04, 0.04, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1.0, 0.55, 0.40, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // TRANSLATORS: shown where a throw would land outside the field; a short word.
    const char* word = _("out");
    startWordBox(cr, "out", 0, 0, r.width(), r.height(), 8);
    useFont(cr, Fonts::bold(), fittedSize(cr, Fonts::bold(), {word}, r.width() - 4, 13, 8));
    outlinedText(cr, word, r.width() / 2.0, 14.5, Align::centre, {1.0, 0.92, 0.85}, {0.20, 0.02, 0.02}, 1.6);
    endWordBox();
    cairo_restore(cr);
}

// No translation here: the button takes sheet coordinates, so the rectangle's corner is added to
// each position.
void paintHelp(cairo_t* cr) {
    const Rect& r = sheet::help;
    glossyButton(cr, "help", r.x1 + 1, r.y1 + 1.5, r.width() - 2, r.height() - 3, {0.20, 0.45, 0.85},
                 _("Help"), 10, 7);
}

} // namespace

std::vector<NamedRect> sheetRectangles() {
    std::vector<NamedRect> rects;
    // One name per colour. If cubeColours grows, the extra entries are null pointers until names
    // are added; if it shrinks, the initialiser no longer compiles. NamedRect keeps only the
    // pointer, so names must outlive the list, as these literals do.
    static const char* cubeNames[cubeColours] = {"cube 0", "cube 1", "cube 2", "cube 3", "cube 4"};
    for (int c = 0; c < cubeColours; ++c) rects.push_back({cubeNames[c], sheet::cube(c)});
    rects.insert(rects.end(), {
                                  {"column backing", sheet::columnBacking},
                                  {"cube shadow", sheet::cubeShadow},
                                  {"ball", sheet::ball},
                                  {"ball shadow", sheet::ballShadow},
                                  {"score digits", sheet::digitsRow(sheet::scoreDigitsRow)},
                                  {"best digits", sheet::digitsRow(sheet::bestDigitsRow)},
                                  {"lid", sheet::lid},
                                  {"game over", sheet::gameOver},
                                  {"play", sheet::play},
                                  {"quit", sheet::quit},
                                  {"help", sheet::help},
                                  {"music", sheet::musicSwitch},
                                  {"effects", sheet::effectsSwitch},
                                  {"speed", sheet::speedBonus},
                                  {"hammer", sheet::hammerBonus},
                                  {"bomb", sheet::bombBonus},
                                  {"paused", sheet::paused},
                                  {"replay", sheet::replay},
                                  {"landing", sheet::landing},
                                  {"out", sheet::landingOut},
                                  {"relaxed", sheet::pace(0)},
                                  {"classic", sheet::pace(1)},
                                  {"fast", sheet::pace(2)},
                                  {"today", sheet::today},
                              });
    return rects;
}

// Paints the pieces one after another on a new square surface. The painters take their places from
// the sheet:: rectangles, so a picture is moved by changing its rectangle. The caller owns the
// returned surface and must destroy it.
cairo_surface_t* paintSheet() {
    cairo_surface_t* surface = newSurface(sheet::size, sheet::size);
    cairo_t* cr = cairo_create(surface);
    startPicture("sprites");
    for (int c = 0; c < cubeColours; ++c) paintCube(cr, c, sheet::cube(c).x1, sheet::cube(c).y1, 30);
    paintCubeShadow(cr);
    paintBallShadow(cr);
    paintBall(cr, (sheet::ball.x1 + sheet::ball.x2) / 2.0, (sheet::ball.y1 + sheet::ball.y2) / 2.0, 58);
    glyphRow(cr, sheet::scoreDigitsRow, {1.0, 0.97, 0.62}, {1.0, 0.60, 0.05}, {0.28, 0.12, 0.0});
    glyphRow(cr, sheet::bestDigitsRow, {0.90, 0.98, 1.0}, {0.35, 0.72, 1.0}, {0.03, 0.08, 0.25});
    paintLid(cr);
    paintGameOver(cr);
    // TRANSLATORS: the play screen's buttons and switches (Play, Quit, Help, Music, Effects) have little
    // room: a long word is drawn smaller, down to a readable floor, and the build's checks fail beyond it.
    const char* play = _("Play");
    glossyButton(cr, "play", sheet::play.x1 + 1.5, sheet::play.y1 + 1.5, sheet::play.width() - 3,
                 sheet::play.height() - 3, {0.20, 0.68, 0.22}, play, 19, 10);
    glossyButton(cr, "quit", sheet::quit.x1 + 1.5, sheet::quit.y1 + 1.5, sheet::quit.width() - 3,
                 sheet::quit.height() - 3, {0.80, 0.20, 0.18}, _("Quit"), 17, 10);
    paintHelp(cr);
    paintSwitchLabel(cr, sheet::musicSwitch, "music", _("Music"), 10.5, 13.4);
    paintSwitchLabel(cr, sheet::effectsSwitch, "effects", _("Effects"), 10.5, 13.4);
    // The index ties three things together: the box name, the label and sheet::pace(pace) must all
    // list relaxed, classic and fast in this order. The labels are not static, so _() is asked
    // again on each call.
    static const char* const paceBoxes[] = {"relaxed", "classic", "fast"};
    // TRANSLATORS: the paces of the next game and today's game, left of Quit; little room, as above.
    const char* const paceNames[] = {_("Relaxed"), _("Classic"), _("Fast")};
    for (int pace = 0; pace < 3; ++pace)
        paintSwitchLabel(cr, sheet::pace(pace), paceBoxes[pace], paceNames[pace], 11, 12.2);
    paintSwitchLabel(cr, sheet::today, "today", _("Today"), 11, 12.2);
    paintBonusIcon(cr, Bonus::speed, sheet::speedBonus.x1, sheet::speedBonus.y1);
    paintBonusIcon(cr, Bonus::hammer, sheet::hammerBonus.x1, sheet::hammerBonus.y1);
    paintBonusIcon(cr, Bonus::bomb, sheet::bombBonus.x1, sheet::bombBonus.y1);
    paintPaused(cr);
    paintReplay(cr);
    paintLanding(cr);
    paintLandingOut(cr);
    // Releases only the drawing context; the surface has its own reference and lives on for the
    // caller.
    cairo_destroy(cr);
    return surface;
}

} // namespace data
