// SPDX-License-Identifier: MIT
// The mouse pointer (data/mouse.tga): an arrow with alpha whose tip is at the picture's pixel that the
// game puts on the pointer.
#pragma once

#include "layout/screen.h"

#include <cairo.h>

namespace data {

constexpr int pointerSize = 40;

cairo_surface_t* paintPointer();

} // namespace data
