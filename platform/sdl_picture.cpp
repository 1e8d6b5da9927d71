// SPDX-License-Identifier: MIT
// Picture decoding on SDL2_image: one typed loader per format, the result converted to RGBA bytes.
// Depends on: SDL2, SDL2_image (with its JPEG, PNG and TIFF codecs). Limits: palette pictures lose a
// transparent colour (they have no alpha channel); the whole picture is held in memory twice while it
// is converted. The decoders allocate what a header claims: the caller refuses implausible files.
#include "platform/picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {

// The whole file in memory, read by the decoders through an SDL_RWops. A read past the end fills the
// rest of the caller's area with zeros: SDL_image's PNG reader ignores short reads, and on the stale
// bytes of its last chunk header libpng went round the same chunk forever; zeros end it as garbled.
struct FileImage {
    const uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;
};

FileImage& imageOf(SDL_RWops* context) {
    return *static_cast<FileImage*>(context->hidden.unknown.data1);
}

Sint64 imageSize(SDL_RWops* context) {
    return static_cast<Sint64>(imageOf(context).size);
}

Sint64 imageSeek(SDL_RWops* context, Sint64 offset, int whence) {
    FileImage& image = imageOf(context);
    const Sint64 size = static_cast<Sint64>(image.size);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(image.at);
    if (whence == RW_SEEK_END) base = size;
    Sint64 target = base;
    if (offset > size - base)
        target = size;
    else if (offset < -base)
        target = 0;
    else
        target = base + offset;
    image.at = static_cast<std::size_t>(target);
    return target;
}

size_t imageRead(SDL_RWops* context, void* area, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    FileImage& image = imageOf(context);
    const std::size_t whole = std::min(count, (image.size - image.at) / size);
    const std::size_t copied = whole * size;
    if (copied) std::memcpy(area, image.bytes + image.at, copied);
    image.at += copied;
    if (count > whole) std::memset(static_cast<uint8_t*>(area) + copied, 0, (count - whole) * size);
    return whole;
}

size_t imageWrite(SDL_RWops*, const void*, size_t, size_t) {
    return 0;
}

int imageClose(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

SDL_Surface* load(SDL_RWops* file, PictureFormat format) {
    switch (format) {
    case PictureFormat::targa:
        return IMG_LoadTGA_RW(file);
    case PictureFormat::jpeg:
        return IMG_LoadJPG_RW(file);
    case PictureFormat::bitmap:
        return IMG_LoadBMP_RW(file);
    case PictureFormat::png:
        return IMG_LoadPNG_RW(file);
    case PictureFormat::pcx:
        return IMG_LoadPCX_RW(file);
    case PictureFormat::tiff:
        return IMG_LoadTIF_RW(file);
    }
    return nullptr;
}

} // namespace

void Picture::clear() {
    _rgba.clear();
    _width = _height = _bitsPerPixel = 0;
    _hasAlpha = false;
}

bool Picture::decode(const uint8_t* bytes, std::size_t size, PictureFormat format) {
    clear();

    FileImage image{bytes, size};
    SDL_RWops* file = SDL_AllocRW();
    if (!file) return false;
    file->size = imageSize;
    file->seek = imageSeek;
    file->read = imageRead;
    file->write = imageWrite;
    file->close = imageClose;
    file->hidden.unknown.data1 = &image;
    SDL_Surface* decoded = load(file, format);
    SDL_RWclose(file);
    if (!decoded) return false;
    // A picture of no pixels is as good as none, and has no rows to copy.
    if (decoded->w <= 0 || decoded->h <= 0) {
        SDL_FreeSurface(decoded);
        return false;
    }

    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    const int bitsPerPixel = decoded->format->BitsPerPixel;
    const bool hasAlpha = decoded->format->Amask != 0;
    SDL_FreeSurface(decoded);
    if (!rgba) return false;

    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    try {
        _rgba.resize(rowBytes * rgba->h);
    } catch (const std::bad_alloc&) {
        SDL_FreeSurface(rgba);
        return false;
    }
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&_rgba[y * rowBytes], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    _width = rgba->w;
    _height = rgba->h;
    _bitsPerPixel = bitsPerPixel;
    _hasAlpha = hasAlpha;
    SDL_FreeSurface(rgba);
    if (!_hasAlpha) {
        for (std::size_t i = 3; i < _rgba.size(); i += 4) _rgba[i] = 255;
    }
    return true;
}

} // namespace platform
