// SPDX-License-Identifier: MIT
// Presenting part of an OpenGL frame instead of swapping it whole: whether the window's drawable tells
// the age of its back buffer and what that age is, and copying rectangles of the back buffer to the
// window without a swap. With the window's context current.
#pragma once

namespace platform {

struct Window;

// A rectangle of the drawable's pixels in OpenGL's orientation: from its bottom-left corner.
struct DrawableRect {
    int left, bottom, width, height;
};

// Whether the driver lists the back buffer's age at all (it may still answer 0 every time).
bool offersBufferAge(Window* window);
// Frames since the back buffer last held what is in it now (1: the frame before), 0 when its content
// is unknown or the driver does not say.
int backBufferAge(Window* window);
// Whether copying rectangles of the back buffer to the window works: offered by the driver and, tried
// once for the context (it clears the back buffer), seen on the window. With the window's own frame
// buffer bound and the window shown.
bool offersCopyToWindow(Window* window);
// Copies the rectangles of the back buffer to the window; the back buffer keeps its content.
void copyToWindow(Window* window, const DrawableRect* rects, int count);

} // namespace platform
