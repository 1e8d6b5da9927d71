// SPDX-License-Identifier: MIT
#include "tests/picture_files.h"

#include <zlib.h>

namespace {

// Builds small picture files in memory, byte by byte, and returns each as a string that holds
// binary data, zero bytes included. The writers append through the little helpers here, which fix
// the byte order whatever the machine's own, and all but the JPEG one take their pixels from a
// TestPicture, whose rows run from the top. Each header is written before its pixels, so sizes and
// offsets are worked out first. The JPEG is a constant table instead.
void put8(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xff));
}
// Low byte first; put8 masks off the higher bits, so 0x0136 becomes 36 01.
void put16le(std::string& out, unsigned value) {
    put8(out, value);
    put8(out, value >> 8);
}
void put32le(std::string& out, uint32_t value) {
    put16le(out, value & 0xffff);
    put16le(out, value >> 16);
}
// High byte first, the order PNG uses for its lengths, sizes and checksums.
void put32be(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) put8(out, value >> shift);
}

// The type must have at least four characters, as exactly four are read. Empty data is fine: IEND
// becomes twelve bytes, a zero length, the type and the checksum.
void pngChunk(std::string& out, const char* type, const std::string& data) {
    put32be(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so these two are joined first.
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    put32be(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                             static_cast<uInt>(typed.size()))));
}

} // namespace

// Calls the function once per pixel, row by row from the top, and splits its 0xRRGGBBAA value into
// four bytes: 0xC8285AFF is stored as 200, 40, 90, 255.
TestPicture TestPicture::made(int width, int height, const std::function<uint32_t(int x, int y)>& rgbaOf) {
    TestPicture picture{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgbaOf(x, y);
            uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Storing into a byte keeps only the low eight bits of each shifted value, so no mask
            // is needed.
            p[0] = c >> 24;
            p[1] = c >> 16;
            p[2] = c >> 8;
            p[3] = c;
        }
    }
    return picture;
}

std::string targaFile(const TestPicture& picture, int bitsPerPixel) {
    std::string out;
    put8(out, 0); // no identification
    put8(out, 0); // no colour map
    put8(out, 2); // uncompressed true colour
    // The colour map's description, all zero since there is no map.
    out.append(5, '\0');
    put16le(out, 0);
    put16le(out, 0);
    put16le(out, picture.width);
    put16le(out, picture.height);
    put8(out, bitsPerPixel);
    put8(out, 0x20 | (bitsPerPixel == 32 ? 8 : 0)); // top row first, alpha bits
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            // Targa stores blue, green, red, the reverse of the picture's order.
            put8(out, p[2]);
            put8(out, p[1]);
            put8(out, p[0]);
            if (bitsPerPixel == 32) put8(out, p[3]);
        }
    }
    return out;
}

std::string bitmapFile(const TestPicture& picture) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of colour,
    // rounded up to 16.
    const int rowBytes = (picture.width * 3 + 3) / 4 * 4;
    const uint32_t dataBytes = static_cast<uint32_t>(rowBytes) * picture.height;
    std::string out = "BM";
    // The whole file's size: 54 bytes of headers (14 and 40), then the padded rows.
    put32le(out, 54 + dataBytes);
    put32le(out, 0);
    put32le(out, 54);
    put32le(out, 40);
    put32le(out, picture.width);
    put32le(out, picture.height); // bottom row first
    put16le(out, 1);
    put16le(out, 24);
    put32le(out, 0);
    put32le(out, dataBytes);
    put32le(out, 2835);
    put32le(out, 2835);
    put32le(out, 0);
    put32le(out, 0);
    // Runs upwards because a positive height in the header means that the bottom row is stored
    // first.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            put8(out, p[2]);
            put8(out, p[1]);
            put8(out, p[0]);
        }
        // Adds 0 to 3 bytes, none when the width is a multiple of four.
        out.append(rowBytes - picture.width * 3, '\0');
    }
    return out;
}

std::string pngFile(const TestPicture& picture, bool withAlpha) {
    std::string raw;
    for (int y = 0; y < picture.height; ++y) {
        put8(raw, 0); // no filter
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            raw.append(reinterpret_cast<const char*>(p), withAlpha ? 4 : 3);
        }
    }
    // On entry to compress2 this is the room available, on return the length really written, hence
    // the resize afterwards. Level 0 stores the data without compressing, yet still adds zlib's
    // framing, so the result is longer than the input.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 0);
    packed.resize(packedSize);

    std::string header;
    put32be(header, picture.width);
    put32be(header, picture.height);
    put8(header, 8);
    // Colour type 6 is RGB with alpha, 2 is RGB; it must agree with the bytes per pixel appended
    // above.
    put8(header, withAlpha ? 6 : 2);
    header.append(3, '\0');
    std::string out = "\x89PNG\r\n\x1a\n";
    // IHDR must come first and IEND last.
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", "");
    return out;
}

