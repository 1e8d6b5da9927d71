// SPDX-License-Identifier: MIT
// Picture files written by tests: RGBA pixels, row 0 at the top, saved in the formats the engine reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TestPicture {
    int width;
    int height;
    std::vector<uint8_t> rgba;

    // Every pixel from a function of its column and row, giving red, green, blue and alpha.
    static TestPicture made(int width, int height, const std::function<uint32_t(int x, int y)>& rgbaOf);
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// The colour 0xRRGGBBAA.
constexpr uint32_t rgbaColour(int r, int g, int b, int a = 255) {
    return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(b) << 8 |
           static_cast<uint32_t>(a);
}

// Uncompressed Targa, top row first; 32 bits keep the alpha, 24 drop it.
std::string targaFile(const TestPicture& picture, int bitsPerPixel);
// 24-bit Windows bitmap.
std::string bitmapFile(const TestPicture& picture);
// 8-bit RGB or RGBA PNG, stored without compression.
std::string pngFile(const TestPicture& picture, bool withAlpha);
// 24-bit PCX, three run-length-encoded planes.
std::string pcxFile(const TestPicture& picture);
// Uncompressed 24-bit TIFF.
std::string tiffFile(const TestPicture& picture);
// An 8 x 8 JPEG of one colour, jpegColour.
std::string jpegFile();
constexpr uint32_t jpegColour = rgbaColour(200, 40, 90);
