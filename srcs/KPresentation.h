// SPDX-License-Identifier: MIT
// How the frame is shown in a drawable and how the pointer maps back to it: the largest area of the
// frame's shape, centred, black around, scaled crisply at whole multiples and, between two of them,
// enlarged to the next multiple up and then smoothed down. Computed once per present; the renderers
// present by it and the input maps the pointer with the one last used.
#pragma once

#include "srcs/KDrawRecord.h"

#include <cstdint>

// Where the frame is shown in a drawable: in its pixels, from the drawable's top-left corner.
struct sPresentArea {
    int left, top, width, height;
};

enum class EScaling : uint8_t {
    none,          // nothing to show: no frame or an empty drawable
    wholeMultiple, // `factor` times each way, nearest (1: a plain copy)
    between,       // above the frame and between two multiples: nearest to `factor`, the next one up,
                   // then linear down to the area
    below,         // smaller than the frame: linear
};

struct sPresentation {
    int frameWidth, frameHeight;
    int drawableWidth, drawableHeight;
    sPresentArea area;
    EScaling scaling;
    int factor;
};

sPresentation presentationFor(int frameWidth, int frameHeight, int drawableWidth, int drawableHeight);

// The drawable's pixels, from its top-left corner, that show the frame rectangle's (rows counted from
// the bottom): at a whole multiple exactly its image, otherwise as far as the linear samples that take
// in any of its pixels reach; empty when it holds no frame pixel.
sPresentArea drawablePixelsOf(const sPresentation& shown, const sFrameRect& rect);

// The presentation's area in window coordinates (those of the pointer) for a window of windowWidth x
// windowHeight, which a high-density display makes fewer than the drawable's pixels.
sPresentArea areaInWindow(const sPresentation& shown, int windowWidth, int windowHeight);

// A pointer coordinate in window coordinates to frame pixels, for an area starting at areaStart of
// areaSize showing frameSize pixels; rounded down on both sides of the frame's edge, so that the
// coordinates keep going past it.
short toFramePixels(int position, int areaStart, int areaSize, int frameSize);
