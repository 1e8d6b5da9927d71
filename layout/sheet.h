// SPDX-License-Identifier: MIT
// The sprite sheet (data/sprites.tga): the rectangle of every picture the game draws from it, and the
// digit font's glyphs. The data tool paints the sheet at these rectangles and the game draws from them.
#pragma once

#include "layout/rect.h"

namespace layout::sheet {

constexpr int size = 512;

constexpr sRect cube(int colour) {
    return {50 * colour, 0, 50 * colour + 30, 30};
}
constexpr sRect cubeShadow = {252, 2, 288, 40};
constexpr sRect columnBacking = {250, 0, 288, 40};
constexpr sRect ball = {0, 67, 126, 205};
constexpr sRect ballShadow = {155, 67, 288, 205};
constexpr sRect lid = {11, 297, 316, 341};
constexpr sRect gameOver = {12, 355, 139, 386};
constexpr sRect play = {13, 396, 97, 435};
constexpr sRect quit = {196, 396, 255, 435};
constexpr sRect help = {399, 381, 432, 403};
constexpr sRect musicSwitch = {400, 404, 439, 421};
constexpr sRect effectsSwitch = {398, 425, 444, 443};
constexpr sRect speedBonus = {9, 469, 38, 497};
constexpr sRect hammerBonus = {45, 469, 69, 496};
constexpr sRect bombBonus = {72, 468, 98, 493};
// The names of the paces, in the order of EPace, and today's game's switch: labels of 70 x 16.
constexpr sRect pace(int index) {
    return {300, 110 + 20 * index, 370, 126 + 20 * index};
}
constexpr sRect today = {380, 110, 450, 126};
// Drawn over the lid while a recorded game is watched.
constexpr sRect replay = {400, 140, 500, 170};
// Drawn over the field while the game is paused.
constexpr sRect paused = {300, 0, 500, 50};
// Where the ball will land: an outline drawn 3 pixels up and left of the cube it frames, and the word
// shown at the landing point when it is off the field.
constexpr sRect landing = {300, 60, 336, 96};
constexpr int landingMargin = 3;
constexpr sRect landingOut = {345, 60, 389, 80};

// One glyph of the digit font: the character it draws and its left and right edges. The glyphs of a
// row of digits span glyphHeight pixels down from the row's top.
struct sGlyph {
    char lettre;
    int x1, x2;
};
constexpr int glyphCount = 12;
inline constexpr sGlyph digitGlyphs[glyphCount] = {
    {'0', 11, 26},  {'1', 27, 35},   {'2', 37, 49},   {'3', 51, 65},   {'4', 67, 81},   {'5', 83, 96},
    {'6', 99, 112}, {'7', 114, 126}, {'8', 128, 141}, {'9', 143, 156}, {'%', 161, 174}, {' ', 176, 186},
};
// The glyph a character without one of its own draws.
constexpr int blankGlyph = 11;
constexpr int glyphHeight = 22;
// The tops of the two rows: the score's gold digits, and the blue ones of the best score and the
// statistics.
constexpr int scoreDigitsRow = 231;
constexpr int bestDigitsRow = 262;
// The whole row of glyphs whose top is `top`.
constexpr sRect digitsRow(int top) {
    return {digitGlyphs[0].x1, top, digitGlyphs[glyphCount - 1].x2, top + glyphHeight};
}

} // namespace layout::sheet
