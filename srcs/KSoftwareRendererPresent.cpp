// KSoftwareRenderer's present: only the frame's changed rectangles scaled into the window's surface at
// the largest area of the frame's shape, centred, black around; at a whole multiple with nearest
// filtering, below 1 x linearly, and between two multiples to the next multiple up (nearest, into an
// image kept from present to present) and from there linearly down, each rectangle only where it reaches.
#include "srcs/KSoftwareRenderer.h"

#include "platform/window_surface.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace {

// A whole present, or more rectangles than are worth showing one by one.
constexpr int kMostShown = 16;

pixman_format_code_t pixmanFormat(platform::SurfaceFormat format) {
    switch (format) {
    case platform::SurfaceFormat::xrgb8888:
        return PIXMAN_x8r8g8b8;
    case platform::SurfaceFormat::argb8888:
        return PIXMAN_a8r8g8b8;
    case platform::SurfaceFormat::xbgr8888:
        return PIXMAN_x8b8g8r8;
    case platform::SurfaceFormat::abgr8888:
        return PIXMAN_a8b8g8r8;
    case platform::SurfaceFormat::rgb565:
        return PIXMAN_r5g6b5;
    case platform::SurfaceFormat::other:
        break;
    }
    return static_cast<pixman_format_code_t>(0);
}

// Sources sampled past their edges repeat the edge, as a framebuffer blit clamps.
void scaleInto(pixman_image_t* from, pixman_image_t* to, double scaleX, double scaleY, int left, int top,
               bool linear, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(1 / scaleX);
    transform.matrix[1][1] = pixman_double_to_fixed(1 / scaleY);
    transform.matrix[0][2] = pixman_double_to_fixed(-left / scaleX);
    transform.matrix[1][2] = pixman_double_to_fixed(-top / scaleY);
    pixman_image_set_transform(from, &transform);
    pixman_image_set_filter(from, linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, x, y, 0, 0, x, y, w, h);
}

// The span of destination pixels, from `origin`, that sample source pixels [from, to) at `scale`
// destination pixels a source pixel, linear filtering reaching one pixel either way.
void reachOf(int from, int to, double scale, int origin, int limit, int* first, int* end) {
    *first = origin + std::max(static_cast<int>(std::floor(from * scale)) - 2, 0);
    *end = origin + std::min(static_cast<int>(std::ceil(to * scale)) + 2, limit);
}

} // namespace

bool KSoftwareRenderer::surfaceImage(bool* remade) {
    *remade = false;
    platform::WindowSurface surface;
    if (!platform::windowSurface(_window, &surface)) return false;
    const pixman_format_code_t format = pixmanFormat(surface.format);
    if (format == 0) return false;
    if (_surface && surface.pixels == _surfacePixels && surface.width == _surfaceWidth &&
        surface.height == _surfaceHeight && surface.pitch == _surfacePitch && format == _surfaceFormat) {
        return true;
    }
    if (_surface) pixman_image_unref(_surface);
    _surface = pixman_image_create_bits(format, surface.width, surface.height,
                                        static_cast<uint32_t*>(surface.pixels), surface.pitch);
    _surfacePixels = _surface ? surface.pixels : nullptr;
    _surfaceWidth = surface.width;
    _surfaceHeight = surface.height;
    _surfacePitch = surface.pitch;
    _surfaceFormat = format;
    *remade = true;
    return _surface != nullptr;
}

void KSoftwareRenderer::releaseEnlarged() {
    if (_enlarged.image) pixman_image_unref(_enlarged.image);
    _enlarged = sEnlarged{};
}

void KSoftwareRenderer::present(const sFrameRect* changed, int count, bool whole,
                                const sPresentation& given) {
    if (!_frame || !_window) return;
    // A surface made again holds nothing of the frame.
    bool remade = false;
    if (!surfaceImage(&remade)) return;
    whole = whole || remade || count > kMostShown;
    // The surface is the window's own size, which is the drawable's but where a display counts more
    // pixels than window coordinates; then it is shown at the surface's size.
    const sPresentation shown = given.drawableWidth == _surfaceWidth && given.drawableHeight == _surfaceHeight
                                    ? given
                                    : presentationFor(_width, _height, _surfaceWidth, _surfaceHeight);
    if (shown.scaling == EScaling::none) return;
    const sPresentArea& area = shown.area;
    const int w = _width, h = _height;
    const bool wholeMultiple = shown.scaling == EScaling::wholeMultiple;
    const bool between = shown.scaling == EScaling::between;
    const int factor = shown.factor;
    if (!between) {
        releaseEnlarged();
    } else if (_enlarged.factor != factor) {
        releaseEnlarged();
        _enlarged.pixels.assign(static_cast<std::size_t>(w) * factor * h * factor, 0xff000000u);
        _enlarged.image = pixman_image_create_bits(PIXMAN_x8r8g8b8, w * factor, h * factor,
                                                   _enlarged.pixels.data(), w * factor * 4);
        _enlarged.factor = _enlarged.image ? factor : 0;
        whole = true;
    }
    // Between multiples without the enlarged image, the frame is only stretched, as below 1 x.
    const bool sharp = between && _enlarged.factor == factor;

    const sFrameRect all{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
    if (whole) {
        pixman_fill(static_cast<uint32_t*>(_surfacePixels), _surfacePitch / 4,
                    PIXMAN_FORMAT_BPP(static_cast<pixman_format_code_t>(_surfaceFormat)), 0, 0, _surfaceWidth,
                    _surfaceHeight, 0);
        changed = &all;
        count = 1;
    }
    platform::SurfaceRect updated[kMostShown];
    int updatedCount = 0;
    const double scaleX = static_cast<double>(area.width) / w, scaleY = static_cast<double>(area.height) / h;
    for (int i = 0; i < count; ++i) {
        const int left = std::max<int>(changed[i].left, 0), right = std::min<int>(changed[i].right, w);
        const int top = std::max(h - changed[i].top, 0), bottom = std::min(h - changed[i].bottom, h);
        if (right <= left || bottom <= top) continue;
        int x0, x1, y0, y1;
        if (wholeMultiple) {
            const int k = factor;
            x0 = area.left + left * k;
            x1 = area.left + right * k;
            y0 = area.top + top * k;
            y1 = area.top + bottom * k;
            scaleInto(_frame, _surface, k, k, area.left, area.top, false, x0, y0, x1 - x0, y1 - y0);
        } else if (sharp) {
            scaleInto(_frame, _enlarged.image, factor, factor, 0, 0, false, left * factor, top * factor,
                      (right - left) * factor, (bottom - top) * factor);
            reachOf(left, right, scaleX, area.left, area.width, &x0, &x1);
            reachOf(top, bottom, scaleY, area.top, area.height, &y0, &y1);
            scaleInto(_enlarged.image, _surface, scaleX / factor, scaleY / factor, area.left, area.top, true,
                      x0, y0, x1 - x0, y1 - y0);
        } else {
            reachOf(left, right, scaleX, area.left, area.width, &x0, &x1);
            reachOf(top, bottom, scaleY, area.top, area.height, &y0, &y1);
            scaleInto(_frame, _surface, scaleX, scaleY, area.left, area.top, true, x0, y0, x1 - x0, y1 - y0);
        }
        updated[updatedCount++] = {x0, y0, x1 - x0, y1 - y0};
    }
    if (whole) {
        platform::showWindowSurface(_window, nullptr, 0);
    } else if (updatedCount > 0) {
        platform::showWindowSurface(_window, updated, updatedCount);
    }
}
