// SPDX-License-Identifier: MIT
#include "srcs/KFrameComposer.h"

// Records a frame's draws into one of two lists and redraws only what differs from the picture
// already in the renderer's frame. Once open has succeeded, record fills the current list, and
// compose compares it with the draws the frame already shows and hands the changed rectangles to
// the renderer. Those rectangles gather until present shows them and empties the set. Ending a
// frame swaps the lists, so the finished one becomes the base of the next comparison.
bool KFrameComposer::open(int width, int height) {
    close();
    if (!_renderer.openFrame(width, height)) return false;
    _width = width;
    _height = height;
    _open = true;
    _previousValid = false;
    _shownSoFar = false;
    _lists[0].count = _lists[1].count = 0;
    _overflowed = false;
    _unpresentedCount = 0;
    return true;
}

void KFrameComposer::close() {
    if (!_open) return;
    _renderer.closeFrame();
    _open = false;
}

void KFrameComposer::noteUnpresented(const sFrameRect& rect) {
    // With eight rectangles held, they fold into one box and the ninth goes in beside it. No
    // changed pixel is lost, though the box may take in unchanged ones.
    if (_unpresentedCount == kMostRects) {
        for (int i = 1; i < kMostRects; ++i) _unpresented[0] = _unpresented[0].unitedWith(_unpresented[i]);
        _unpresentedCount = 1;
    }
    _unpresented[_unpresentedCount++] = rect;
}

void KFrameComposer::redraw(const sFrameList& list, const sFrameRect* rects, int count) {
    _renderer.redraw(list.records, list.bounds, list.count, rects, count);
    for (int r = 0; r < count; ++r) {
        _redrawnPixels += rects[r].area();
        noteUnpresented(rects[r]);
    }
}

void KFrameComposer::startNextList() {
    _current = 1 - _current;
    _lists[_current].count = 0;
    _overflowed = false;
}

bool KFrameComposer::record(const sDrawRecord& draw) {
    if (!_open) return false;
    sFrameList& list = _lists[_current];
    if (_overflowed) {
        _renderer.draw(draw);
        return true;
    }
    if (list.count == kCapacity) {
        // The full list is drawn before this draw, which keeps the order that blending depends on.
        // Later draws of the frame then go straight on top.
        const sFrameRect whole = wholeFrame();
        redraw(list, &whole, 1);
        _overflowed = true;
        _renderer.draw(draw);
        return true;
    }
    list.records[list.count] = draw;
    list.hashes[list.count] = drawHash(draw);
    list.bounds[list.count] = drawBounds(draw, _width, _height);
    ++list.count;
    return true;
}

bool KFrameComposer::compose(bool endFrame) {
    if (!_open) return false;
    _redrawnPixels = 0;
    const sFrameList& now = _lists[_current];
    if (_overflowed) {
        // The list lacks the draws made past its capacity, so it cannot serve as a base for
        // comparison.
        _previousValid = false;
        _redrawnPixels = wholeFrame().area();
        _unpresentedCount = 0;
        noteUnpresented(wholeFrame());
        if (endFrame) startNextList();
        return true;
    }
    sFrameRect rects[kMostRects];
    int count = 1;
    rects[0] = wholeFrame();
    if (_partial && _previousValid) {
        sDrawList shown = _lists[1 - _current].view();
        // After a compose in mid-frame the base is the start of this same list: with 100 draws
        // shown and 130 recorded, only the last 30 count as changes.
        if (_shownSoFar) {
            shown = now.view();
            shown.count = _shownCount;
        }
        count = changedArea(shown, now.view(), wholeFrame(), rects, kMostRects);
    }
    if (count > 0) redraw(now, rects, count);
    _previousValid = true;
    _shownSoFar = !endFrame;
    _shownCount = now.count;
    if (endFrame) startNextList();
    return count > 0;
}

sPresentation KFrameComposer::present(int drawableWidth, int drawableHeight, bool whole) {
    const sPresentation shown = presentationFor(_width, _height, drawableWidth, drawableHeight);
    if (!_open) return shown;
    _renderer.present(_unpresented, _unpresentedCount, whole, shown);
    _unpresentedCount = 0;
    return shown;
}

int64_t KFrameComposer::memoryBytes() const {
    return _renderer.memoryBytes() + static_cast<int64_t>(sizeof _lists);
}
