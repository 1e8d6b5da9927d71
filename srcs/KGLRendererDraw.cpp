// SPDX-License-Identifier: MIT
// The OpenGL renderer's draw of one record, in immediate mode.
#include "srcs/KGLRendererState.h"

// Carries out one record at once as a clear, an untextured line or quad, or a textured quad. A
// clear returns before blending or texturing is touched; the other paths set both from the record
// and end with the colour at opaque white.
void drawRecordNow(const sDrawRecord& draw) {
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
    // A line goes untextured whatever its target; a quad does so only with target 0.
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
    // The filter is stored in the texture object, and one picture's draws can differ in it, so it
    // is set again after every bind.
    const GLint filter = draw.linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(draw.target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(draw.target, GL_TEXTURE_MIN_FILTER, filter);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        // glVertex2f takes the current texture coordinate, so that must be set first.
        glTexCoord2f(draw.u[i], draw.v[i]);
        glVertex2f(draw.x[i], draw.y[i]);
    }
    glEnd();
    glColor4f(1, 1, 1, 1);
}
