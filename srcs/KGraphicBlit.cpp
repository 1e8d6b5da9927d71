// KGraphic's blits: a source rectangle of the picture drawn as one textured quad.
#include "srcs/KGraphic.h"

#include <GL/gl.h>

namespace {

// Truncated toward zero, then cut to 16 bits.
short wholePart(float value) {
    return static_cast<short>(static_cast<int>(value));
}

} // namespace

void KGraphic::GenericBlit(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx,
                           bool flipy) {
    const short w = wholePart(x2 - x1);
    const short h = wholePart(y2 - y1);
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
    const bool normalised = _glEnum == GL_TEXTURE_2D;

    glEnable(_glEnum);
    // Only the surface's own target may stay enabled: the rectangle target would take precedence.
    glDisable(normalised ? GL_TEXTURE_RECTANGLE_NV : GL_TEXTURE_2D);
    glBindTexture(_glEnum, texture);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        if (normalised) {
            glTexCoord2f(u[i] / _ftextureWIDTH, v[i] / _ftextureHEIGHT);
        } else {
            glTexCoord2f(u[i], v[i]);
        }
        glVertex3i(x[i], y[i], 0);
    }
    glEnd();
}

void KGraphic::blitRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx,
                        bool flipy) {
    glDisable(GL_BLEND);
    const short top = static_cast<short>(screenHeight - destY);
    glPushMatrix();
    GenericBlit(x1, y1, x2, y2, destX, top, flipx, flipy);
    glPopMatrix();
}

void KGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipx,
                             bool flipy) {
    glEnable(GL_BLEND);
    glBlendFunc(_sourceAlpha, _destAlpha);
    const short top = static_cast<short>(screenHeight - destY);
    glPushMatrix();
    GenericBlit(x1, y1, x2, y2, destX, top, flipx, flipy);
    glPopMatrix();
}

void KGraphic::blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle,
                               float zoom, float blend, bool flipx, bool flipy) {
    if (zoom == 0) return;
    if (blend <= 0) return;
    const float middlesizeX = (x2 - x1) / 2;
    const float middlesizeY = (y2 - y1) / 2;
    const short top = static_cast<short>(screenHeight - destY);
    const bool plain = angle == 0 && zoom == 1;

    glPushMatrix();
    if (!plain) {
        // The origin moves to the destination's exact centre; the corners below are truncated.
        glTranslatef(destX + middlesizeX, top - middlesizeY, 0);
        if (angle != 0) glRotatef(angle, 0, 0, 1);
        if (zoom != 1) glScalef(zoom, zoom, 0);
    }
    if (blend != 1) glColor4f(1, 1, 1, blend);
    glEnable(GL_BLEND);
    glBlendFunc(_sourceAlpha, _destAlpha);
    glPushMatrix();
    if (plain) {
        GenericBlit(x1, y1, x2, y2, destX, top, flipx, flipy);
    } else {
        GenericBlit(x1, y1, x2, y2, wholePart(-middlesizeX), wholePart(middlesizeY), flipx, flipy);
    }
    glPopMatrix();
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}
