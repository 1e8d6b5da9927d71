// SPDX-License-Identifier: MIT
// The search of a WAV file image for its format record and its PCM data. The image is searched byte
// by byte for the "fmt " and "data" tags, not walked chunk by chunk: the first "fmt " wins and the
// first "data" ends the search.
#pragma once

#include <cstdint>

struct WavChunks {
    // The 16-byte format record after the first "fmt " tag and its chunk size; null when none.
    const unsigned char* format = nullptr;
    const unsigned char* data = nullptr;
    uint32_t dataLength = 0;
};

// Returns the data length as a signed 32-bit value (0 or less: nothing to play), or -1 when there is
// no "data" tag or its data would run past the end of the image. Every byte it reads, and every byte
// of the record and the data it points to, lies inside the image.
long findWavChunks(const unsigned char* image, unsigned long length, WavChunks& found);
