// SPDX-License-Identifier: MIT
#include "pointer.h"

#include "paint.h"

namespace data {

namespace {

// The arrow's tip is the pixel the game puts on the pointer.
constexpr int tipX = layout::screen::pointerTipX, tipY = layout::screen::pointerTipY;

// Starts at the tip, goes down the left edge, round the tail and back by the right barb. All
// points are offsets from the tip, so the arrow moves with it.
void arrowPath(cairo_t* cr) {
    const double x = tipX, y = tipY;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + 19);
    cairo_line_to(cr, x + 4.6, y + 14.8);
    cairo_line_to(cr, x + 8.2, y + 22.4);
    cairo_line_to(cr, x + 11.2, y + 21);
    cairo_line_to(cr, x + 7.7, y + 13.6);
    cairo_line_to(cr, x + 13.6, y + 13.6);
    cairo_close_path(cr);
}

} // namespace

cairo_surface_t* paintPointer() {
    cairo_surface_t* surface = newSurface(pointerSize, pointerSize);
    cairo_t* cr = cairo_create(surface);
    softShadow(cr, pointerSize, pointerSize, arrowPath, 2, 3, 3, 0.55);
    // The shadow built its path in a context of its own, so the arrow is laid out again here.
    arrowPath(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.12);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    setLinearGradient(cr, tipX, tipY, tipX + 10, tipY + 22, {{0, {1.0, 1.0, 1.0}}, {1, {0.80, 0.86, 1.0}}});
    // Filling after the stroke covers its inner half and leaves a dark rim about 0.8 wide.
    cairo_fill(cr);
    cairo_destroy(cr);
    return surface;
}

} // namespace data
