// SPDX-License-Identifier: MIT
// KSoftwareRenderer's replay of one record: a clear, a quad (plain or textured, unturned or turned), a
// line, each lighting the pixels OpenGL lights, blended as the record's factors blend.
#include "srcs/KSoftwareRenderer.h"

#include "srcs/KBlendFactors.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace {

struct sPoint {
    double x, y;
};

// The first pixel whose centre is at or past `edge`: a quad lights the pixels whose centres it holds,
// those on its left or top edge included, those on its right or bottom edge not.
int firstCentreFrom(double edge) {
    return static_cast<int>(std::ceil(std::min(std::max(edge, -1e6), 1e6) - 0.5));
}

// The first pixel whose centre is past `edge`.
int firstCentrePast(double edge) {
    return static_cast<int>(std::floor(std::min(std::max(edge, -1e6), 1e6) - 0.5)) + 1;
}

// What a span of pixels is blended with as the OpenGL driver blends it: a picture's texels, their
// own colours with their alpha, from the span's first (and its opacity by alpha level), or one colour.
struct sSpanSource {
    const uint32_t* texels; // nullptr: the colour
    int width, height;      // the picture's, in texels; a span reads only within it
    int offsetX, offsetY;   // from frame pixels to texels
    const uint8_t* alphaOf; // the texels' alpha with the draw's opacity, by texel alpha
    uint32_t colour, alpha;
    bool add;
};

// A product of two levels, rounded as the driver rounds it (one shift short of exact rounding).
uint32_t product(uint32_t a, uint32_t b) {
    const uint32_t t = a * b;
    return (t + (t >> 8) + 0x80) >> 8;
}

uint32_t blended(uint32_t colour, uint32_t alpha, uint32_t under, bool add) {
    uint32_t pixel = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t d = (under >> shift) & 255;
        const uint32_t c = product((colour >> shift) & 255, alpha) + (add ? d : product(d, 255 - alpha));
        pixel |= std::min<uint32_t>(c, 255) << shift;
    }
    return pixel;
}

// A level from a float as the driver's shader converts it: nearest, ties to even.
uint8_t driverLevel(float value) {
    return static_cast<uint8_t>(std::nearbyint(std::min(std::max(value, 0.0f), 1.0f) * 255.0f));
}

// Blends the frame row's pixels [left, right) with the source, the texels of picture row `sourceRow`.
void blendSpan(uint32_t* row, int left, int right, const sSpanSource& from, int sourceRow) {
    if (!from.texels) {
        for (int x = left; x < right; ++x) row[x] = blended(from.colour, from.alpha, row[x], from.add);
        return;
    }
    if (sourceRow < 0 || sourceRow >= from.height) return;
    // Past the picture's edges it is transparent, and blending it changes nothing.
    left = std::max(left, -from.offsetX);
    right = std::min(right, from.width - from.offsetX);
    const uint32_t* texels = from.texels + static_cast<std::size_t>(sourceRow) * from.width + from.offsetX;
    for (int x = left; x < right; ++x) {
        const uint32_t texel = texels[x];
        const uint32_t alpha = from.alphaOf[texel >> 24];
        if (alpha != 0) row[x] = blended(texel, alpha, row[x], from.add);
    }
}

// The engine's two blend modes: over, and additive by destination alpha, which reads as 1 on a frame
// without alpha.
bool additive(const sDrawRecord& draw) {
    return draw.destFactor == kBlendDestinationAlpha;
}

// The draw's one colour, blended as the driver blends it.
sSpanSource colourSource(const sDrawRecord& draw) {
    sSpanSource source{};
    source.colour = static_cast<uint32_t>(driverLevel(draw.colour[0])) << 16 |
                    driverLevel(draw.colour[1]) << 8 | driverLevel(draw.colour[2]);
    source.alpha = driverLevel(draw.colour[3]);
    source.add = additive(draw);
    return source;
}

} // namespace

