// The sprite sheet: every picture the game draws from, at the rectangles the game's code names.
#pragma once

#include "game_pieces.h"
#include "paint.h"

#include <cairo.h>

#include <vector>

namespace data {

constexpr int sheetSize = 512;

// One glyph of the digit font: the character and its x range on the sheet.
struct Glyph {
    char character;
    int x1, x2;
};
constexpr int glyphHeight = 22;
constexpr int scoreDigitsRow = 231;
constexpr int bestDigitsRow = 262;
const std::vector<Glyph>& digitGlyphs();

struct NamedRect {
    const char* name;
    Rect rect;
};

namespace sheet {
constexpr Rect cube(int colour) {
    return {50 * colour, 0, 50 * colour + 30, 30};
}
constexpr Rect cubeShadow = {252, 2, 288, 40};
constexpr Rect columnBacking = {250, 0, 288, 40};
constexpr Rect ball = {0, 67, 126, 205};
constexpr Rect ballShadow = {155, 67, 288, 205};
constexpr Rect lid = {11, 297, 316, 341};
constexpr Rect gameOver = {12, 355, 139, 386};
constexpr Rect play = {13, 396, 97, 435};
constexpr Rect quit = {196, 396, 255, 435};
constexpr Rect help = {399, 381, 432, 403};
constexpr Rect musicSwitch = {400, 404, 439, 421};
constexpr Rect effectsSwitch = {398, 425, 444, 443};
constexpr Rect speedBonus = {9, 469, 38, 497};
constexpr Rect hammerBonus = {45, 469, 69, 496};
constexpr Rect bombBonus = {72, 468, 98, 493};
// Drawn over the field while the game is paused.
constexpr Rect paused = {300, 0, 500, 50};
// Where the ball will land: an outline drawn 3 pixels up and left of the cube it frames, and the word
// shown at the landing point when it is off the field.
constexpr Rect landing = {300, 60, 336, 96};
constexpr Rect landingOut = {345, 60, 389, 80};
} // namespace sheet

// Every rectangle with a short name, for the preview.
std::vector<NamedRect> sheetRectangles();

cairo_surface_t* paintSheet();

} // namespace data
