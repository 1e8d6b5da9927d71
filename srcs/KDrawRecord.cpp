// SPDX-License-Identifier: MIT
#include "srcs/KDrawRecord.h"

#include <algorithm>
#include <cmath>

namespace {

int16_t clampedTo(float value, int limit) {
    return static_cast<int16_t>(std::min<float>(std::max<float>(value, 0), static_cast<float>(limit)));
}

} // namespace

sFrameRect sFrameRect::unitedWith(const sFrameRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right),
            std::max(top, o.top)};
}

sFrameRect drawBounds(const sDrawRecord& draw, int width, int height) {
    if (draw.kind == EDrawKind::clear) {
        return {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    }
    const int corners = draw.kind == EDrawKind::quad ? 4 : 2;
    float left = draw.x[0], right = draw.x[0], bottom = draw.y[0], top = draw.y[0];
    for (int i = 1; i < corners; ++i) {
        left = std::min(left, draw.x[i]);
        right = std::max(right, draw.x[i]);
        bottom = std::min(bottom, draw.y[i]);
        top = std::max(top, draw.y[i]);
    }
    // A quad lights the pixels whose centres it covers; a one-pixel line may light those its ends sit
    // beside. A pixel's worth of margin also absorbs the rounding of the transform.
    if (!(left == left && right == right && bottom == bottom && top == top)) return {0, 0, 0, 0};
    return {clampedTo(std::floor(left) - 1, width), clampedTo(std::floor(bottom) - 1, height),
            clampedTo(std::ceil(right) + 1, width), clampedTo(std::ceil(top) + 1, height)};
}
