// SPDX-License-Identifier: MIT
// Pictures for review, not used by the game: the sprite sheet with every rectangle outlined and named,
// and play screens composed from the background and the sheet the way the game draws them.
#pragma once

#include <cairo.h>

namespace data {

cairo_surface_t* paintSheetPreview(cairo_surface_t* sheet);
enum class Scene {
    flight,  // a game under way, the ball high over the field, a bonus on a cube
    aiming,  // the same game, the ball pulled back on the pointer with the aiming line
    gameOver // the screen the game starts on
};
cairo_surface_t* composePlayScreen(cairo_surface_t* background, cairo_surface_t* sheet,
                                   cairo_surface_t* pointer, Scene scene);

} // namespace data
