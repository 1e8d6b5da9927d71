// SPDX-License-Identifier: MIT
// The OpenGL renderer's state: the framebuffer-object calls the driver offers, the frame image and the
// enlarged image it is scaled through, and the record's draw in immediate mode. Only the renderer's own
// files include this.
#pragma once

#include "srcs/KGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

// The framebuffer-object calls, from GL_ARB_framebuffer_object or the EXT pair it grew from.
struct sFramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
};

// An offscreen image: a framebuffer object with one colour texture.
struct sOffscreen {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0, height = 0;
};

// Showing part of a frame: not at all (whole presents and swaps), by repainting the back buffer where
// it is older than the present (its age known), or by copying rectangles of a back buffer never swapped.
enum class EDamage : uint8_t { undecided, whole, bufferAge, copy };

struct KGLRenderer::sState {
    sFramebufferCalls calls;
    sOffscreen frame;
    // The frame scaled up by a whole factor, on its way to a size between two factors. It persists too,
    // so that only what changed since it was last made is scaled up again.
    sOffscreen enlarged;
    bool enlargedCurrent = false;
    GLint mostTextureSide = 0;
    // The drawable size the enlarged image was last made or refused for: only a new size asks again.
    int decidedWidth = 0, decidedHeight = 0;
    // Without a frame: the window's size, which the draws address one unit per pixel.
    int directWidth = 0, directHeight = 0;
    // How a present shows only what changed: decided at the first present of a frame.
    EDamage damage = EDamage::undecided;
    // Presents in a row whose back buffer's age was unknown, where the driver lists it.
    int agesUnknown = 0;
    // The presentation of the last present; another one is presented whole.
    sPresentation lastShown{};
    bool presented = false;
    // What each of the last presents painted, newest first, for a back buffer of that age.
    static constexpr int kPaintedKept = 4;
    sPresentArea painted[kPaintedKept] = {};
    int paintedCount = 0;
};

// Makes the image of width x height, without alpha; false where the driver refuses it, and there is none.
bool makeOffscreen(const sFramebufferCalls& calls, sOffscreen& image, int width, int height);
void releaseOffscreen(const sFramebufferCalls& calls, sOffscreen& image);

// Puts the draw on the current frame buffer now, through a projection of one unit per frame pixel and
// an identity model-view. Leaves blending, the texture targets and the colour as the engine's drawing
// operations are known to leave them.
void drawRecordNow(const sDrawRecord& draw);