void KSoftwareRenderer::replay(const sDrawRecord& draw, const sBox& clip) {
    switch (draw.kind) {
    case EDrawKind::clear:
        pixman_fill(_framePixels.data(), _width, 32, clip.left, clip.top, clip.right - clip.left,
                    clip.bottom - clip.top,
                    0xff000000u | driverLevel(draw.colour[0]) << 16 | driverLevel(draw.colour[1]) << 8 |
                        driverLevel(draw.colour[2]));
        return;
    case EDrawKind::quad:
        replayQuad(draw, clip);
        return;
    case EDrawKind::line:
        replayLine(draw, clip);
        return;
    }
}

void KSoftwareRenderer::setSolid(const float colour[4]) {
    _solidPixel = 0xff000000u | static_cast<uint32_t>(driverLevel(colour[0])) << 16 |
                  driverLevel(colour[1]) << 8 | driverLevel(colour[2]);
}

void KSoftwareRenderer::composite(int op, pixman_image* source, int sourceX, int sourceY, pixman_image* mask,
                                  sBox box, const sBox& clip) {
    box.left = std::max(box.left, clip.left);
    box.top = std::max(box.top, clip.top);
    box.right = std::min(box.right, clip.right);
    box.bottom = std::min(box.bottom, clip.bottom);
    if (box.empty()) return;
    pixman_image_composite32(static_cast<pixman_op_t>(op), source, mask, _frame, box.left + sourceX,
                             box.top + sourceY, 0, 0, box.left, box.top, box.right - box.left,
                             box.bottom - box.top);
}

