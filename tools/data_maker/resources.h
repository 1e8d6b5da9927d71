// The resources compiled into the program: the start-up dialog's title picture (160 x 120, 24-bit
// BMP) and the window icon (PNG), written as the C++ source of platform::findResource.
#pragma once

#include <string>

#include <cairo.h>

namespace data {

// The pictures themselves; the caller destroys them.
cairo_surface_t* paintDialogPicture();
cairo_surface_t* paintIcon();

// The whole source file, or an empty string when a picture could not be made.
std::string resourcesSource();

} // namespace data
