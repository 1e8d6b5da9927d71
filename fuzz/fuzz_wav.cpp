// SPDX-License-Identifier: MIT
// Any bytes as a WAV image: the search must stay inside the image and point only inside it.
#include "sound/KSound.h"
#include "sound/wav_search.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that a read one byte past the end is caught.
    std::unique_ptr<unsigned char[]> image(new unsigned char[size ? size : 1]);
    if (size) std::memcpy(image.get(), data, size);
    WavChunks found;
    const long result = findWavChunks(image.get(), size, found);
    const unsigned char* end = image.get() + size;
    if (found.format && (found.format < image.get() || found.format + 16 > end)) std::abort();
    if (found.data && (found.data < image.get() || found.data + found.dataLength > end)) std::abort();
    if (result > 0 && !found.data) std::abort();
    // Read the record and the data as a load would, so that the sanitizer sees every byte touched.
    QUILLONWAVEFORMATEX record;
    if (found.format) std::memcpy(&record, found.format, 16);
    const std::vector<unsigned char> pcm(found.data, found.data + (found.data ? found.dataLength : 0));
    return 0;
}
