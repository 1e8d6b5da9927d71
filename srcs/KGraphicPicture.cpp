// KGraphic's picture loading: a file decoded by extension, staged as RGBA and uploaded as one texture.
#include "srcs/KGraphic.h"

#include "platform/picture.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KPictureFile.h"
#include "srcs/KWindow.h"

#include <GL/gl.h>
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

GLint internalFormat(bool hasalpha, bool hiDef) {
    if (hasalpha) return hiDef ? GL_RGBA8 : GL_RGBA;
    return hiDef ? GL_RGB8 : GL_RGB;
}

// The largest side the driver takes for the target; 0 when it cannot say (no context).
GLint largestSide(GLenum target) {
    GLint side = 0;
    glGetIntegerv(target == GL_TEXTURE_2D ? GL_MAX_TEXTURE_SIZE : GL_MAX_RECTANGLE_TEXTURE_SIZE_NV, &side);
    return side;
}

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

bool KGraphic::loadPicture(const char* filename, bool hiDef, bool hasalpha) {
    freePicture();
    platform::Picture picture;
    if (!LoadGeneric(filename, picture)) return false;
    const bool alphaPath = picture.hasAlpha() || picture.bitsPerPixel() == 32;

    // kept: the current matrix is reset, losing a world view set before the load; every frame sets its
    // own again.
    glLoadIdentity();
    glFlush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const int imageWidth = static_cast<uint16_t>(picture.width());
    const int imageHeight = static_cast<uint16_t>(picture.height());
    int side = 4;
    while (side < imageWidth || side < imageHeight) side *= 2;
    const bool square = imageWidth == side && imageHeight == side;
    const GLenum target = KWindow::getRectangleTexCap() && !square ? GL_TEXTURE_RECTANGLE_NV : GL_TEXTURE_2D;
    const int textureWidth = target == GL_TEXTURE_2D ? side : imageWidth;
    const int textureHeight = target == GL_TEXTURE_2D ? side : imageHeight;
    // A texture the driver cannot hold, or a staging buffer that cannot be had, is a failed load.
    const GLint largest = largestSide(target);
    if (largest > 0 && (textureWidth > largest || textureHeight > largest)) return false;
    const std::size_t newSize = static_cast<std::size_t>(textureWidth) * textureHeight * 4;
    _pixels = new (std::nothrow) unsigned char[newSize]();
    if (!_pixels) return false;

    fimageWidth = static_cast<float>(imageWidth);
    fimageHeight = static_cast<float>(imageHeight);
    _glEnum = target;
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
        }
    }

    glLoadIdentity();
    glGenTextures(1, &texture);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_NV);
    glEnable(_glEnum);
    glBindTexture(_glEnum, texture);
    glTexImage2D(_glEnum, 0, internalFormat(hasalpha, hiDef), textureWidth, textureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, _pixels);
    setGraphicQuality(_graphicQuality);
    _linearFilter = _graphicQuality;
    // kept: no caller turns wrapping or the colour key on; the loader still honours both.
    const GLint wrap = _textureWrap ? GL_REPEAT : GL_CLAMP;
    glTexParameteri(_glEnum, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(_glEnum, GL_TEXTURE_WRAP_T, wrap);

    delete[] _pixels;
    _pixels = nullptr;
    videoMemory += textureBytes();
    return true;
}

void KGraphic::freePicture() {
    // Recorded draws name textures, and a name freed now may come back holding another picture.
    KFrameComposer::invalidate();
    delete[] _pixels;
    _pixels = nullptr;
    // The empty texture of a file that held no picture is owned too, so the test is the name, not the
    // picture's width.
    if (texture != 0) {
        videoMemory -= textureBytes();
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    fimageWidth = 0;
    fimageHeight = 0;
}
