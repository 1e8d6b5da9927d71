// SPDX-License-Identifier: MIT
// A picture surface: one picture file made into one picture of the renderer, drawn to the screen by rectangle
// blits. The class also holds the screen's size, the world view, texture filtering, plain lines and
// filled rectangles.
// Every draw is handed to the frame composer as a record, or drawn at once where there is none; the
// window's renderer holds the pictures. Main thread only.
#pragma once

#include "srcs/KDrawRecord.h"
#include "srcs/KPlaneTransform.h"

#include <cstdint>

namespace platform {
class Picture;
}

class KGraphic {
public:
    KGraphic();
    ~KGraphic();
    KGraphic(const KGraphic&) = delete;
    KGraphic& operator=(const KGraphic&) = delete;

    // Screen and world view. Callers address the screen in pixels, origin top-left, y down; the world
    // view puts the records' origin bottom-left, y up, one unit per pixel.
    static void setScreenSize(short swidth, short sheight, short sdepth);
    static void setDefaultWorldView();
    static void setWorldView(float translateX, float translateY, float rotation, float zoom, bool clearworld);
    // true: linear filtering of the textures loaded from now on; false: nearest.
    static void setGraphicQuality(bool quality);
    static void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float blend);
    // The rectangle from (x1, y1), its top-left corner, to (x2, y2) filled with (r, g, b) at opacity
    // blend.
    static void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float blend);
    // Estimated bytes of texture memory held by every loaded picture.
    static int32_t getVideoMemory() { return videoMemory; }

    // true: ordinary transparency; false: additive.
    // kept: additive by way of destination alpha, which reads as 1 since the frame has no alpha.
    void setAlphaMode(bool mode);

    // Replaces the surface's picture with the file's, the decoder chosen by extension (.tga, .jpg,
    // .bmp, .png, .pcx, .tif; case ignored; the last one found in the path wins). False when no
    // extension matches or the texture cannot be made.
    // kept: a missing or garbled file loads as an empty picture and returns true, and the game plays
    // on without the picture.
    bool loadPicture(const char* filename, bool hiDef, bool hasalpha);
    void freePicture();

    // Source rectangle (x1, y1)-(x2, y2) in picture pixels to the screen at (destX, destY), the
    // rectangle's top-left corner. blitRect replaces the screen's pixels; the other two blend with the
    // surface's blend mode; blitAlphaRectFx also turns by angle degrees (counter-clockwise) and scales
    // by zoom about the rectangle's centre, at opacity blend.
    void blitRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx, bool flipy);
    void blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx,
                       bool flipy);
    void blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle,
                         float zoom, float blend, bool flipx, bool flipy);

    uint32_t texture;
    unsigned char* _pixels;
    uint16_t _sourceAlpha;
    uint16_t _destAlpha;
    float _ftextureWIDTH;
    float _ftextureHEIGHT;
    uint32_t _glEnum;
    bool _textureWrap;
    bool _ckActive;
    uint8_t _ckr, _ckg, _ckb;
    // The picture's size in pixels; fimageWidth above 0 means the surface holds a picture.
    float fimageWidth;
    float fimageHeight;

private:
    // Hands the draw to the frame composer, or to the renderer at once where there is none.
    static void draw(const sDrawRecord& record);
    bool LoadGeneric(const char* filename, platform::Picture& picture);
    // The textured quad from (destX, destY), already in OpenGL units (y up), through `place`; blend 0 or
    // less replaces the screen's pixels, else blends at that opacity.
    void GenericBlit(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx, bool flipy,
                     const sPlaneTransform& place, float blend);
    int32_t textureBytes() const;

    // The texture's own filter, chosen when it was made.
    bool _linearFilter = false;

    static sPlaneTransform _worldView;
    static short screenWidth;
    static short screenHeight;
    static short screenDepth;
    static int32_t videoMemory;
    static bool _graphicQuality;
};
