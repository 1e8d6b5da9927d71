// SPDX-License-Identifier: MIT
// The resources compiled into the program: the start-up dialog's title picture (160 x 120, 24-bit
// BMP) and the window icon (PNG), written as the C++ source of platform::findResource.
#pragma once

#include <string>

#include <cairo.h>

namespace data {

// The dialog's picture itself; the caller destroys it.
cairo_surface_t* paintDialogPicture();

// The whole source file, or an empty string when a picture could not be made.
std::string resourcesSource();

} // namespace data
