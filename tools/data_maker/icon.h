// SPDX-License-Identifier: MIT
// The program's icon, drawn in vectors at any size: the window icon compiled into the program, the
// desktop's fixed icon sizes and its scalable icon.
#pragma once

#include "image_files.h"

#include <cairo.h>

namespace data {

// The window icon compiled into the program.
constexpr int windowIconSize = 64;
// The sizes a desktop's icon theme holds the icon at, in pixels.
constexpr int desktopIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// The icon `size` pixels square; the caller destroys it.
cairo_surface_t* paintIcon(int size);
// The icon as an SVG document, drawn by the same strokes as every size above.
bool svgIcon(Bytes& out);

} // namespace data
