#include "srcs/KDrawRecord.h"

#include "srcs/KBlendFactors.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

static_assert(kBlendSourceAlpha == GL_SRC_ALPHA && kBlendOneMinusSourceAlpha == GL_ONE_MINUS_SRC_ALPHA &&
                  kBlendDestinationAlpha == GL_DST_ALPHA,
              "the records' blend factors are OpenGL's");
static_assert(kPictureNormalised == GL_TEXTURE_2D && kPictureRectangle == GL_TEXTURE_RECTANGLE_NV,
              "the records' picture targets are OpenGL's");

namespace {

int16_t clampedTo(float value, int limit) {
    return static_cast<int16_t>(std::min<float>(std::max<float>(value, 0), static_cast<float>(limit)));
}

} // namespace

sFrameRect sFrameRect::unitedWith(const sFrameRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right),
            std::max(top, o.top)};
}

sFrameRect drawBounds(const sDrawRecord& draw, int width, int height) {
    if (draw.kind == EDrawKind::clear) {
        return {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    }
    const int corners = draw.kind == EDrawKind::quad ? 4 : 2;
    float left = draw.x[0], right = draw.x[0], bottom = draw.y[0], top = draw.y[0];
    for (int i = 1; i < corners; ++i) {
        left = std::min(left, draw.x[i]);
        right = std::max(right, draw.x[i]);
        bottom = std::min(bottom, draw.y[i]);
        top = std::max(top, draw.y[i]);
    }
    // A quad lights the pixels whose centres it covers; a one-pixel line may light those its ends sit
    // beside. A pixel's worth of margin also absorbs the rounding of the transform.
    if (!(left == left && right == right && bottom == bottom && top == top)) return {0, 0, 0, 0};
    return {clampedTo(std::floor(left) - 1, width), clampedTo(std::floor(bottom) - 1, height),
            clampedTo(std::ceil(right) + 1, width), clampedTo(std::ceil(top) + 1, height)};
}

void drawRecord(const sDrawRecord& draw) {
    if (draw.kind == EDrawKind::clear) {
        glClearColor(draw.colour[0], draw.colour[1], draw.colour[2], draw.colour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    if (draw.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(draw.sourceFactor, draw.destFactor);
    } else {
        glDisable(GL_BLEND);
    }
    glColor4f(draw.colour[0], draw.colour[1], draw.colour[2], draw.colour[3]);
    if (draw.kind == EDrawKind::line || draw.target == 0) {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_RECTANGLE_NV);
        const bool line = draw.kind == EDrawKind::line;
        glBegin(line ? GL_LINES : GL_QUADS);
        for (int i = 0; i < (line ? 2 : 4); ++i) glVertex2f(draw.x[i], draw.y[i]);
        glEnd();
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        return;
    }
    glEnable(draw.target);
    // Only the draw's own target may stay enabled: the rectangle target would take precedence.
    glDisable(draw.target == GL_TEXTURE_2D ? GL_TEXTURE_RECTANGLE_NV : GL_TEXTURE_2D);
    glBindTexture(draw.target, draw.texture);
    const GLint filter = draw.linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(draw.target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(draw.target, GL_TEXTURE_MIN_FILTER, filter);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(draw.u[i], draw.v[i]);
        glVertex2f(draw.x[i], draw.y[i]);
    }
    glEnd();
    glColor4f(1, 1, 1, 1);
}
