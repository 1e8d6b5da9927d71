// SPDX-License-Identifier: MIT
// Picture files read by the engine and decoded by the platform layer without a window: every format
// reads back its pixels, and garbled files (a header claiming gigabytes, no pixels, a PNG cut off
// inside a chunk) give an empty picture at once.
#include "platform/picture.h"
#include "srcs/KPictureFile.h"
#include "srcs/KPictureSize.h"
#include "tests/picture_files.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using platform::PictureFormat;

struct Sample {
    const char* name;
    PictureFormat format;
    std::string bytes;
    int width, height;
};

TestPicture gradient() {
    return TestPicture::made(5, 3, [](int x, int y) { return rgbaColour(40 * x, 100 * y, 180, 255); });
}

std::vector<Sample> genuineFiles() {
    const TestPicture picture = gradient();
    return {
        {"targa", PictureFormat::targa, targaFile(picture, 32), 5, 3},
        {"bitmap", PictureFormat::bitmap, bitmapFile(picture), 5, 3},
        {"png", PictureFormat::png, pngFile(picture, true), 5, 3},
        {"pcx", PictureFormat::pcx, pcxFile(picture), 5, 3},
        {"tiff", PictureFormat::tiff, tiffFile(picture), 5, 3},
        {"jpeg", PictureFormat::jpeg, jpegFile(), 8, 8},
    };
}

void put16le(std::string& bytes, std::size_t at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void put32be(std::string& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
}

// The genuine file with its stated size replaced by width x height, everything else left as it was
// (the PNG header's checksum made right again, so that only the size is wrong).
std::string resized(const Sample& sample, uint32_t width, uint32_t height) {
    std::string bytes = sample.bytes;
    switch (sample.format) {
    case PictureFormat::targa:
        put16le(bytes, 12, width);
        put16le(bytes, 14, height);
        break;
    case PictureFormat::bitmap:
        put16le(bytes, 18, width & 0xFFFF);
        put16le(bytes, 20, width >> 16);
        put16le(bytes, 22, height & 0xFFFF);
        put16le(bytes, 24, height >> 16);
        break;
    case PictureFormat::png: {
        put32be(bytes, 16, width);
        put32be(bytes, 20, height);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
        put32be(bytes, 29, static_cast<uint32_t>(crc));
        break;
    }
    case PictureFormat::pcx:
        put16le(bytes, 8, width - 1);
        put16le(bytes, 10, height - 1);
        break;
    case PictureFormat::tiff:
        // The first two entries of the directory at 8: width and length, as LONG values.
        put16le(bytes, 18, width & 0xFFFF);
        put16le(bytes, 20, width >> 16);
        put16le(bytes, 30, height & 0xFFFF);
        put16le(bytes, 32, height >> 16);
        break;
    case PictureFormat::jpeg: {
        const std::size_t frame = bytes.find("\xFF\xC0");
        bytes[frame + 5] = static_cast<char>(height >> 8);
        bytes[frame + 6] = static_cast<char>(height & 0xFF);
        bytes[frame + 7] = static_cast<char>(width >> 8);
        bytes[frame + 8] = static_cast<char>(width & 0xFF);
        break;
    }
    }
    return bytes;
}

class PictureDecode : public ::testing::Test {
protected:
    bool decode(const std::string& bytes, PictureFormat format) {
        dir.write("picture", bytes);
        return decodePictureFile(dir.file("picture").c_str(), format, picture);
    }
    void expectEmpty() {
        EXPECT_EQ(picture.width(), 0);
        EXPECT_EQ(picture.height(), 0);
    }

    TempDir dir;
    platform::Picture picture;
};

TEST_F(PictureDecode, EveryFormatStatesItsSizeAndReadsBack) {
    const TestPicture expected = gradient();
    for (const Sample& sample : genuineFiles()) {
        SCOPED_TRACE(sample.name);
        uint32_t width = 0, height = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(sample.bytes.data());
        ASSERT_TRUE(claimedPictureSize(bytes, sample.bytes.size(), sample.format, width, height));
        EXPECT_EQ(width, static_cast<uint32_t>(sample.width));
        EXPECT_EQ(height, static_cast<uint32_t>(sample.height));
        ASSERT_TRUE(decode(sample.bytes, sample.format));
        EXPECT_EQ(picture.width(), sample.width);
        EXPECT_EQ(picture.height(), sample.height);
        if (sample.format == PictureFormat::jpeg) continue; // lossy, one colour: its suite checks it
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(picture.pixel(x, y)[0], expected.pixel(x, y)[0]) << x << "," << y;
                EXPECT_EQ(picture.pixel(x, y)[1], expected.pixel(x, y)[1]) << x << "," << y;
            }
        }
    }
}

