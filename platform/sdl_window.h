// SPDX-License-Identifier: MIT
// The game window as SDL holds it, shared by the platform files that draw into it.
#pragma once

#include "platform/video.h"

#include <SDL.h>

namespace platform {

struct WindowExport;

struct Window {
    SDL_Window* sdl = nullptr;
    SDL_GLContext context = nullptr;
    PixelFormat format = PixelFormat::none;
    WindowExport* exported = nullptr; // on Wayland, while the window lives
    // The context's calls for partial presents, looked up at its first present (glx_present.cpp).
    bool partialLookedUp = false;
    void* copySubBuffer = nullptr;
    void* queryDrawable = nullptr;
};

} // namespace platform
