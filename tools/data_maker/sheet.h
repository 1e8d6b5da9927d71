// SPDX-License-Identifier: MIT
// The sprite sheet: every picture the game draws from, painted at the rectangles of layout/sheet.h.
#pragma once

#include "game_pieces.h"
#include "layout/sheet.h"
#include "paint.h"

#include <cairo.h>

#include <vector>

namespace data {

namespace sheet = layout::sheet;

struct NamedRect {
    const char* name;
    Rect rect;
};

// Every rectangle with a short name, for the preview.
std::vector<NamedRect> sheetRectangles();

cairo_surface_t* paintSheet();

} // namespace data
