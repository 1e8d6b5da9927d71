// SPDX-License-Identifier: MIT
// The window's pixels in memory on SDL2's window surface. Depends on: SDL2 (on X11 a shared-memory
// image put into the window; elsewhere SDL's texture of the surface). Limits: SDL's surface on X11
// would be an OpenGL texture drawn and swapped each present, dearer than the game's own drawing on a
// driver that rasterises in software, so the hint asks for the plain image before the surface is
// first made; at most 64 rectangles a present, more are shown as the whole surface.
#include "platform/window_surface.h"

#include "platform/sdl_window.h"

#include <SDL.h>

namespace platform {

namespace {

SurfaceFormat formatOf(Uint32 format) {
    switch (format) {
    case SDL_PIXELFORMAT_RGB888:
        return SurfaceFormat::xrgb8888;
    case SDL_PIXELFORMAT_ARGB8888:
        return SurfaceFormat::argb8888;
    case SDL_PIXELFORMAT_BGR888:
        return SurfaceFormat::xbgr8888;
    case SDL_PIXELFORMAT_ABGR8888:
        return SurfaceFormat::abgr8888;
    case SDL_PIXELFORMAT_RGB565:
        return SurfaceFormat::rgb565;
    default:
        return SurfaceFormat::other;
    }
}

constexpr int kMostRects = 64;

} // namespace

bool windowSurface(Window* window, WindowSurface* surface) {
    if (!window || !window->sdl || !surface) return false;
    // Only X11 has the plain image; elsewhere (Wayland) SDL's own way is the one there is.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* own = SDL_GetWindowSurface(window->sdl);
    if (!own || !own->pixels) return false;
    *surface = {own->pixels, own->pitch, own->w, own->h, formatOf(own->format->format)};
    return true;
}

bool showWindowSurface(Window* window, const SurfaceRect* rects, int count) {
    if (!window || !window->sdl) return false;
    if (count <= 0 || count > kMostRects || !rects) return SDL_UpdateWindowSurface(window->sdl) == 0;
    SDL_Rect own[kMostRects];
    for (int i = 0; i < count; ++i) own[i] = {rects[i].left, rects[i].top, rects[i].width, rects[i].height};
    return SDL_UpdateWindowSurfaceRects(window->sdl, own, count) == 0;
}

} // namespace platform
