// SPDX-License-Identifier: MIT
// Any bytes as a picture file of one format (VUMO_PICTURE_FORMAT): the decode either fails and leaves
// an empty picture, or holds a picture whose every pixel can be read, with the alpha a picture
// without an alpha channel must have.
#include "platform/picture.h"
#include "srcs/KPictureFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vumo-fuzz-picture-" + std::to_string(getpid());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    static platform::Picture picture;
    const bool held = decodePictureFile(path.c_str(), platform::PictureFormat::VUMO_PICTURE_FORMAT, picture);
    if (!held && (picture.width() != 0 || picture.height() != 0)) std::abort();
    unsigned checksum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const uint8_t* colour = picture.pixel(x, y);
            checksum += colour[0] + colour[1] + colour[2];
            if (!picture.hasAlpha() && colour[3] != 255) std::abort();
        }
    }
    // Keeps the reads above from being optimised away.
    if (checksum == 0xFFFFFFFFu) std::abort();
    return 0;
}
