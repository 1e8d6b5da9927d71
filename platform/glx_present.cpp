// SPDX-License-Identifier: MIT
// Partial presents on GLX: the back buffer's age from GLX_EXT_buffer_age, copies of its rectangles to
// the window from GLX_MESA_copy_sub_buffer. Depends on: SDL2 (the window's X display and id, the GL
// library's functions), GLX. Limits: on Wayland or without those extensions the age is unknown and
// nothing is copied, so the caller presents whole; a driver may list buffer age and still answer 0.
#include "platform/gl_present.h"

#include "platform/sdl_window.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <SDL_syswm.h>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

struct sGlx {
    Display* display = nullptr;
    ::Window drawable = 0;
};

bool glxOf(Window* window, sGlx* glx) {
    if (!window || !window->sdl || !window->context) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    glx->display = info.info.x11.display;
    glx->drawable = info.info.x11.window;
    return true;
}

bool listed(const char* extensions, const char* name) {
    if (!extensions) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name)) {
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

using QueryExtensions = const char* (*)(Display*, int);
using QueryDrawable = void (*)(Display*, GLXDrawable, int, unsigned int*);

// Whether a copy reaches the window: the bottom-left pixel cleared to a colour in the back buffer,
// copied, and read back from the X server, for two colours so that what was there cannot pass.
bool copyReachesWindow(Window* window, const sGlx& glx, PFNGLXCOPYSUBBUFFERMESAPROC copy) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window->sdl, &width, &height);
    if (width <= 0 || height <= 0) return false;
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // A window that is not mapped makes the server report an error instead of pixels.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    bool reached = true;
    for (const bool red : {true, false}) {
        glClearColor(red ? 1.0f : 0.0f, 0, red ? 0.0f : 1.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        copy(glx.display, glx.drawable, 0, 0, 1, 1);
        XSync(glx.display, False);
        XImage* image = XGetImage(glx.display, glx.drawable, 0, height - 1, 1, 1, AllPlanes, ZPixmap);
        XSync(glx.display, False);
        if (!image) {
            reached = false;
            break;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        const unsigned long lit = red ? image->red_mask : image->blue_mask;
        reached =
            reached && (pixel & lit) == lit && (pixel & (red ? image->blue_mask : image->red_mask)) == 0;
        XDestroyImage(image);
    }
    XSetErrorHandler(previous);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return reached;
}

// Looks the calls up once for the window's context: the extensions do not change while it lasts.
void lookUp(Window* window, const sGlx& glx) {
    if (window->partialLookedUp) return;
    window->partialLookedUp = true;
    const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const char* extensions = query ? query(glx.display, DefaultScreen(glx.display)) : nullptr;
    if (listed(extensions, "GLX_MESA_copy_sub_buffer")) {
        const auto copy =
            reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        if (copy && copyReachesWindow(window, glx, copy))
            window->copySubBuffer = reinterpret_cast<void*>(copy);
    }
    if (listed(extensions, "GLX_EXT_buffer_age"))
        window->queryDrawable = SDL_GL_GetProcAddress("glXQueryDrawable");
}

} // namespace

bool offersBufferAge(Window* window) {
    sGlx glx;
    if (!glxOf(window, &glx)) return false;
    lookUp(window, glx);
    return window->queryDrawable != nullptr;
}

int backBufferAge(Window* window) {
    sGlx glx;
    if (!glxOf(window, &glx)) return 0;
    lookUp(window, glx);
    if (!window->queryDrawable) return 0;
    unsigned int age = 0;
    reinterpret_cast<QueryDrawable>(window->queryDrawable)(glx.display, glx.drawable, GLX_BACK_BUFFER_AGE_EXT,
                                                           &age);
    return age > 64 ? 0 : static_cast<int>(age);
}

bool offersCopyToWindow(Window* window) {
    sGlx glx;
    if (!glxOf(window, &glx)) return false;
    lookUp(window, glx);
    return window->copySubBuffer != nullptr;
}

void copyToWindow(Window* window, const DrawableRect* rects, int count) {
    sGlx glx;
    if (!glxOf(window, &glx)) return;
    lookUp(window, glx);
    const auto copy = reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(window->copySubBuffer);
    if (!copy) return;
    // A rectangle past a drawable the driver already knows smaller (a resize SDL has not seen yet) makes
    // the server report an error, which would end the program: it is only not shown, and the resize's
    // whole present follows.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    for (int i = 0; i < count; ++i) {
        if (rects[i].width > 0 && rects[i].height > 0) {
            copy(glx.display, glx.drawable, rects[i].left, rects[i].bottom, rects[i].width, rects[i].height);
        }
    }
    XSync(glx.display, False);
    XSetErrorHandler(previous);
}

} // namespace platform
