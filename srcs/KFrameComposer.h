// The frame composed off screen: every draw of a frame is recorded instead of drawn, and at the end of
// the frame only what changed since the previous one is drawn again, into a frame image that persists
// from frame to frame; the image is then shown in the window at whatever size the window has. Where the
// driver has no framebuffer objects the composer stays closed and the engine draws directly.
// Main thread only, with the window's OpenGL context current. Nothing allocates per frame.
#pragma once

#include "srcs/KDrawRecord.h"

// Where the frame is shown in a drawable: in its pixels, from the drawable's top-left corner.
struct sPresentArea {
    int left, top, width, height;
};

class KFrameComposer {
public:
    // Draws one frame can hold; the draws past them are drawn at once and the next frame redrawn whole.
    static constexpr int kCapacity = 4096;
    // Rectangles the changed area is merged into.
    static constexpr int kMostRects = 8;

    // Makes the frame image of width x height and composes into it from now on; false where the
    // driver cannot, and nothing is recorded.
    static bool open(int width, int height);
    // Deletes the frame image; the engine draws directly again.
    static void close();
    static bool isOpen();

    // Takes a draw of the frame being made; false when not composing: the caller draws it itself.
    static bool record(const sDrawRecord& draw);
    // Draws into the frame image what the draws recorded since the last compose changed; true when any
    // pixel may have changed. With endFrame the next draw starts a new frame; without, the frame goes
    // on, and so far it shows what was drawn. The frame image stays bound, so that reading pixels reads
    // the composed frame.
    static bool compose(bool endFrame);
    // Shows the frame image on the window's drawable of width x height (the current context's default
    // frame buffer): scaled to the largest area of the frame's shape, centred, black around; crisp at
    // whole multiples, sharp between them.
    static void present(int drawableWidth, int drawableHeight);
    static sPresentArea presentArea(int drawableWidth, int drawableHeight);
    // The next compose redraws the whole frame: what the recorded draws refer to changed (a picture).
    static void invalidate();
    // false: every compose redraws the whole frame. The reference the partial redraw is held to.
    static void setPartialRedraw(bool partial);
    // Frame pixels drawn again by the last compose, and the bytes of video memory the composer holds.
    static int32_t lastRedrawnPixels();
    static int32_t memoryBytes();
};
