// SPDX-License-Identifier: MIT
// The sizes stated in the headers of the six picture formats, and the chunk lengths of a PNG.
// A guard in front of the platform's decoders, which allocate a surface of the stated size before they
// find the data short. Limits: only the first picture of a TIFF file is looked at, as the decoder
// reads only that one.
#include "srcs/KPictureSize.h"

#include "platform/picture.h"

#include <algorithm>

using platform::PictureFormat;

namespace {

// Little- and big-endian reads at an offset known to lie inside the bytes.
uint32_t le16(const uint8_t* at) {
    return at[0] | at[1] << 8;
}
uint32_t le32(const uint8_t* at) {
    return le16(at) | le16(at + 2) << 16;
}
uint32_t be16(const uint8_t* at) {
    return at[0] << 8 | at[1];
}
uint32_t be32(const uint8_t* at) {
    return be16(at) << 16 | be16(at + 2);
}

bool targaSize(const uint8_t* bytes, std::size_t size, uint32_t& width, uint32_t& height) {
    if (size < 18) return false;
    width = le16(bytes + 12);
    height = le16(bytes + 14);
    return true;
}

bool bitmapSize(const uint8_t* bytes, std::size_t size, uint32_t& width, uint32_t& height) {
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    if (le32(bytes + 14) == 12) {
        width = le16(bytes + 18);
        height = le16(bytes + 20);
        return true;
    }
    // 32-bit signed fields; a negative height means rows top first.
    const int32_t signedWidth = static_cast<int32_t>(le32(bytes + 18));
    const int32_t signedHeight = static_cast<int32_t>(le32(bytes + 22));
    width = signedWidth < 0 ? 0u - static_cast<uint32_t>(signedWidth) : static_cast<uint32_t>(signedWidth);
    height =
        signedHeight < 0 ? 0u - static_cast<uint32_t>(signedHeight) : static_cast<uint32_t>(signedHeight);
    return true;
}

bool pcxSize(const uint8_t* bytes, std::size_t size, uint32_t& width, uint32_t& height) {
    if (size < 12) return false;
    // Inclusive bounds in signed 16 bits, as the decoder reads them: a minimum of 0x9000 is -28672,
    // so it widens the picture. A maximum below its minimum is the decoder's to refuse.
    auto extent = [bytes](int low, int high) {
        const int first = static_cast<int16_t>(le16(bytes + low));
        const int last = static_cast<int16_t>(le16(bytes + high));
        return last >= first ? static_cast<uint32_t>(last - first + 1) : 0u;
    };
    width = extent(4, 8);
    height = extent(6, 10);
    return true;
}

bool pngSize(const uint8_t* bytes, std::size_t size, uint32_t& width, uint32_t& height) {
    if (size < 24 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return false;
    width = be32(bytes + 16);
    height = be32(bytes + 20);
    return true;
}

// The first start-of-frame segment; every marker segment but the standalone ones carries its length.
bool jpegSize(const uint8_t* bytes, std::size_t size, uint32_t& width, uint32_t& height) {
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    std::size_t at = 2;
    while (at + 4 <= size) {
        // Stray bytes between segments are skipped, as the decoder skips them.
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // A stuffed zero (FF 00) is no marker: the decoder skips the pair and looks for the next one.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) return false;
            height = be16(bytes + at + 5);
            width = be16(bytes + at + 7);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;
        at += 2 + be16(bytes + at + 2);
    }
    return false;
}

// The first value of each of `count` tags in the first directory of a TIFF file, as the decoder
// reads them: the first of repeated tags, the first of several values. found[i] tells whether tags[i]
// was there with an integer value inside the file. False when the file is no TIFF.
bool tiffTags(const uint8_t* bytes, std::size_t size, const uint16_t* tags, uint32_t* values, bool* found,
              int count) {
    for (int t = 0; t < count; ++t) found[t] = false;
    if (size < 8) return false;
    const bool little = bytes[0] == 'I' && bytes[1] == 'I';
    if (!little && !(bytes[0] == 'M' && bytes[1] == 'M')) return false;
    auto u16 = [little](const uint8_t* at) { return little ? le16(at) : be16(at); };
    auto u32 = [little](const uint8_t* at) { return little ? le32(at) : be32(at); };
    const uint32_t directory = u32(bytes + 4);
    if (directory > size || size - directory < 2) return false;
    const uint32_t entries = u16(bytes + directory);
    for (uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + static_cast<std::size_t>(i) * 12;
        if (entry + 12 > size) break;
        const uint32_t tag = u16(bytes + entry);
        int t = 0;
        while (t < count && (tags[t] != tag || found[t])) ++t;
        if (t == count) continue;
        // An integer of a byte, a short or a long, signed or not: in the entry itself when all the
        // values fit its four bytes, else at the offset the entry holds.
        const uint32_t type = u16(bytes + entry + 2);
        const uint32_t width = type == 1 || type == 6   ? 1
                               : type == 3 || type == 8 ? 2
                               : type == 4 || type == 9 ? 4
                                                        : 0;
        if (width == 0) continue;
        const uint32_t valueCount = u32(bytes + entry + 4);
        std::size_t at = entry + 8;
        if (valueCount > 4 / width) {
            at = u32(bytes + entry + 8);
            if (at > size || size - at < width) continue;
        }
        values[t] = width == 1 ? bytes[at] : width == 2 ? u16(bytes + at) : u32(bytes + at);
        found[t] = true;
    }
    return true;
}

bool tiffSize(const uint8_t* bytes, std::size_t size, uint32_t& width, uint32_t& height) {
    const uint16_t tags[2] = {256, 257};
    uint32_t values[2] = {};
    bool found[2] = {};
    if (!tiffTags(bytes, size, tags, values, found, 2) || !found[0] || !found[1]) return false;
    width = values[0];
    height = values[1];
    return true;
}

// The decoder reads a strip or a tile at a time into a buffer of its own, sized by the samples per
// pixel and bits per sample the file states: a small picture can still ask for gigabytes.
bool tiffBuffersArePlausible(const uint8_t* bytes, std::size_t size) {
    enum { kWidth, kHeight, kBits, kSamples, kRowsPerStrip, kTileWidth, kTileLength, kCount };
    const uint16_t tags[kCount] = {256, 257, 258, 277, 278, 322, 323};
    uint32_t values[kCount] = {0, 0, 1, 1, 0, 0, 0};
    bool found[kCount] = {};
    if (!tiffTags(bytes, size, tags, values, found, kCount)) return true;
    // In floating point: the product of four 32-bit fields overflows any integer.
    const double limit = 1 << 27;
    auto rowBytes = [&](double columns) {
        return columns * std::max<uint32_t>(values[kSamples], 1) * std::max<uint32_t>(values[kBits], 1) / 8;
    };
    const double height = values[kHeight];
    const double rows = found[kRowsPerStrip] ? std::min<double>(values[kRowsPerStrip], height) : height;
    return rowBytes(values[kWidth]) * rows <= limit &&
           rowBytes(values[kTileWidth]) * values[kTileLength] <= limit;
}

} // namespace

bool claimedPictureSize(const uint8_t* bytes, std::size_t size, PictureFormat format, uint32_t& width,
                        uint32_t& height) {
    switch (format) {
    case PictureFormat::targa:
        return targaSize(bytes, size, width, height);
    case PictureFormat::jpeg:
        return jpegSize(bytes, size, width, height);
    case PictureFormat::bitmap:
        return bitmapSize(bytes, size, width, height);
    case PictureFormat::png:
        return pngSize(bytes, size, width, height);
    case PictureFormat::pcx:
        return pcxSize(bytes, size, width, height);
    case PictureFormat::tiff:
        return tiffSize(bytes, size, width, height);
    }
    return false;
}

bool pictureDecodesWithinBounds(const uint8_t* bytes, std::size_t size, PictureFormat format) {
    if (format == PictureFormat::tiff) return tiffBuffersArePlausible(bytes, size);
    if (format != PictureFormat::png) return true;
    // Each chunk: a 4-byte length, a 4-byte type, the data, a 4-byte checksum; IEND ends the file.
    std::size_t at = 8;
    while (size >= 8 && at <= size - 8) {
        const uint32_t length = be32(bytes + at);
        if (length > size - at - 8 || size - at - 8 - length < 4) return false;
        if (bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D')
            return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

bool plausiblePictureSize(uint32_t width, uint32_t height) {
    return static_cast<uint64_t>(width) * height <= (uint64_t{1} << 25);
}
