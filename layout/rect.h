// SPDX-License-Identifier: MIT
// A rectangle of pixels given by two corners, (x1, y1) and (x2, y2), on the sprite sheet or the screen.
#pragma once

namespace layout {

struct sRect {
    int x1, y1, x2, y2;
    constexpr int width() const { return x2 - x1; }
    constexpr int height() const { return y2 - y1; }
};

} // namespace layout
