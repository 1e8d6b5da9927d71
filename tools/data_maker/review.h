// Pictures for review, not used by the game: the sprite sheet with every rectangle outlined and named,
// and play screens composed from the background and the sheet the way the game draws them.
#pragma once

#include <cairo.h>

namespace data {

cairo_surface_t* paintSheetPreview(cairo_surface_t* sheet);
// A game under way (ball in flight, a bonus on the field) when `playing`, else the game-over screen.
cairo_surface_t* composePlayScreen(cairo_surface_t* background, cairo_surface_t* sheet,
                                   cairo_surface_t* pointer, bool playing);

} // namespace data