void KSoftwareRenderer::replayQuad(const sDrawRecord& draw, const sBox& clip) {
    // The corners with rows counted from the top, V0 V1 V2 V3 around the quad.
    sPoint corner[4];
    double minX = draw.x[0], maxX = draw.x[0], minY = _height - draw.y[0], maxY = minY;
    for (int i = 0; i < 4; ++i) {
        corner[i] = {draw.x[i], _height - static_cast<double>(draw.y[i])};
        minX = std::min(minX, corner[i].x);
        maxX = std::max(maxX, corner[i].x);
        minY = std::min(minY, corner[i].y);
        maxY = std::max(maxY, corner[i].y);
    }
    if (!(minX == minX && maxX == maxX && minY == minY && maxY == maxY)) return;
    const sBox reach{std::max(firstCentreFrom(minX), clip.left), std::max(firstCentreFrom(minY), clip.top),
                     std::min(firstCentreFrom(maxX), clip.right),
                     std::min(firstCentreFrom(maxY), clip.bottom)};
    if (reach.empty()) return;

    const bool blend = draw.blend != 0;
    const bool add = blend && additive(draw);
    const pixman_op_t op = !blend ? PIXMAN_OP_SRC : add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    const bool white = draw.colour[0] >= 1 && draw.colour[1] >= 1 && draw.colour[2] >= 1;
    const bool opaque = draw.colour[3] >= 1;

    pixman_image_t* source = _solid;
    pixman_image_t* mask = nullptr;
    int offsetX = 0, offsetY = 0;
    bool tinted = false;
    bool movedTexels = false;
    const sPicture* texture = draw.target != 0 ? picture(draw.texture) : nullptr;
    if (draw.target != 0 && !texture) return;
    if (!texture) {
        setSolid(draw.colour);
    } else {
        // Where the quad's corners go in the picture's texels: one affine map from the frame's pixels.
        const double scaleU = texture->rectangle ? 1 : texture->width;
        const double scaleV = texture->rectangle ? 1 : texture->height;
        const sPoint t0{draw.u[0] * scaleU, draw.v[0] * scaleV};
        const sPoint alongU{draw.u[3] * scaleU - t0.x, draw.v[3] * scaleV - t0.y};
        const sPoint alongV{draw.u[1] * scaleU - t0.x, draw.v[1] * scaleV - t0.y};
        const sPoint e1{corner[3].x - corner[0].x, corner[3].y - corner[0].y};
        const sPoint e2{corner[1].x - corner[0].x, corner[1].y - corner[0].y};
        const double det = e1.x * e2.y - e2.x * e1.y;
        if (std::fabs(det) < 1e-9) return;
        // Texels = L (pixel - V0) + T0, L = [alongU alongV] [e1 e2]^-1.
        const double i00 = e2.y / det, i01 = -e2.x / det, i10 = -e1.y / det, i11 = e1.x / det;
        const double l00 = alongU.x * i00 + alongV.x * i10, l01 = alongU.x * i01 + alongV.x * i11;
        const double l10 = alongU.y * i00 + alongV.y * i10, l11 = alongU.y * i01 + alongV.y * i11;
        const double tx = t0.x - l00 * corner[0].x - l01 * corner[0].y;
        const double ty = t0.y - l10 * corner[0].x - l11 * corner[0].y;
        const bool moved = l00 == 1 && l01 == 0 && l10 == 0 && l11 == 1 && tx == std::floor(tx) &&
                           ty == std::floor(ty) && std::fabs(tx) < 32768 && std::fabs(ty) < 32768;
        if (moved) {
            movedTexels = true;
            source = blend ? texture->blended : texture->replacing;
            offsetX = static_cast<int>(tx);
            offsetY = static_cast<int>(ty);
        } else {
            source = blend ? texture->blendedTransformed : texture->replacingTransformed;
            pixman_transform_t transform;
            pixman_transform_init_identity(&transform);
            transform.matrix[0][0] = pixman_double_to_fixed(l00);
            transform.matrix[0][1] = pixman_double_to_fixed(l01);
            transform.matrix[0][2] = pixman_double_to_fixed(tx);
            transform.matrix[1][0] = pixman_double_to_fixed(l10);
            transform.matrix[1][1] = pixman_double_to_fixed(l11);
            transform.matrix[1][2] = pixman_double_to_fixed(ty);
            pixman_image_set_transform(source, &transform);
        }
        pixman_image_set_filter(source, draw.linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                                0);
        tinted = !white;
        if (!opaque && blend) {
            // An 8-bit image's one pixel is the word's first byte.
            *reinterpret_cast<uint8_t*>(&_opacityPixel) = driverLevel(draw.colour[3]);
            mask = _opacity;
        }
        if (tinted) {
            // Each channel scaled by its colour (and, blending, the opacity), alpha by the opacity alone.
            const float a = blend ? draw.colour[3] : 1;
            _tintPixel = static_cast<uint32_t>(driverLevel(a)) << 24 | driverLevel(draw.colour[0] * a) << 16 |
                         driverLevel(draw.colour[1] * a) << 8 | driverLevel(draw.colour[2] * a);
        }
    }

    // The draws the driver's own blending must be matched on pixel for pixel: a plain colour blended, and
    // an untinted picture blended one texel a pixel, unturned; the rest pixman samples and blends.
    sSpanSource exact{};
    uint8_t alphaOf[256];
    bool byDriver = false;
    if (blend && !texture) {
        exact = colourSource(draw);
        byDriver = true;
    } else if (blend && texture && movedTexels && white && !texture->wraps) {
        for (int a = 0; a < 256; ++a) {
            alphaOf[a] =
                opaque ? static_cast<uint8_t>(a)
                       : static_cast<uint8_t>(std::nearbyint(a * (1.0f / 255.0f) * draw.colour[3] * 255.0f));
        }
        exact = {
            texture->straightTexels(), texture->width, texture->height, offsetX, offsetY, alphaOf, 0, 0, add};
        byDriver = true;
    }

    const auto fill = [&](const sBox& box) {
        if (byDriver) {
            const int left = std::max(box.left, clip.left), right = std::min(box.right, clip.right);
            for (int row = std::max(box.top, clip.top); row < std::min(box.bottom, clip.bottom); ++row) {
                blendSpan(&_framePixels[static_cast<std::size_t>(row) * _width], left, right, exact,
                          row + offsetY);
            }
        } else if (!tinted) {
            composite(op, source, offsetX, offsetY, mask, box, clip);
        } else if (op == PIXMAN_OP_OVER) {
            // Over with a tint: the frame kept by what the texels' opacity leaves, then the tinted
            // texels added, since one mask cannot scale the colour and the coverage apart.
            composite(PIXMAN_OP_OUT_REVERSE, source, offsetX, offsetY, mask, box, clip);
            composite(PIXMAN_OP_ADD, source, offsetX, offsetY, _tint, box, clip);
        } else {
            composite(op, source, offsetX, offsetY, _tint, box, clip);
        }
    };

    const auto alongAnAxis = [](const sPoint& a, const sPoint& b) { return a.y == b.y || a.x == b.x; };
    const bool upright = alongAnAxis(corner[0], corner[1]) && alongAnAxis(corner[1], corner[2]) &&
                         alongAnAxis(corner[2], corner[3]) && alongAnAxis(corner[3], corner[0]);
    if (upright) {
        fill(reach);
        return;
    }
    // Turned: row by row, the span of pixel centres between the quad's edges on the row's centre line.
    for (int row = reach.top; row < reach.bottom; ++row) {
        const double y = row + 0.5;
        double left = maxX, right = minX;
        for (int i = 0; i < 4; ++i) {
            const sPoint& a = corner[i];
            const sPoint& b = corner[(i + 1) % 4];
            if (a.y == b.y || y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
            const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (right < left) continue;
        fill({firstCentreFrom(left), row, firstCentreFrom(right), row + 1});
    }
}

void KSoftwareRenderer::replayLine(const sDrawRecord& draw, const sBox& clip) {
    setSolid(draw.colour);
    const sSpanSource colour = colourSource(draw);
    // In the records' own orientation, rows counted from the bottom: one pixel per column (or row,
    // for a steep line), the one its centre line crosses, taking the lower where it runs along a
    // pixel edge; from the first end up to but not including the last, as the pixels whose diamonds
    // the line leaves.
    const double x0 = draw.x[0], y0 = draw.y[0], x1 = draw.x[1], y1 = draw.y[1];
    if (!(x0 == x0 && y0 == y0 && x1 == x1 && y1 == y1)) return;
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    const double a0 = steep ? y0 : x0, a1 = steep ? y1 : x1;
    const double b0 = steep ? x0 : y0, b1 = steep ? x1 : y1;
    if (a0 == a1) return;
    const int bound = steep ? _height : _width;
    const int first = std::max(a0 < a1 ? firstCentreFrom(a0) : firstCentrePast(a1), 0);
    const int end = std::min(a0 < a1 ? firstCentreFrom(a1) : firstCentrePast(a0), bound);
    for (int i = first; i < end; ++i) {
        const double b = b0 + (i + 0.5 - a0) * (b1 - b0) / (a1 - a0);
        const int j = static_cast<int>(std::ceil(std::min(std::max(b, -1e6), 1e6))) - 1;
        const sBox pixel = steep ? sBox{j, _height - 1 - i, j + 1, _height - i}
                                 : sBox{i, _height - 1 - j, i + 1, _height - j};
        if (pixel.left < clip.left || pixel.left >= clip.right || pixel.top < clip.top ||
            pixel.top >= clip.bottom) {
            continue;
        }
        if (draw.blend) {
            blendSpan(&_framePixels[static_cast<std::size_t>(pixel.top) * _width], pixel.left, pixel.right,
                      colour, 0);
        } else {
            composite(PIXMAN_OP_SRC, _solid, 0, 0, nullptr, pixel, clip);
        }
    }
}
