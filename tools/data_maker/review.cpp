// SPDX-License-Identifier: MIT
#include "review.h"

#include "background.h"
#include "paint.h"
#include "pointer.h"
#include "random.h"
#include "sheet.h"

#include <cstdio>
#include <string>
#include <vector>

namespace data {

namespace {

// Draws a sheet rectangle with its corner at (x, y), scaled about its centre like the game's blits.
void blit(cairo_t* cr, cairo_surface_t* sheet, const Rect& r, double x, double y, double zoom = 1,
          double alpha = 1) {
    cairo_save(cr);
    // The transforms apply to the drawing in reverse order: the rectangle is centred on the
    // origin, zoomed, then moved into place. A 30 x 30 rectangle at (100, 100) with zoom 0.5
    // covers 107.5 to 122.5 both ways.
    cairo_translate(cr, x + r.width() / 2.0, y + r.height() / 2.0);
    cairo_scale(cr, zoom, zoom);
    cairo_translate(cr, -r.width() / 2.0, -r.height() / 2.0);
    cairo_rectangle(cr, 0, 0, r.width(), r.height());
    // The clip keeps the neighbouring pictures of the sheet out; the final restore lifts it
    // together with the transforms.
    cairo_clip(cr);
    cairo_set_source_surface(cr, sheet, -r.x1, -r.y1);
    // Plain bilinear sampling without a prefilter, as a GL texture without mipmaps draws it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// `row` is the top of a strip of digits in the sheet. The pen moves on by each glyph's own width,
// and a character without a glyph draws nothing and takes no room.
void number(cairo_t* cr, cairo_surface_t* sheet, const char* text, int x, int y, int row) {
    for (const char* c = text; *c; ++c) {
        for (const sheet::sGlyph& glyph : sheet::digitGlyphs) {
            if (glyph.lettre != *c) continue;
            blit(cr, sheet, {glyph.x1, row, glyph.x2, row + sheet::glyphHeight}, x, y);
            x += glyph.x2 - glyph.x1;
        }
    }
}

// `z` is the height, with 100 for full size: 55 gives a zoom of 0.55 and moves the shadow by 11
// both ways, besides its fixed drop.
void ball(cairo_t* cr, cairo_surface_t* sheet, double x, double y, double z) {
    double zoom = z / 100, d = zoom * 20;
    // Below a height of 20 the ball stays at a fifth of its size and its shadow keeps only the
    // fixed drop.
    if (zoom < 0.2) {
        zoom = 0.2;
        d = 0;
    }
    blit(cr, sheet, sheet::ballShadow, int(x + d - screen::ballPictureLeft),
         int(y + d + screen::shadowDrop - screen::ballPictureUp), zoom);
    blit(cr, sheet, sheet::ball, int(x - screen::ballPictureLeft), int(y - screen::ballPictureUp), zoom);
}

struct Cell {
    int colour = -1; // -1: empty
    // An index into bonusIcons in composePlayScreen, or -1 for none.
    int bonus = -1;
};

} // namespace

cairo_surface_t* paintSheetPreview(cairo_surface_t* sheet) {
    // The sheet at twice its size over a checkerboard, each rectangle outlined and numbered, and a
    // legend of numbers, names and corners beside it.
    const int scale = 2, size = sheet::size * scale, legendWidth = 300;
    cairo_surface_t* surface = newSurface(size + legendWidth, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    // Squares of 16 pixels, or 8 of the sheet's own, show through wherever the sheet is
    // transparent.
    for (int y = 0; y < size; y += 16)
        for (int x = 0; x < size; x += 16) {
            const double shade = ((x + y) / 16) % 2 ? 0.30 : 0.38;
            cairo_set_source_rgb(cr, shade, shade, shade + 0.03);
            cairo_rectangle(cr, x, y, 16, 16);
            cairo_fill(cr);
        }
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, sheet, 0, 0);
    // Nearest sampling turns each sheet pixel into a sharp 2 x 2 block. The filter belongs to the
    // current source, so it is set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    const std::vector<NamedRect> rects = sheetRectangles();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i].rect;
        // The half pixel and the shorter sides keep the outline inside the rectangle: one 30 wide
        // at x1 = 0 has its lines centred on 0.5 and 59.5, within pixels 0 to 59.
        cairo_rectangle(cr, r.x1 * scale + 0.5, r.y1 * scale + 0.5, r.width() * scale - 1,
                        r.height() * scale - 1);
        cairo_set_source_rgba(cr, 0.2, 1.0, 0.4, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        const std::string tag = std::to_string(i + 1);
        useFont(cr, Fonts::bold(), 11);
        outlinedText(cr, tag.c_str(), r.x2 * scale - 3, r.y2 * scale - 3, Align::right, {1, 1, 0.5},
                     {0, 0, 0}, 2.5);
        char text[96];
        std::snprintf(text, sizeof text, "%2zu  %s  (%d, %d)-(%d, %d)", i + 1, rects[i].name, r.x1, r.y1,
                      r.x2, r.y2);
        useFont(cr, Fonts::regular(), 12);
        // With an outline width of 0 strokeOutline returns early and the legend is plain text.
        outlinedText(cr, text, size + 14, 28 + 20.0 * i, Align::left, {0.92, 0.95, 1.0}, {0, 0, 0}, 0);
    }
    cairo_destroy(cr);
    return surface;
}

// Paints from back to front, so the order of the blits decides what covers what; the pointer comes
// last. The three input surfaces are only read, and the caller destroys the result.
cairo_surface_t* composePlayScreen(cairo_surface_t* background, cairo_surface_t* sheet,
                                   cairo_surface_t* pointer, Scene scene) {
    const bool playing = scene != Scene::gameOver;
    // When the game is over the cells keep their -1, so no cubes are drawn on the field and the
    // percentages are 0.
    Cell field[9][9]; // [row][column]
    if (playing) {
        const int heights[9] = {5, 7, 6, 3, 8, 6, 4, 7, 5};
        // The fixed seed gives the same field on every run. Adding or reordering draws from it
        // changes the colours that follow.
        Random random(3);
        for (int c = 0; c < 9; ++c)
            for (int r = 9 - heights[c]; r < 9; ++r) field[r][c].colour = int(random.uniform() * cubeColours);
        // Five more cubes in the top row. The tallest column has 8 cubes and starts at row 1, so
        // none of them replaces a cube of the pile.
        for (int c = 0; c < 5; ++c) field[0][c].colour = int(random.uniform() * cubeColours);
        // Column 7 is filled from row 2 down, so there is a cube here to carry the bonus; 2
        // selects the bomb.
        field[6][7].bonus = 2;
    }

    cairo_surface_t* surface = newSurface(screen::width, screen::height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_surface(cr, background, 0, 0);
    cairo_paint(cr);
    const Rect bonusIcons[] = {sheet::speedBonus, sheet::hammerBonus, sheet::bombBonus};
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const Cell& cell = field[r][c];
            if (cell.colour < 0) continue;
            const int x = screen::cellX(c), y = screen::cellY(r);
            blit(cr, sheet, sheet::cubeShadow, x, y);
            blit(cr, sheet, sheet::cube(cell.colour), x, y);
            if (cell.bonus >= 0) blit(cr, sheet, bonusIcons[cell.bonus], x, y);
        }

    int counts[cubeColours] = {}, total = 0;
    // Starts at row 1, so the five cubes in the top row are left out and `total` is the sum of the
    // heights, 51.
    for (int r = 1; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (field[r][c].colour >= 0) {
                ++counts[field[r][c].colour];
                ++total;
            }
    for (int i = 0; i < cubeColours; ++i) {
        // The test avoids dividing by zero on an empty field. Both divisions round down: 10 cubes
        // of 51 give 19%, and a column raised by 15 pixels.
        const int percent = total ? counts[i] * 100 / total : 0, pc = percent * 8 / 10;
        const int x = screen::statisticsX(i);
        blit(cr, sheet, sheet::columnBacking, x, screen::columnBottom - pc);
        char text[8];
        std::snprintf(text, sizeof text, "%d%%", percent);
        number(cr, sheet, text, x + screen::percentRight, screen::columnBottom + screen::percentDown - pc,
               sheet::bestDigitsRow);
        blit(cr, sheet, sheet::cube(i), x, screen::columnBottom - pc);
    }
    number(cr, sheet, playing ? "1536" : "0", screen::scoreX, screen::scoreY, sheet::scoreDigitsRow);
    number(cr, sheet, "20480", screen::bestX, screen::bestY, sheet::bestDigitsRow);

    blit(cr, sheet, sheet::musicSwitch, screen::musicX, screen::musicY);
    blit(cr, sheet, sheet::effectsSwitch, screen::effectsX, screen::effectsY, playing ? 1.0 : 1.1);
    blit(cr, sheet, sheet::help, screen::helpX, screen::helpY);
    // A switch struck out, as the game shows it when it is off.
    const auto strike = [cr](int x, int y, int from, int to) {
        // The half pixel centres the line on one row of pixels, so it is not smeared over two.
        cairo_move_to(cr, x + from, y + screen::strikeDown + 0.5);
        cairo_line_to(cr, x + to, y + screen::strikeDown + 0.5);
        cairo_set_source_rgb(cr, 1.0, 0.8, 0.4);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
    if (playing)
        strike(screen::effectsX, screen::effectsY, screen::effectsStrikeFrom, screen::effectsStrikeTo);
    // Playing today's game, which has the classic pace; between games a normal one at the fast pace next.
    blit(cr, sheet, sheet::pace(playing ? 1 : 2), screen::paceX, screen::paceY);
    blit(cr, sheet, sheet::today, screen::todayX, screen::todayY);
    if (!playing) strike(screen::todayX, screen::todayY, screen::todayStrikeFrom, screen::todayStrikeTo);

    const int aimX = 196, aimY = 384;
    if (scene == Scene::aiming) {
        cairo_set_line_width(cr, 1);
        // The dark line goes first, as a shadow: it starts at the same point as the yellow one but
        // ends 3 pixels further right and down.
        cairo_move_to(cr, screen::aimingLineX + 0.5, screen::aimingLineY + 0.5);
        cairo_line_to(cr, aimX + 3.5, aimY + 3.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_stroke(cr);
        cairo_move_to(cr, screen::aimingLineX + 0.5, screen::aimingLineY + 0.5);
        cairo_line_to(cr, aimX + 0.5, aimY + 0.5);
        cairo_set_source_rgb(cr, 1, 1, 0);
        cairo_stroke(cr);
    }
    blit(cr, sheet, sheet::lid, screen::lidX, screen::lidY);
    blit(cr, sheet, sheet::play, screen::playX, screen::playY, playing ? 1.0 : 1.1);
    blit(cr, sheet, sheet::quit, screen::quitX, screen::quitY);
    if (scene == Scene::flight) ball(cr, sheet, 150, 190, 55);
    if (scene == Scene::aiming) ball(cr, sheet, aimX, aimY, 0);
    if (scene == Scene::gameOver) blit(cr, sheet, sheet::gameOver, screen::gameOverX, screen::gameOverY);
    const double pointerX = scene == Scene::flight ? 300 : scene == Scene::aiming ? aimX : 420;
    const double pointerY = scene == Scene::flight ? 330 : scene == Scene::aiming ? aimY : 440;
    // Shifts the picture by its tip, so the arrow's point and not its corner lands on the chosen
    // position; while aiming, that is the point passed to ball().
    cairo_set_source_surface(cr, pointer, pointerX - screen::pointerTipX, pointerY - screen::pointerTipY);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

} // namespace data
