// The size a picture file's header claims, read before the file is decoded, so that a garbled header
// cannot make a decoder ask for gigabytes. Depends on: nothing.
#pragma once

#include "platform/picture.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// The width and height the header of a file of `format` states; false when the header is too short
// or unreadable (the decoder then has the last word). Widths and heights are as the file states them,
// without sign.
bool claimedPictureSize(const uint8_t* bytes, std::size_t size, PictureFormat format, uint32_t& width,
                        uint32_t& height);

// Whether a picture of the claimed size is one this engine would hold: at most 2^25 pixels (128 MB as
// RGBA), far beyond any texture the game draws.
bool plausiblePictureSize(uint32_t width, uint32_t height);

} // namespace platform
