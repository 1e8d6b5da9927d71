// The sizes stated in the headers of the six picture formats, and the chunk lengths of a PNG.
// Stands in for: nothing of the host; a guard in front of SDL_image's decoders, which allocate a
// surface of the stated size before they find the data short. Depends on: nothing.
// Limits: only the first picture of a TIFF file is looked at, as the decoder reads only that one.
#include "platform/picture_size.h"

namespace platform {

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

bool tiffSize(const uint8_t* bytes, std::size_t size, uint32_t& width, uint32_t& height) {
    if (size < 8) return false;
    const bool little = bytes[0] == 'I' && bytes[1] == 'I';
    if (!little && !(bytes[0] == 'M' && bytes[1] == 'M')) return false;
    auto u16 = [little](const uint8_t* at) { return little ? le16(at) : be16(at); };
    auto u32 = [little](const uint8_t* at) { return little ? le32(at) : be32(at); };
    const uint32_t directory = u32(bytes + 4);
    if (directory > size || size - directory < 2) return false;
    const uint32_t entries = u16(bytes + directory);
    bool haveWidth = false, haveHeight = false;
    for (uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + static_cast<std::size_t>(i) * 12;
        if (entry + 12 > size) break;
        const uint32_t tag = u16(bytes + entry);
        bool& have = tag == 256 ? haveWidth : haveHeight;
        // The decoder keeps the first of repeated tags.
        if ((tag != 256 && tag != 257) || have) continue;
        // One integer value of a byte, a short or a long, signed or not, held in the entry itself.
        uint32_t value = 0;
        switch (u16(bytes + entry + 2)) {
        case 1:
        case 6:
            value = bytes[entry + 8];
            break;
        case 3:
        case 8:
            value = u16(bytes + entry + 8);
            break;
        case 4:
        case 9:
            value = u32(bytes + entry + 8);
            break;
        default:
            continue;
        }
        (tag == 256 ? width : height) = value;
        have = true;
    }
    return haveWidth && haveHeight;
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

bool pictureFitsItsFile(const uint8_t* bytes, std::size_t size, PictureFormat format) {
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

} // namespace platform
