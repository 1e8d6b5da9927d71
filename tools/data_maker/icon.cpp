// SPDX-License-Identifier: MIT
#include "icon.h"

#include "game_pieces.h"
#include "paint.h"

#include <cairo-svg.h>

namespace data {

namespace {

// The design's own square; every size is this one scaled.
constexpr double designSize = 64;

// A soft shadow as nested translucent shapes, not a blur of pixels, so that the scalable icon stays
// vectors and every size gets the same falloff.
void layeredShadow(cairo_t* cr, double x, double y, double size, double radius, double spread, double alpha) {
    constexpr int layers = 6;
    for (int i = 0; i < layers; ++i) {
        const double grow = spread * (layers - i) / layers;
        roundedRect(cr, x - grow, y - grow, size + 2 * grow, size + 2 * grow, radius + grow);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / layers);
        cairo_fill(cr);
    }
}

// A big blue cube, a red one before it and the ball coming down on them, over the design's square.
void drawIcon(cairo_t* cr, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / designSize, size / designSize);
    layeredShadow(cr, 9, 21, 40, 8, 3, 0.5);
    paintCube(cr, 3, 4, 16, 44);
    layeredShadow(cr, 33, 33, 27, 5, 2.5, 0.45);
    paintCube(cr, 0, 30, 30, 30);
    paintBall(cr, 44, 17, 13);
    cairo_restore(cr);
}

} // namespace

cairo_surface_t* paintIcon(int size) {
    cairo_surface_t* surface = newSurface(size, size);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, size);
    cairo_destroy(cr);
    return surface;
}

bool svgIcon(Bytes& out) {
    out.clear();
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendBytes, &out, designSize, designSize);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, designSize);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn && !out.empty();
}

} // namespace data
