// SPDX-License-Identifier: MIT
// Picture files decoded into 8-bit red, green, blue and alpha, row 0 at the top. The caller reads the
// file and decides whether it may be decoded at all (srcs/KPictureFile.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class PictureFormat { targa, jpeg, bitmap, png, pcx, tiff };

class Picture {
public:
    // Decodes the `size` bytes of a whole file as `format`, dropping what was held before. A garbled
    // file leaves the picture empty (0 x 0). Returns whether a picture is held.
    bool decode(const uint8_t* file, std::size_t size, PictureFormat format);
    // Drops what was held: 0 x 0.
    void clear();

    int width() const { return _width; }
    int height() const { return _height; }
    // Bits per pixel of the format the file decoded to.
    int bitsPerPixel() const { return _bitsPerPixel; }
    // Whether the decoded format has an alpha channel.
    bool hasAlpha() const { return _hasAlpha; }
    // The 4 bytes (red, green, blue, alpha) of the pixel at column x of row y; alpha is 255 in a
    // picture without an alpha channel.
    const uint8_t* pixel(int x, int y) const {
        return &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4];
    }

private:
    std::vector<uint8_t> _rgba;
    int _width = 0;
    int _height = 0;
    int _bitsPerPixel = 0;
    bool _hasAlpha = false;
};

} // namespace platform
