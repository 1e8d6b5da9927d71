// SPDX-License-Identifier: MIT
// The OpenGL renderer's present: the frame image blitted into the window's back buffer, scaled, and
// swapped; where the driver lets it, only where the frame changed: repainted where the back buffer is
// older than that (buffer age) and swapped, or painted into a back buffer never swapped and those
// rectangles copied to the window.
#include "srcs/KGLRenderer.h"

#include "platform/gl_present.h"
#include "platform/video.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KGLRendererState.h"

#include <algorithm>

namespace {

// The enlarged image's sides are the driver's largest texture's at most, and its pixels at most 16 M:
// 64 MiB of video memory at the four bytes a driver keeps a pixel in, about half of what the whole
// game holds while it plays, and enough for every display up to 5K (on 4K the image is 3200 x 2400).
// Larger, the frame is scaled linearly, as it is when the driver refuses the image.
constexpr int64_t kMostEnlargedPixels = 4096 * 4096;

} // namespace

// Makes the enlarged image of width x height unless it is that already; refused, there is none.
void KGLRenderer::prepareEnlarged(int width, int height) {
    sState& s = *_state;
    if (s.enlarged.width == width && s.enlarged.height == height) return;
    s.enlargedCurrent = false;
    const bool allowed = width <= s.mostTextureSide && height <= s.mostTextureSide &&
                         static_cast<int64_t>(width) * height <= kMostEnlargedPixels;
    if (!allowed || !makeOffscreen(s.calls, s.enlarged, width, height)) releaseOffscreen(s.calls, s.enlarged);
}

