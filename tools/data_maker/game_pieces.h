// SPDX-License-Identifier: MIT
// The game's pieces, drawn on the sheet and again on the background, the help page, the dialog picture
// and the icon: the five cubes with their symbols, the ball and the three bonus icons.
#pragma once

#include "paint.h"

#include <cairo.h>

namespace data {

constexpr int cubeColours = 5;

Colour cubeColour(int colour);

// Draws cube `colour` with its top-left corner at (x, y), `size` pixels wide (30 on the sheet).
void paintCube(cairo_t* cr, int colour, double x, double y, double size);
// Draws the glossy ball centred at (cx, cy).
void paintBall(cairo_t* cr, double cx, double cy, double radius);

enum class Bonus { speed, hammer, bomb };
// Draws a bonus icon with its top-left corner at (x, y), 29 x 28 pixels at most.
void paintBonusIcon(cairo_t* cr, Bonus bonus, double x, double y);

} // namespace data
