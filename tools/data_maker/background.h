// SPDX-License-Identifier: MIT
// The play screen under everything (data/fond.tga): the field's well, the launcher, the statistics
// slots, the score labels, the switch and button places, the title and a line of how to play.
#pragma once

#include "layout/screen.h"

#include <cairo.h>

namespace data {

namespace screen = layout::screen;

// The backdrop alone (gradient and pattern), shared with the no-acceleration page.
void paintBackdrop(cairo_t* cr, int width, int height);

cairo_surface_t* paintBackground();

} // namespace data
