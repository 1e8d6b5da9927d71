// Picture decoding on SDL2_image: one typed loader per format, the result converted to RGBA bytes.
// Depends on: SDL2, SDL2_image (with its JPEG, PNG and TIFF codecs). Limits: palette pictures lose a
// transparent colour (they have no alpha channel); the whole picture is held in memory twice while it
// is converted.
#include "platform/picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <new>

namespace platform {

namespace {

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

bool Picture::decode(const char* path, PictureFormat format) {
    _rgba.clear();
    _width = _height = _bitsPerPixel = 0;
    _hasAlpha = false;

    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) return false;
    SDL_Surface* decoded = load(file, format);
    SDL_RWclose(file);
    if (!decoded) return false;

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
