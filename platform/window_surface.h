// SPDX-License-Identifier: MIT
// The window's own pixels in memory, for a frame drawn without OpenGL: where they are, how they are laid
// out, and which rectangles of them to show. Not for a window that an OpenGL context draws at the same
// time.
#pragma once

namespace platform {

struct Window;

// How one pixel lies in memory, as a 32- or 16-bit word of the machine's order.
enum class SurfaceFormat { xrgb8888, argb8888, xbgr8888, abgr8888, rgb565, other };

struct WindowSurface {
    void* pixels;
    int pitch; // bytes from one row to the next, rows top first
    int width, height;
    SurfaceFormat format;
};

// A rectangle of the surface's pixels, from its top-left corner.
struct SurfaceRect {
    int left, top, width, height;
};

// The surface of the window's current size, made again after a resize (the pixels before then are
// gone); false when the window has none.
bool windowSurface(Window* window, WindowSurface* surface);
// Shows the rectangles of the surface on the window; count 0 shows all of it.
bool showWindowSurface(Window* window, const SurfaceRect* rects, int count);

} // namespace platform
