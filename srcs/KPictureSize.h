// SPDX-License-Identifier: MIT
// What a picture file's header claims, read before the file is decoded, so that a garbled header
// cannot make a decoder ask for gigabytes or read far past the end. The engine asks these before it
// hands a file to the platform's decoder (srcs/KPictureFile.h). Depends on: nothing of the host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
enum class PictureFormat;
}

// The width and height the header of a file of `format` states; false when the header is too short
// or unreadable (the decoder then has the last word). Widths and heights are as the file states them,
// without sign.
bool claimedPictureSize(const uint8_t* bytes, std::size_t size, platform::PictureFormat format,
                        uint32_t& width, uint32_t& height);

// False when the file's own structure says it cannot be decoded within bounds. A PNG chunk running
// past the end of the file: the platform's PNG reader ignores short reads, so libpng would skip through
// the gigabytes such a chunk states, seconds of work for a file of a hundred bytes. A TIFF whose strips
// or tiles would each need more than 128 MB of the decoder's working memory. Other formats are taken
// as they are.
bool pictureDecodesWithinBounds(const uint8_t* bytes, std::size_t size, platform::PictureFormat format);

// Whether a picture of the claimed size is one this engine would hold: at most 2^25 pixels (128 MB as
// RGBA), far beyond any texture the game draws.
bool plausiblePictureSize(uint32_t width, uint32_t height);
