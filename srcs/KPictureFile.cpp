// SPDX-License-Identifier: MIT
// The file read whole through platform/files.h, guarded, then decoded; it is held in memory once while
// it is decoded.
#include "srcs/KPictureFile.h"

#include "platform/files.h"
#include "platform/picture.h"
#include "srcs/KPictureSize.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// Turns a path into a decoded picture in steps, each run only when the one before succeeded.
// readWhole fills a FileBytes, withinBounds judges its header and structure, and the picture then
// decodes from the same bytes. The FileBytes lives in decodePictureFile, so the bytes are freed on
// every return.
struct FileBytes {
    std::unique_ptr<uint8_t[]> bytes;
    std::size_t size = 0;
};

bool readWhole(const char* path, FileBytes& file) {
    FILE* opened = platform::openRegularFile(path);
    if (!opened) return false;
    bool read = std::fseek(opened, 0, SEEK_END) == 0;
    const long length = read ? std::ftell(opened) : -1;
    // An empty file passes: zero bytes are wanted and zero read.
    read = length >= 0 && std::fseek(opened, 0, SEEK_SET) == 0;
    if (read) {
        file.size = static_cast<std::size_t>(length);
        file.bytes.reset(new (std::nothrow) uint8_t[file.size]);
        read = file.bytes && std::fread(file.bytes.get(), 1, file.size, opened) == file.size;
    }
    std::fclose(opened);
    return read;
}

bool withinBounds(const FileBytes& file, platform::PictureFormat format) {
    uint32_t claimedWidth = 0, claimedHeight = 0;
    // A header that yields no size is not refused here. 8192 x 4096 is exactly the 2^25 pixels
    // allowed; 8192 x 4097 is refused.
    if (claimedPictureSize(file.bytes.get(), file.size, format, claimedWidth, claimedHeight) &&
        !plausiblePictureSize(claimedWidth, claimedHeight)) {
        return false;
    }
    return pictureDecodesWithinBounds(file.bytes.get(), file.size, format);
}

} // namespace

bool decodePictureFile(const char* path, platform::PictureFormat format, platform::Picture& picture) {
    FileBytes file;
    if (!readWhole(path, file) || !withinBounds(file, format)) {
        // Drops whatever picture the caller's object held before.
        picture.clear();
        return false;
    }
    return picture.decode(file.bytes.get(), file.size, format);
}
