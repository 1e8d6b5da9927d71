// SPDX-License-Identifier: MIT
// What draws the frame: the pictures the draws sample, the persistent frame the composer redraws in
// changed rectangles, and its present to the window. Two stand behind it: OpenGL (KGLRenderer) and one
// in memory (KSoftwareRenderer); each frame they draw from the same records is the same frame. A renderer
// is made for one window, by KWindow, and used on the main thread only.
#pragma once

#include "srcs/KDrawRecord.h"
#include "srcs/KPresentation.h"

#include <cstdint>

class KRenderer {
public:
    virtual ~KRenderer() = default;
    // Its short name for the log and for VUMO_RENDERER: "gl" or "software".
    virtual const char* name() const = 0;

    // A picture of width x height RGBA texels, rows top first, as the loader stages them; the name the
    // draw records carry (sDrawRecord::texture), 0 when it cannot be held. `rectangle` addresses it in
    // texels (kPictureRectangle), else in fractions of its size; `linear` is its filter until a draw says
    // otherwise; `wrap` repeats it past its edges, else coordinates are clamped to them and a linear
    // sample at an edge takes in a transparent black border, as OpenGL's GL_CLAMP does.
    virtual uint32_t makePicture(const uint8_t* rgba, int width, int height, bool rectangle, bool linear,
                                 bool wrap) = 0;
    virtual void freePicture(uint32_t name) = 0;
    // The largest side a picture may have; 0 when it cannot say.
    virtual int largestPictureSide(bool rectangle) const = 0;

    // The persistent frame of width x height, black; false where it cannot be made, and the draws then
    // go to the window as they come (draw).
    virtual bool openFrame(int width, int height) = 0;
    virtual void closeFrame() = 0;
    // Clears each rectangle to black and replays in it, clipped to it, in order, the draws whose bounds
    // overlap it.
    virtual void redraw(const sDrawRecord* draws, const sFrameRect* bounds, int count,
                        const sFrameRect* rects, int rectCount) = 0;
    // Puts one draw on the frame at once, unclipped (the draws past a full list), or on the window where
    // there is no frame.
    virtual void draw(const sDrawRecord& draw) = 0;
    // Shows the frame on the window's drawable as `shown` says; `changed` are the frame rectangles changed
    // since the last present (whole: the window needs everything, e.g. after an expose or a resize).
    // Without a frame, shows what the draws put on the window.
    virtual void present(const sFrameRect* changed, int count, bool whole, const sPresentation& shown) = 0;
    // The frame's pixels, for the tests' comparisons (RGB rows, bottom first as the records count rows);
    // without a frame, the window's.
    virtual bool readFrame(int x, int y, int w, int h, uint8_t* rgb) = 0;
    // Bytes the frame and the images made for presenting it hold.
    virtual int64_t memoryBytes() const = 0;
};
