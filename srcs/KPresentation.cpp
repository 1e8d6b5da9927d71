#include "srcs/KPresentation.h"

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
    return static_cast<short>(quotient - (scaled % areaSize < 0 ? 1 : 0));
}