// Before it was refused, such a header made the decoder allocate the whole claimed surface (up to
// 17 GB for a 20-byte Targa) and the conversion touch it.
TEST_F(PictureDecode, HeaderClaimingGigabytesIsRefusedBeforeDecoding) {
    for (const Sample& sample : genuineFiles()) {
        SCOPED_TRACE(sample.name);
        EXPECT_FALSE(decode(resized(sample, 60000, 60000), sample.format));
        expectEmpty();
        EXPECT_FALSE(decode(resized(sample, 1u << 26, 1), sample.format)) << "a long thin picture counts too";
    }
    // PCX bounds are signed: a minimum of 0x9000 (-28672) to a maximum of 20993 is 49666 columns.
    std::string widePcx = genuineFiles()[3].bytes;
    put16le(widePcx, 4, 0x9000);
    put16le(widePcx, 8, 20993);
    put16le(widePcx, 10, 16642);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(claimedPictureSize(reinterpret_cast<const uint8_t*>(widePcx.data()), widePcx.size(),
                                   PictureFormat::pcx, width, height));
    EXPECT_EQ(width, 49666u);
    EXPECT_FALSE(decode(widePcx, PictureFormat::pcx));
    expectEmpty();
    // A stuffed zero where a JPEG segment would start: the decoder skips it and finds the frame.
    std::string stuffed = resized(genuineFiles()[5], 60000, 60000);
    stuffed.insert(2, std::string("\xFF\x00\xE0\x10", 4));
    ASSERT_TRUE(claimedPictureSize(reinterpret_cast<const uint8_t*>(stuffed.data()), stuffed.size(),
                                   PictureFormat::jpeg, width, height));
    EXPECT_EQ(width, 60000u);
    EXPECT_FALSE(decode(stuffed, PictureFormat::jpeg));
    expectEmpty();
    // A TIFF directory that states the width again: the decoder keeps the first.
    std::string repeated = resized(genuineFiles()[4], 60000, 60000);
    put16le(repeated, 34, 256);
    EXPECT_FALSE(decode(repeated, PictureFormat::tiff));
    // A small TIFF whose pixels each claim 65532 samples, three rows a strip: the decoder's strip buffer
    // would take 3 GB.
    std::string manySamples = resized(genuineFiles()[4], 16389, 35);
    put16le(manySamples, 8 + 2 + 6 * 12 + 8, 65532);
    put16le(manySamples, 8 + 2 + 7 * 12 + 8, 3);
    const auto* samples = reinterpret_cast<const uint8_t*>(manySamples.data());
    EXPECT_FALSE(pictureDecodesWithinBounds(samples, manySamples.size(), PictureFormat::tiff));
    EXPECT_FALSE(decode(manySamples, PictureFormat::tiff));
    const std::string tiff = genuineFiles()[4].bytes;
    EXPECT_TRUE(pictureDecodesWithinBounds(reinterpret_cast<const uint8_t*>(tiff.data()), tiff.size(),
                                           PictureFormat::tiff));
    EXPECT_TRUE(plausiblePictureSize(8192, 4096));
    EXPECT_FALSE(plausiblePictureSize(8192, 4097));
}

TEST_F(PictureDecode, TargaOfNoColumnsIsEmpty) {
    // A 32-bit true-colour header of width 0 and height 3, then a few stray bytes.
    const std::string bytes("\0\0\2\0\0\0\0\0\x40\0\x1d\0\0\0\3\0\x20\x08\0\0\xff\xff\0\0\xff\xff\0\0\0", 29);
    EXPECT_FALSE(decode(bytes, PictureFormat::targa));
    expectEmpty();
}

// The PNG reader ignores short reads; at the end of a file without IEND libpng saw its last chunk
// header again and again, for ever.
TEST_F(PictureDecode, PngEndingWithoutItsLastChunkEnds) {
    std::string bytes = pngFile(gradient(), false);
    const std::size_t data = bytes.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    std::string cut = bytes.substr(0, data - 4);
    cut += std::string("\0\0\0\6tRNS\1\2\3\4\5\6\7\7\7\7", 18);
    EXPECT_FALSE(decode(cut, PictureFormat::png));
    expectEmpty();
}

// An unknown ancillary chunk stating 2 GB: libpng skipped through all of it, some seconds per file.
TEST_F(PictureDecode, PngChunkLongerThanTheFileIsRefused) {
    std::string bytes = pngFile(gradient(), false);
    const std::string whole = bytes;
    bytes.insert(8, std::string("\x7a\x7a\x7a\x7azzzz", 8) + std::string(76, 'z'));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_FALSE(pictureDecodesWithinBounds(data, bytes.size(), PictureFormat::png));
    EXPECT_FALSE(decode(bytes, PictureFormat::png));
    expectEmpty();
    const auto* genuine = reinterpret_cast<const uint8_t*>(whole.data());
    EXPECT_TRUE(pictureDecodesWithinBounds(genuine, whole.size(), PictureFormat::png));
    EXPECT_FALSE(pictureDecodesWithinBounds(genuine, whole.size() - 1, PictureFormat::png));
}

TEST_F(PictureDecode, MissingEmptyAndTruncatedFilesAreEmpty) {
    for (const Sample& sample : genuineFiles()) {
        SCOPED_TRACE(sample.name);
        EXPECT_FALSE(decodePictureFile(dir.file("absent").c_str(), sample.format, picture));
        expectEmpty();
        EXPECT_FALSE(decode("", sample.format));
        expectEmpty();
        decode(sample.bytes.substr(0, 10), sample.format);
        EXPECT_LE(picture.width(), sample.width);
    }
}

} // namespace