std::string pcxFile(const TestPicture& picture) {
    // Rounded up to an even count, as PCX wants: a width of 5 gives 6.
    const int bytesPerLine = (picture.width + 1) / 2 * 2;
    std::string out;
    put8(out, 10); // ZSoft
    put8(out, 5);  // version 3.0
    put8(out, 1);  // run-length encoded
    put8(out, 8);  // bits per pixel and plane
    put16le(out, 0);
    put16le(out, 0);
    // The header holds the last column and row, not the size: a width of 8 is stored as 7.
    put16le(out, picture.width - 1);
    put16le(out, picture.height - 1);
    put16le(out, 72);
    put16le(out, 72);
    out.append(48, '\0');
    put8(out, 0);
    put8(out, 3); // planes: red, green, blue
    put16le(out, bytesPerLine);
    put16le(out, 1);
    // Fills the header to its fixed 128 bytes; 70 are written by now, so 58 zeros follow.
    out.append(128 - out.size(), '\0');
    for (int y = 0; y < picture.height; ++y) {
        for (int plane = 0; plane < 3; ++plane) {
            for (int x = 0; x < bytesPerLine; ++x) {
                // The padding column gets 0, since asking for pixel(width, y) would read the next
                // row or past the end.
                const unsigned value = x < picture.width ? picture.pixel(x, y)[plane] : 0;
                // Bytes with both top bits set are counts, so 200 is written as c1 c8, while 40
                // stands alone.
                if (value >= 0xc0) put8(out, 0xc1); // a run of one, since the value would read as a count
                put8(out, value);
            }
        }
    }
    return out;
}

std::string tiffFile(const TestPicture& picture) {
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t dataBytes = static_cast<uint32_t>(picture.width) * picture.height * 3;
    const int entryCount = 10;
    const uint32_t ifd = 8;
    // The directory takes a 2-byte count, 12 bytes per entry and a 4-byte link, so the bit depths
    // lie at 8 + 2 + 120 + 4 = 134 and the pixels at 140.
    const uint32_t bitsAt = ifd + 2 + entryCount * 12 + 4;
    const uint32_t dataAt = bitsAt + 6;
    // TIFF wants entries in ascending tag order. A new entry needs entryCount raised too, which
    // also moves both offsets.
    const Entry entries[entryCount] = {
        {256, 4, 1, static_cast<uint32_t>(picture.width)},  // width
        {257, 4, 1, static_cast<uint32_t>(picture.height)}, // length
        {258, 3, 3, bitsAt},                                // bits per sample, at bitsAt
        {259, 3, 1, 1},                                     // no compression
        {262, 3, 1, 2},                                     // RGB
        {273, 4, 1, dataAt},                                // strip offset
        {277, 3, 1, 3},                                     // samples per pixel
        {278, 4, 1, static_cast<uint32_t>(picture.height)}, // rows per strip
        {279, 4, 1, dataBytes},                             // strip bytes
        {284, 3, 1, 1},                                     // samples interleaved
    };
    std::string out = "II*";
    put8(out, 0);
    put32le(out, ifd);
    put16le(out, entryCount);
    for (const Entry& e : entries) {
        put16le(out, e.tag);
        put16le(out, e.type);
        put32le(out, e.count);
        // A single 16-bit value sits in the first half of the four-byte field. Three do not fit,
        // so the bits entry holds their offset instead.
        if (e.type == 3 && e.count == 1) {
            put16le(out, e.value);
            put16le(out, 0);
        } else {
            put32le(out, e.value);
        }
    }
    // No further directory follows.
    put32le(out, 0);
    // These six bytes must land at bitsAt, directly before the pixels.
    for (int i = 0; i < 3; ++i) put16le(out, 8);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            out.append(reinterpret_cast<const char*>(picture.pixel(x, y)), 3);
    }
    return out;
}

std::string jpegFile() {
    // Quality 100, no chroma subsampling, no metadata.
    static const char bytes[] =
        "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43"
        "\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
        "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
        "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\xff\xdb\x00\x43\x01\x01\x01"
        "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
        "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
        "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\xff\xc0\x00\x11\x08\x00\x08\x00\x08\x03"
        "\x01\x11\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00\x14\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x09\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\xff\xc4\x00\x15\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x05\x0a\xff\xc4\x00\x14\x11\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\x3b\xc7\xa9\x81\xff\xd9";
    // The length is given because the data contains zero bytes, at which a plain conversion would
    // stop; the 1 taken off is the literal's own terminator.
    return std::string(bytes, sizeof bytes - 1);
}
