// The mouse pointer (data/mouse.tga): an arrow with alpha whose tip is at (15, 12) of the picture.
#pragma once

#include <cairo.h>

namespace data {

constexpr int pointerSize = 40;
constexpr int pointerTipX = 15, pointerTipY = 12;

cairo_surface_t* paintPointer();

} // namespace data