namespace {

// Buffer age listed but unknown this many presents in a row: the driver does not keep it.
constexpr int kMostAgesUnknown = 3;

bool samePresentation(const sPresentation& a, const sPresentation& b) {
    return a.frameWidth == b.frameWidth && a.frameHeight == b.frameHeight &&
           a.drawableWidth == b.drawableWidth && a.drawableHeight == b.drawableHeight &&
           a.area.left == b.area.left && a.area.top == b.area.top && a.area.width == b.area.width &&
           a.area.height == b.area.height && a.scaling == b.scaling && a.factor == b.factor;
}

sPresentArea unionOf(const sPresentArea& a, const sPresentArea& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

// In OpenGL's orientation, from the drawable's bottom-left corner.
platform::DrawableRect fromBottom(const sPresentArea& pixels, int drawableHeight) {
    return {pixels.left, drawableHeight - pixels.top - pixels.height, pixels.width, pixels.height};
}

} // namespace

bool KGLRenderer::presentsInPart() const {
    return _state->damage == EDamage::bufferAge || _state->damage == EDamage::copy;
}

void KGLRenderer::decideDamage() {
    sState& s = *_state;
    if (s.damage == EDamage::undecided) {
        s.damage = platform::offersBufferAge(_window)      ? EDamage::bufferAge
                   : platform::offersCopyToWindow(_window) ? EDamage::copy
                                                           : EDamage::whole;
    } else if (s.damage == EDamage::bufferAge && s.agesUnknown >= kMostAgesUnknown) {
        // Listed and never answered: copies instead, where they reach the window.
        s.damage = platform::offersCopyToWindow(_window) ? EDamage::copy : EDamage::whole;
    }
}

void KGLRenderer::present(const sFrameRect* changed, int count, bool whole, const sPresentation& shown) {
    sState& s = *_state;
    if (_keepSwapInterval) platform::setSwapInterval(1);
    if (!s.frame.framebuffer || shown.scaling == EScaling::none) {
        platform::swapWindow(_window);
        return;
    }
    s.calls.bind(GL_FRAMEBUFFER, 0);
    decideDamage();
    const EDamage damage = s.damage;
    const bool reshaped = s.presented && !samePresentation(shown, s.lastShown);
    // A driver may learn the drawable's size only at a swap: drawn before it, the frame would land in the
    // back buffer of the old size and stay wrong until the next whole present.
    if (!s.presented || reshaped) platform::swapWindow(_window);
    whole = whole || !s.presented || reshaped || count > KFrameComposer::kMostRects;
    s.lastShown = shown;
    s.presented = true;

    // What changed in the drawable: each rectangle's pixels, for copies; their union, for buffer age.
    sPresentArea pixels[KFrameComposer::kMostRects];
    int pixelsCount = 0;
    sPresentArea changedUnion{0, 0, 0, 0};
    for (int i = 0; i < count && !whole; ++i) {
        const sPresentArea p = drawablePixelsOf(shown, changed[i]);
        if (p.width <= 0 || p.height <= 0) continue;
        pixels[pixelsCount++] = p;
        changedUnion = unionOf(changedUnion, p);
    }
    if (damage == EDamage::bufferAge) {
        // The back buffer lacks what the presents since it was last shown painted.
        const int age = platform::backBufferAge(_window);
        s.agesUnknown = age == 0 ? s.agesUnknown + 1 : 0;
        if (age == 0 || age - 1 > s.paintedCount) whole = true;
        sPresentArea repaint = changedUnion;
        for (int i = 0; i < age - 1 && i < s.paintedCount; ++i) repaint = unionOf(repaint, s.painted[i]);
        for (int i = s.kPaintedKept - 1; i > 0; --i) s.painted[i] = s.painted[i - 1];
        s.painted[0] = whole ? shown.area : changedUnion;
        s.paintedCount = std::min(s.paintedCount + 1, static_cast<int>(s.kPaintedKept));
        pixels[0] = repaint;
        pixelsCount = repaint.width > 0 && repaint.height > 0 ? 1 : 0;
    }
    const bool partial = !whole && damage != EDamage::whole;
    if (partial && pixelsCount == 0) {
        s.calls.bind(GL_FRAMEBUFFER, s.frame.framebuffer);
        return;
    }

    drawFrameIntoWindow(changed, count, shown, partial ? pixels : nullptr, pixelsCount);
    s.calls.bind(GL_FRAMEBUFFER, s.frame.framebuffer);
    // A whole present swaps in copy mode too: the driver learns the drawable's size at a swap, and a
    // copy only ever shows pixels just painted, whatever the back buffer held before.
    if (!partial || damage != EDamage::copy) {
        platform::swapWindow(_window);
        return;
    }
    platform::DrawableRect rects[KFrameComposer::kMostRects];
    for (int i = 0; i < pixelsCount; ++i) rects[i] = fromBottom(pixels[i], shown.drawableHeight);
    platform::copyToWindow(_window, rects, pixelsCount);
}

void KGLRenderer::drawFrameIntoWindow(const sFrameRect* changed, int count, const sPresentation& shown,
                                      const sPresentArea* only, int onlyCount) {
    sState& s = *_state;
    const int w = s.frame.width, h = s.frame.height, factor = shown.factor;
    const bool between = shown.scaling == EScaling::between;
    if (!between) {
        s.decidedWidth = s.decidedHeight = 0;
    } else if (shown.drawableWidth != s.decidedWidth || shown.drawableHeight != s.decidedHeight) {
        prepareEnlarged(w * factor, h * factor);
        s.decidedWidth = shown.drawableWidth;
        s.decidedHeight = shown.drawableHeight;
    }
    const bool sharp = between && s.enlarged.width == w * factor && s.enlarged.height == h * factor;
    const sFrameRect whole = {0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
    // The enlarged image is brought up to date where the frame changed, or whole when it is new.
    const sFrameRect* stale = s.enlargedCurrent ? changed : &whole;
    const int staleCount = s.enlargedCurrent ? count : 1;
    s.enlargedCurrent = sharp;
    s.calls.bind(GL_FRAMEBUFFER, 0);
    if (!only) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    s.calls.bind(GL_READ_FRAMEBUFFER, s.frame.framebuffer);
    if (sharp) {
        // Between two multiples the frame goes through the image enlarged to the next one up, first
        // where it changed.
        s.calls.bind(GL_DRAW_FRAMEBUFFER, s.enlarged.framebuffer);
        for (int i = 0; i < staleCount; ++i) {
            const sFrameRect& r = stale[i];
            if (r.empty()) continue;
            s.calls.blit(r.left, r.bottom, r.right, r.top, r.left * factor, r.bottom * factor,
                         r.right * factor, r.top * factor, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        s.calls.bind(GL_READ_FRAMEBUFFER, s.enlarged.framebuffer);
        s.calls.bind(GL_DRAW_FRAMEBUFFER, 0);
    }
    // The whole image blitted, under the scissor where only some of the drawable's pixels are painted,
    // paints those pixels as the whole blit would.
    if (only) glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < (only ? onlyCount : 1); ++i) {
        if (only)
            glScissor(only[i].left, shown.drawableHeight - only[i].top - only[i].height, only[i].width,
                      only[i].height);
        blitFrame(shown, sharp);
    }
    if (only) glDisable(GL_SCISSOR_TEST);
}

void KGLRenderer::blitFrame(const sPresentation& shown, bool sharp) {
    sState& s = *_state;
    const int w = s.frame.width, h = s.frame.height;
    const sPresentArea& area = shown.area;
    const GLint left = area.left;
    const GLint bottom = shown.drawableHeight - area.top - area.height;
    if (!sharp) {
        // A whole multiple is crisp with nearest filtering (at 1 x a plain copy); smaller than the
        // frame, or between multiples without the enlarged image, it can only be blurred.
        s.calls.blit(0, 0, w, h, left, bottom, left + area.width, bottom + area.height, GL_COLOR_BUFFER_BIT,
                     shown.scaling == EScaling::wholeMultiple ? GL_NEAREST : GL_LINEAR);
    } else {
        // Between two multiples: crisp to the next one up, then smoothly down, so that every frame pixel
        // keeps its edges and no row or column is doubled.
        s.calls.blit(0, 0, s.enlarged.width, s.enlarged.height, left, bottom, left + area.width,
                     bottom + area.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
}
