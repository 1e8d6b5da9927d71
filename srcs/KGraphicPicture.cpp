// SPDX-License-Identifier: MIT
// KGraphic's picture loading: a file decoded by extension, staged as RGBA and made one picture of the
// window's renderer.
#include "srcs/KGraphic.h"

#include "platform/picture.h"
#include "srcs/KBlendFactors.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KPictureFile.h"
#include "srcs/KRenderer.h"
#include "srcs/KWindow.h"

#include <cstring>
#include <new>
#include <string.h>

namespace {

struct Extension {
    const char* text;
    platform::PictureFormat format;
};
// Tested in this order; the last one found in the file's name decides.
constexpr Extension extensions[] = {
    {".tga", platform::PictureFormat::targa},  {".jpg", platform::PictureFormat::jpeg},
    {".bmp", platform::PictureFormat::bitmap}, {".png", platform::PictureFormat::png},
    {".pcx", platform::PictureFormat::pcx},    {".tif", platform::PictureFormat::tiff},
};

} // namespace

bool KGraphic::LoadGeneric(const char* filename, platform::Picture& picture) {
    if (!filename) return false;
    // Only the file's own name: a folder named "shots.png" says nothing of the pictures inside it.
    const char* slash = std::strrchr(filename, '/');
    const char* name = slash ? slash + 1 : filename;
    const Extension* found = nullptr;
    for (const Extension& extension : extensions) {
        if (strcasestr(name, extension.text)) found = &extension;
    }
    if (!found) return false;
    decodePictureFile(filename, found->format, picture);
    return true;
}

int32_t KGraphic::textureBytes() const {
    return (screenDepth / 8) * static_cast<int32_t>(_ftextureHEIGHT) * static_cast<int32_t>(_ftextureWIDTH);
}

// kept: hiDef goes unread; every picture keeps eight bits a channel.
bool KGraphic::loadPicture(const char* filename, bool, bool hasalpha) {
    freePicture();
    KRenderer* renderer = KWindow::renderer();
    platform::Picture picture;
    if (!LoadGeneric(filename, picture)) return false;
    // Without a window to draw in, no picture can be held.
    if (!renderer) return false;
    const bool alphaPath = picture.hasAlpha() || picture.bitsPerPixel() == 32;

    const int imageWidth = static_cast<uint16_t>(picture.width());
    const int imageHeight = static_cast<uint16_t>(picture.height());
    int side = 4;
    while (side < imageWidth || side < imageHeight) side *= 2;
    const bool square = imageWidth == side && imageHeight == side;
    const bool rectangle = KWindow::getRectangleTexCap() && !square;
    const int textureWidth = rectangle ? imageWidth : side;
    const int textureHeight = rectangle ? imageHeight : side;
    // A picture the renderer cannot hold, or a staging buffer that cannot be had, is a failed load.
    const int largest = renderer->largestPictureSide(rectangle);
    if (largest > 0 && (textureWidth > largest || textureHeight > largest)) return false;
    const std::size_t newSize = static_cast<std::size_t>(textureWidth) * textureHeight * 4;
    _pixels = new (std::nothrow) unsigned char[newSize]();
    if (!_pixels) return false;

    fimageWidth = static_cast<float>(imageWidth);
    fimageHeight = static_cast<float>(imageHeight);
    _glEnum = rectangle ? kPictureRectangle : kPictureNormalised;
    _ftextureWIDTH = static_cast<float>(textureWidth);
    _ftextureHEIGHT = static_cast<float>(textureHeight);

    for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < imageWidth; ++x) {
            const uint8_t* colour = picture.pixel(x, y);
            unsigned char* texel = &_pixels[(static_cast<std::size_t>(y) * textureWidth + x) * 4];
            texel[0] = colour[0];
            texel[1] = colour[1];
            texel[2] = colour[2];
            texel[3] = alphaPath ? colour[3] : 255;
            if (_ckActive && colour[0] == _ckr && colour[1] == _ckg && colour[2] == _ckb) texel[3] = 0;
            // A picture loaded without alpha is opaque, its colour key too.
            if (!hasalpha) texel[3] = 255;
        }
    }

    _linearFilter = _graphicQuality;
    // kept: no caller turns wrapping or the colour key on; the loader still honours both.
    texture =
        renderer->makePicture(_pixels, textureWidth, textureHeight, rectangle, _linearFilter, _textureWrap);
    delete[] _pixels;
    _pixels = nullptr;
    if (texture == 0) {
        fimageWidth = fimageHeight = 0;
        return false;
    }
    videoMemory += textureBytes();
    return true;
}

void KGraphic::freePicture() {
    // Recorded draws name pictures, and a name freed now may come back holding another one.
    if (KFrameComposer* composer = KWindow::composer()) composer->invalidate();
    delete[] _pixels;
    _pixels = nullptr;
    // The empty texture of a file that held no picture is owned too, so the test is the name, not the
    // picture's width.
    if (texture != 0) {
        videoMemory -= textureBytes();
        if (KRenderer* renderer = KWindow::renderer()) renderer->freePicture(texture);
        texture = 0;
    }
    fimageWidth = 0;
    fimageHeight = 0;
}
