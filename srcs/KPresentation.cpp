// SPDX-License-Identifier: MIT
#include "srcs/KPresentation.h"

#include <algorithm>
#include <cmath>

// Fits a frame into a drawable and carries that fit both ways: presentationFor finds the centred
// area and its scaling, drawablePixelsOf and areaInWindow read the result, and toFramePixels turns
// a pointer position back into a frame coordinate. Products are taken in 64 bits before dividing,
// so the shape test needs no fractions. For a 640x480 frame in 1920x1080, the area is 1440x1080 at
// left 240; 1440 is no multiple of 640, so the scaling is between with factor 3.
sPresentation presentationFor(int frameWidth, int frameHeight, int drawableWidth, int drawableHeight) {
    sPresentation shown{frameWidth, frameHeight, drawableWidth, drawableHeight, {0, 0, 0, 0}, EScaling::none,
                        1};
    if (frameWidth <= 0 || frameHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return shown;
    sPresentArea& area = shown.area;
    area = {0, 0, drawableWidth, drawableHeight};
    // The largest area of the frame's shape: full width when the drawable is the wider of the two.
    if (static_cast<int64_t>(drawableWidth) * frameHeight >
        static_cast<int64_t>(drawableHeight) * frameWidth) {
        area.width = static_cast<int>(static_cast<int64_t>(drawableHeight) * frameWidth / frameHeight);
    } else {
        area.height = static_cast<int>(static_cast<int64_t>(drawableWidth) * frameHeight / frameWidth);
    }
    area.left = (drawableWidth - area.width) / 2;
    area.top = (drawableHeight - area.height) / 2;
    // Both sides must divide evenly and by the same number, as rounding down the area can leave
    // the two scales unequal.
    const bool wholeMultiple = area.width % frameWidth == 0 && area.height % frameHeight == 0 &&
                               area.width / frameWidth == area.height / frameHeight;
    if (wholeMultiple) {
        shown.scaling = EScaling::wholeMultiple;
        shown.factor = area.width / frameWidth;
    } else if (area.width > frameWidth) {
        shown.scaling = EScaling::between;
        shown.factor = area.width / frameWidth + 1;
    } else {
        shown.scaling = EScaling::below;
    }
    return shown;
}

sPresentArea drawablePixelsOf(const sPresentation& shown, const sFrameRect& rect) {
    const int w = shown.frameWidth, h = shown.frameHeight;
    const int left = std::max<int>(rect.left, 0), right = std::min<int>(rect.right, w);
    // Frame rows count from the bottom and drawable rows from the top, so with h 480 a rectangle
    // from row 460 up to 480 becomes rows 0 to 20.
    const int top = std::max(h - rect.top, 0), bottom = std::min(h - rect.bottom, h);
    const sPresentArea& area = shown.area;
    if (shown.scaling == EScaling::none || right <= left || bottom <= top) return {area.left, area.top, 0, 0};
    if (shown.scaling == EScaling::wholeMultiple) {
        const int k = shown.factor;
        return {area.left + left * k, area.top + top * k, (right - left) * k, (bottom - top) * k};
    }
    // A window pixel samples the frame between two of its pixels: two pixels more each way hold the
    // second one and the rounding of the scale.
    const double scaleX = static_cast<double>(area.width) / w, scaleY = static_cast<double>(area.height) / h;
    // At a scale of 2.25, frame columns 10 to 20 give 22.5 to 45, widened to 20 to 47 and then
    // held inside the area.
    const int x0 = std::max(static_cast<int>(std::floor(left * scaleX)) - 2, 0);
    const int x1 = std::min(static_cast<int>(std::ceil(right * scaleX)) + 2, area.width);
    const int y0 = std::max(static_cast<int>(std::floor(top * scaleY)) - 2, 0);
    const int y1 = std::min(static_cast<int>(std::ceil(bottom * scaleY)) + 2, area.height);
    return {area.left + x0, area.top + y0, x1 - x0, y1 - y0};
}

sPresentArea areaInWindow(const sPresentation& shown, int windowWidth, int windowHeight) {
    const int dw = shown.drawableWidth, dh = shown.drawableHeight;
    if (dw <= 0 || dh <= 0) return {0, 0, 0, 0};
    const sPresentArea& area = shown.area;
    return {area.left * windowWidth / dw, area.top * windowHeight / dh, area.width * windowWidth / dw,
            area.height * windowHeight / dh};
}

short toFramePixels(int position, int areaStart, int areaSize, int frameSize) {
    const int64_t scaled = static_cast<int64_t>(position - areaStart) * frameSize;
    const int64_t quotient = scaled / areaSize;
    // Division truncates towards zero, so a negative remainder takes one more off: with an area of
    // 1440 starting at 240 and a frame of 640, position 239 gives -1, not 0. areaSize must be
    // above zero.
    return static_cast<short>(quotient - (scaled % areaSize < 0 ? 1 : 0));
}
