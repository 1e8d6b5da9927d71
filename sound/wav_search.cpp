// SPDX-License-Identifier: MIT
#include "sound/wav_search.h"

#include <cstring>

namespace {
// Finds the format record and samples of a WAV image in one forward scan, and returns pointers
// into the caller's image, which must therefore outlive them.
constexpr unsigned long kTagBytes = 4;
constexpr unsigned long kChunkHeaderBytes = 8;
constexpr unsigned long kFormatRecordBytes = 16;

uint32_t littleEndian32(const unsigned char* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
} // namespace

long findWavChunks(const unsigned char* image, unsigned long length, WavChunks& found) {
    found = WavChunks{};
    // A tag starts at most six bytes before the end: an image of 5 bytes or fewer holds nothing.
    for (unsigned long i = 0; i + 5 < length; ++i) {
        const unsigned long left = length - i;
        // Needs 24 bytes from the tag on; a "fmt " nearer the end is passed over and the search
        // continues.
        if (!found.format && left >= kChunkHeaderBytes + kFormatRecordBytes &&
            std::memcmp(image + i, "fmt ", kTagBytes) == 0) {
            found.format = image + i + kChunkHeaderBytes;
        }
        if (left >= kChunkHeaderBytes && std::memcmp(image + i, "data", kTagBytes) == 0) {
            const uint32_t dataLength = littleEndian32(image + i + kTagBytes);
            // Subtracting from `left` avoids the overflow that adding to dataLength could cause:
            // with 48 bytes left, 40 fit and 41 are refused.
            if (dataLength > left - kChunkHeaderBytes) return -1;
            found.data = image + i + kChunkHeaderBytes;
            found.dataLength = dataLength;
            return static_cast<int32_t>(dataLength);
        }
    }
    return -1;
}
