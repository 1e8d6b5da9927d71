// SPDX-License-Identifier: MIT
// KGraphic's blits: a source rectangle of the picture as one textured quad.
#include "srcs/KGraphic.h"

#include "srcs/KBlendFactors.h"

#include <cmath>

namespace {

// Truncated toward zero, then cut to 16 bits.
short wholePart(float value) {
    return static_cast<short>(static_cast<int>(value));
}

bool whole(float value) {
    return std::floor(value) == value;
}

// A quad that puts each texel on one pixel, unturned: nearest filtering samples the very texels linear
// filtering would, for less.
bool texelForPixel(const sDrawRecord& quad, float x1, float y1, float x2, float y2) {
    for (int i = 0; i < 4; ++i) {
        if (!whole(quad.x[i]) || !whole(quad.y[i])) return false;
    }
    const bool upright =
        quad.x[0] == quad.x[1] && quad.x[2] == quad.x[3] && quad.y[0] == quad.y[3] && quad.y[1] == quad.y[2];
    return upright && whole(x1) && whole(y1) && std::fabs(quad.x[3] - quad.x[0]) == x2 - x1 &&
           std::fabs(quad.y[0] - quad.y[1]) == y2 - y1;
}

} // namespace

void KGraphic::GenericBlit(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx,
                           bool flipy, const sPlaneTransform& place, float blend) {
    const short w = wholePart(x2 - x1);
    const short h = wholePart(y2 - y1);
    sDrawRecord quad{};
    quad.kind = EDrawKind::quad;
    quad.blend = blend > 0;
    quad.sourceFactor = _sourceAlpha;
    quad.destFactor = _destAlpha;
    quad.target = _glEnum;
    quad.texture = texture;
    quad.colour[0] = quad.colour[1] = quad.colour[2] = 1;
    quad.colour[3] = blend > 0 ? blend : 1;
    // Source corners for V0 (top-left), V1 (bottom-left), V2 (bottom-right), V3 (top-right).
    float u[4] = {x1, x1, x2, x2};
    float v[4] = {y1, y2, y2, y1};
    if (flipx) {
        u[0] = u[1] = x2;
        u[2] = u[3] = x1;
    }
    if (flipy) {
        v[0] = v[3] = y2;
        v[1] = v[2] = y1;
    }
    const int x[4] = {destX, destX, destX + w, destX + w};
    const int y[4] = {destY, destY - h, destY - h, destY};
    // A 2D texture is addressed in fractions of its power-of-two size, a rectangle texture in texels.
    const bool normalised = _glEnum == kPictureNormalised;
    for (int i = 0; i < 4; ++i) {
        quad.u[i] = normalised ? u[i] / _ftextureWIDTH : u[i];
        quad.v[i] = normalised ? v[i] / _ftextureHEIGHT : v[i];
        quad.x[i] = place.x(static_cast<float>(x[i]), static_cast<float>(y[i]));
        quad.y[i] = place.y(static_cast<float>(x[i]), static_cast<float>(y[i]));
    }
    quad.linear = _linearFilter && !texelForPixel(quad, x1, y1, x2, y2);
    draw(quad);
}

void KGraphic::blitRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx,
                        bool flipy) {
    const short top = static_cast<short>(screenHeight - destY);
    GenericBlit(x1, y1, x2, y2, destX, top, flipx, flipy, _worldView, 0);
}

void KGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx,
                             bool flipy) {
    const short top = static_cast<short>(screenHeight - destY);
    GenericBlit(x1, y1, x2, y2, destX, top, flipx, flipy, _worldView, 1);
}

void KGraphic::blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle,
                               float zoom, float blend, bool flipx, bool flipy) {
    if (zoom == 0) return;
    if (blend <= 0) return;
    const float middlesizeX = (x2 - x1) / 2;
    const float middlesizeY = (y2 - y1) / 2;
    const short top = static_cast<short>(screenHeight - destY);
    if (angle == 0 && zoom == 1) {
        GenericBlit(x1, y1, x2, y2, destX, top, flipx, flipy, _worldView, blend);
        return;
    }
    // kept: the origin moves to the destination's exact centre and the corners are truncated, so an odd
    // side draws half a pixel right or down of the unturned blit; the buttons' swelling looks so.
    sPlaneTransform place = _worldView;
    place.translate(destX + middlesizeX, top - middlesizeY);
    if (angle != 0) place.rotate(angle);
    if (zoom != 1) place.scale(zoom);
    GenericBlit(x1, y1, x2, y2, wholePart(-middlesizeX), wholePart(middlesizeY), flipx, flipy, place, blend);
}
