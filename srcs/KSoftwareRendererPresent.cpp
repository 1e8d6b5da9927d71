// SPDX-License-Identifier: MIT
// KSoftwareRenderer's present: only the frame's changed rectangles scaled into the window's surface at
// the largest area of the frame's shape, centred, black around. At a whole multiple each frame pixel
// becomes a square of window pixels (pixman, nearest); between two multiples each window pixel is the
// linear sample of the frame enlarged crisply to the next multiple up, taken in one pass from the frame
// itself (below 1 x, of the frame), each rectangle only as far as its samples reach.
#include "srcs/KSoftwareRenderer.h"

#include "platform/window_surface.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace {

// Past this many rectangles the whole surface is shown.
constexpr int kMostShown = 16;
// Sample weights in 256ths: off by at most half a level a step, within the two levels a sample may be.
constexpr int kWeightOne = 256;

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

// For each of `size` window pixels along one side, the two frame pixels its linear sample of the frame
// enlarged `factor` times falls between, and the second one's weight; the enlarged image's edges
// repeat, as a framebuffer blit clamps.
void sampleTable(int frameSize, int factor, int size, std::vector<KSoftwareRenderer::sTap>& taps) {
    taps.resize(static_cast<std::size_t>(size));
    const int enlarged = frameSize * factor;
    for (int i = 0; i < size; ++i) {
        const double at = (i + 0.5) * enlarged / size - 0.5;
        const double first = std::floor(at);
        int weight = static_cast<int>(std::lround((at - first) * kWeightOne));
        int e0 = static_cast<int>(first), e1 = e0 + 1;
        if (weight == kWeightOne) {
            e0 = e1;
            weight = 0;
        }
        e0 = std::min(std::max(e0, 0), enlarged - 1);
        e1 = std::min(std::max(e1, 0), enlarged - 1);
        taps[i] = {e0 / factor, e1 / factor, weight};
    }
}

uint32_t channel(uint32_t pixel, int shift) {
    return (pixel >> shift) & 255;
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

void KSoftwareRenderer::releaseSampler() {
    if (_sampler.row) pixman_image_unref(_sampler.row);
    _sampler = sSampler{};
}

bool KSoftwareRenderer::prepareSampler(const sPresentation& shown, int factor) {
    const sPresentArea& area = shown.area;
    if (_sampler.row && _sampler.width == area.width && _sampler.height == area.height &&
        _sampler.factor == factor) {
        return true;
    }
    releaseSampler();
    sampleTable(_width, factor, area.width, _sampler.columns);
    sampleTable(_height, factor, area.height, _sampler.rows);
    _sampler.pixels.assign(static_cast<std::size_t>(area.width), 0);
    _sampler.row =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, area.width, 1, _sampler.pixels.data(), area.width * 4);
    _sampler.width = area.width;
    _sampler.height = area.height;
    _sampler.factor = factor;
    return _sampler.row != nullptr;
}

void KSoftwareRenderer::sample(const sPresentArea& area, int x0, int x1, int y0, int y1) {
    const sTap* columns = _sampler.columns.data();
    uint32_t* row = _sampler.pixels.data();
    for (int y = y0; y < y1; ++y) {
        const sTap& tap = _sampler.rows[static_cast<std::size_t>(y)];
        const uint32_t* above = &_framePixels[static_cast<std::size_t>(tap.first) * _width];
        const uint32_t* below = &_framePixels[static_cast<std::size_t>(tap.second) * _width];
        const uint32_t wy = static_cast<uint32_t>(tap.weight), vy = kWeightOne - wy;
        for (int x = x0; x < x1; ++x) {
            const sTap& across = columns[x];
            const uint32_t wx = static_cast<uint32_t>(across.weight), vx = kWeightOne - wx;
            const uint32_t a = above[across.first], b = above[across.second];
            const uint32_t c = below[across.first], d = below[across.second];
            uint32_t pixel = 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t value = (channel(a, shift) * vx + channel(b, shift) * wx) * vy +
                                       (channel(c, shift) * vx + channel(d, shift) * wx) * wy;
                pixel |= ((value + kWeightOne * kWeightOne / 2) / (kWeightOne * kWeightOne)) << shift;
            }
            row[x - x0] = pixel;
        }
        pixman_image_composite32(PIXMAN_OP_SRC, _sampler.row, nullptr, _surface, 0, 0, 0, 0, area.left + x0,
                                 area.top + y, x1 - x0, 1);
    }
}

void KSoftwareRenderer::present(const sFrameRect* changed, int count, bool whole,
                                const sPresentation& given) {
    if (!_frame || !_window) return;
    // A surface made again holds nothing of the frame.
    bool remade = false;
    if (!surfaceImage(&remade)) return;
    // The surface is the window's size, which is the drawable's unless a display counts more pixels than
    // window coordinates; then the frame is shown at the surface's size.
    const sPresentation shown = given.drawableWidth == _surfaceWidth && given.drawableHeight == _surfaceHeight
                                    ? given
                                    : presentationFor(_width, _height, _surfaceWidth, _surfaceHeight);
    if (shown.scaling == EScaling::none) return;
    const sPresentArea& area = shown.area;
    const int w = _width, h = _height;
    const bool crisp = shown.scaling == EScaling::wholeMultiple;
    const int factor = shown.scaling == EScaling::below ? 1 : shown.factor;
    if (crisp) {
        releaseSampler();
    } else if (!prepareSampler(shown, factor)) {
        return;
    }
    whole = whole || remade || count > kMostShown;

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
    for (int i = 0; i < count; ++i) {
        const sPresentArea pixels = drawablePixelsOf(shown, changed[i]);
        if (pixels.width <= 0 || pixels.height <= 0) continue;
        if (crisp) {
            pixman_transform_t transform;
            pixman_transform_init_identity(&transform);
            transform.matrix[0][0] = transform.matrix[1][1] = pixman_double_to_fixed(1.0 / factor);
            transform.matrix[0][2] = pixman_double_to_fixed(-area.left / static_cast<double>(factor));
            transform.matrix[1][2] = pixman_double_to_fixed(-area.top / static_cast<double>(factor));
            pixman_image_set_transform(_frame, &transform);
            pixman_image_composite32(PIXMAN_OP_SRC, _frame, nullptr, _surface, pixels.left, pixels.top, 0, 0,
                                     pixels.left, pixels.top, pixels.width, pixels.height);
        } else {
            sample(area, pixels.left - area.left, pixels.left - area.left + pixels.width,
                   pixels.top - area.top, pixels.top - area.top + pixels.height);
        }
        updated[updatedCount++] = {pixels.left, pixels.top, pixels.width, pixels.height};
    }
    if (whole) {
        platform::showWindowSurface(_window, nullptr, 0);
    } else if (updatedCount > 0) {
        platform::showWindowSurface(_window, updated, updatedCount);
    }
}
