// The OpenGL renderer's present: the frame image blitted into the window's back buffer, scaled, and
// swapped.
#include "srcs/KGLRenderer.h"

#include "platform/video.h"
#include "srcs/KGLRendererState.h"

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

void KGLRenderer::present(const sFrameRect* changed, int count, bool, const sPresentation& shown) {
    sState& s = *_state;
    if (_keepSwapInterval) platform::setSwapInterval(1);
    if (!s.frame.framebuffer || shown.scaling == EScaling::none) {
        platform::swapWindow(_window);
        return;
    }
    const int w = s.frame.width, h = s.frame.height, factor = shown.factor;
    const sPresentArea& area = shown.area;
    const GLint left = area.left;
    const GLint bottom = shown.drawableHeight - area.top - area.height;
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
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    s.calls.bind(GL_READ_FRAMEBUFFER, s.frame.framebuffer);
    if (!sharp) {
        // A whole multiple is crisp with nearest filtering (at 1 x a plain copy); smaller than the
        // frame, or between multiples without the enlarged image, it can only be blurred.
        s.calls.blit(0, 0, w, h, left, bottom, left + area.width, bottom + area.height, GL_COLOR_BUFFER_BIT,
                     shown.scaling == EScaling::wholeMultiple ? GL_NEAREST : GL_LINEAR);
    } else {
        // Between two multiples: crisp to the next one up, then smoothly down, so that every frame pixel
        // keeps its edges and no row or column is doubled.
        s.calls.bind(GL_DRAW_FRAMEBUFFER, s.enlarged.framebuffer);
        for (int i = 0; i < staleCount; ++i) {
            const sFrameRect& r = stale[i];
            if (r.empty()) continue;
            s.calls.blit(r.left, r.bottom, r.right, r.top, r.left * factor, r.bottom * factor,
                         r.right * factor, r.top * factor, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        s.calls.bind(GL_READ_FRAMEBUFFER, s.enlarged.framebuffer);
        s.calls.bind(GL_DRAW_FRAMEBUFFER, 0);
        s.calls.blit(0, 0, s.enlarged.width, s.enlarged.height, left, bottom, left + area.width,
                     bottom + area.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    s.calls.bind(GL_FRAMEBUFFER, s.frame.framebuffer);
    platform::swapWindow(_window);
}
