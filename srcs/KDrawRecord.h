// SPDX-License-Identifier: MIT
// One draw of a frame, complete in itself: everything a renderer needs to put it on the frame again, with
// its corners already through the world view. Two records that compare equal draw the same pixels, so
// the frame composer can tell what changed between two frames by comparing their records.
#pragma once

#include <cstdint>

enum class EDrawKind : uint8_t { clear, quad, line };

// A rectangle of frame pixels in OpenGL's orientation (rows counted from the bottom), right and top
// exclusive. Empty when right <= left or top <= bottom.
struct sFrameRect {
    int16_t left, bottom, right, top;

    bool empty() const { return right <= left || top <= bottom; }
    bool overlaps(const sFrameRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    int32_t area() const { return empty() ? 0 : int32_t(right - left) * (top - bottom); }
    sFrameRect unitedWith(const sFrameRect& o) const;
};

// Field by field without padding, so that equal draws are equal bytes.
struct sDrawRecord {
    EDrawKind kind;
    uint8_t blend;  // 0 replaces the frame's pixels, 1 blends with the factors below
    uint8_t linear; // the texture sampled with linear filtering, else nearest
    uint8_t reserved;
    uint16_t sourceFactor; // the kBlend values of KBlendFactors.h
    uint16_t destFactor;
    uint32_t target;  // kPictureNormalised or kPictureRectangle (KBlendFactors.h), 0 for untextured draws
    uint32_t texture; // the renderer's picture name
    float colour[4];  // multiplies the texels; the clear colour of a clear
    float u[4], v[4]; // texture coordinates of the corners, as OpenGL takes them
    float x[4], y[4]; // corners in frame pixels, y up: quads V0..V3, lines the first two
};

// The pixels a draw can touch within a frame of width x height (a clear: all of it).
sFrameRect drawBounds(const sDrawRecord& draw, int width, int height);
