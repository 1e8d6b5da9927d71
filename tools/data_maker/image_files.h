// SPDX-License-Identifier: MIT
// Writers for the picture formats the game and the program read: Targa (24 or 32 bits, uncompressed),
// 24-bit Windows bitmap, baseline JPEG and PNG, all from Cairo ARGB surfaces.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace data {

using Bytes = std::vector<unsigned char>;

// A Cairo write function that appends what it is given to the Bytes its closure points to.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length);

bool writeFile(const std::string& path, const Bytes& bytes);
bool writeText(const std::string& path, const std::string& text);

// Straight (not premultiplied) RGBA of the surface, row 0 at the top.
Bytes straightRgba(cairo_surface_t* surface);

Bytes tgaImage(cairo_surface_t* surface, bool withAlpha);
Bytes bmpImage(cairo_surface_t* surface);
bool jpegImage(cairo_surface_t* surface, int quality, Bytes& out);
bool pngImage(cairo_surface_t* surface, Bytes& out);

} // namespace data
