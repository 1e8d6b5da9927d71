// SPDX-License-Identifier: MIT
// The frame composed off screen: every draw of a frame is recorded instead of drawn, and at the end of
// the frame only what changed since the previous one is drawn again by the renderer, into a frame that
// persists from frame to frame; the frame is then shown in the window at whatever size the window has.
// Where the renderer has no frame the composer stays closed and the draws go to the window as they come.
// Main thread only. Nothing allocates per frame.
#pragma once

#include "srcs/KDrawDiff.h"
#include "srcs/KDrawRecord.h"
#include "srcs/KPresentation.h"
#include "srcs/KRenderer.h"

class KFrameComposer {
public:
    // Draws one frame can hold; the draws past them are drawn at once and the next frame redrawn whole.
    static constexpr int kCapacity = 4096;
    // Rectangles the changed area is merged into.
    static constexpr int kMostRects = 8;

    explicit KFrameComposer(KRenderer& renderer) : _renderer(renderer) {}
    ~KFrameComposer() { close(); }
    KFrameComposer(const KFrameComposer&) = delete;
    KFrameComposer& operator=(const KFrameComposer&) = delete;

    // Opens the renderer's frame of width x height and composes into it from now on; false where the
    // renderer cannot, and nothing is recorded.
    bool open(int width, int height);
    // Closes the frame; the draws go to the window again.
    void close();
    bool isOpen() const { return _open; }
    KRenderer& renderer() { return _renderer; }

    // Takes a draw of the frame being made; false when not composing: the caller draws it itself.
    bool record(const sDrawRecord& draw);
    // Draws into the frame what the draws recorded since the last compose changed; true when any pixel
    // may have changed. With endFrame the next draw starts a new frame; without, the frame goes on, and
    // so far it shows what was drawn.
    bool compose(bool endFrame);
    // Shows the frame on the window's drawable of width x height as presentationFor places it, what
    // changed since the last present or, with whole, everything (the window lost its contents or its
    // size); returns the presentation used.
    sPresentation present(int drawableWidth, int drawableHeight, bool whole);
    // The next compose redraws the whole frame: what the recorded draws refer to changed (a picture).
    void invalidate() { _previousValid = false; }
    // false: every compose redraws the whole frame. The reference the partial redraw is held to.
    void setPartialRedraw(bool partial) { _partial = partial; }
    // The draws of the frame being made so far, with their hashes and bounds.
    sDrawList currentDraws() const { return _lists[_current].view(); }
    // Frame pixels drawn again by the last compose, and the bytes the composer and its renderer's frame
    // hold.
    int32_t lastRedrawnPixels() const { return _redrawnPixels; }
    int64_t memoryBytes() const;

private:
    // One frame's draws and what the composer derives from them.
    struct sFrameList {
        sDrawRecord records[kCapacity];
        uint64_t hashes[kCapacity];
        sFrameRect bounds[kCapacity];
        int count = 0;

        sDrawList view() const { return {records, hashes, bounds, count}; }
    };

    sFrameRect wholeFrame() const {
        return {0, 0, static_cast<int16_t>(_width), static_cast<int16_t>(_height)};
    }
    void redraw(const sFrameList& list, const sFrameRect* rects, int count);
    void noteUnpresented(const sFrameRect& rect);
    void startNextList();

    KRenderer& _renderer;
    sFrameList _lists[2];
    int _current = 0;
    int _width = 0, _height = 0;
    bool _open = false;
    bool _partial = true;
    // The previous list describes the frame: false before the first frame, after an overflow and after
    // invalidate().
    bool _previousValid = false;
    // A compose in the middle of a frame: the frame shows the first _shownCount draws of the current list.
    bool _shownSoFar = false;
    int _shownCount = 0;
    // The current frame ran out of room: what it had is drawn, and the rest was drawn as it came.
    bool _overflowed = false;
    // What the composes since the last present redrew; past kMostRects, merged into one.
    sFrameRect _unpresented[kMostRects];
    int _unpresentedCount = 0;
    int32_t _redrawnPixels = 0;
};
