// SPDX-License-Identifier: MIT
// The game window on SDL2 video: one SDL window with an OpenGL compatibility context, SDL events as the
// window's messages, SDL's keyboard focus as "the foreground window", the pointer and its left button
// asked of the X server (elsewhere SDL's global mouse state); on Wayland the window is exported for the
// dialogs to be made its own. Depends on: SDL2 (X11, or Wayland without
// a pointer outside the window), Xlib, an OpenGL driver (Mesa). Limits: the colour depth of the
// desktop cannot be changed; full screen switches the display mode only where an X display offers the
// frame's size, else (always on Wayland) it covers the desktop at its own resolution; SDL reports a focus
// change about 200 ms after the desktop makes it; only close requests and window events are queued, so that
// the one event taken per frame never falls behind.
#include "platform/video.h"

#include "platform/keyboard.h"
#include "platform/resources.h"
#include "platform/sdl_window.h"
#include "platform/session_end.h"
#include "platform/window_decorations.h"
#include "platform/window_export.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <cstdlib>

namespace platform {

namespace {

// Event types the game never takes: left queued, they would pile up faster than one a frame is taken.
constexpr SDL_EventType ignoredEvents[] = {
    SDL_KEYDOWN,         SDL_KEYUP,           SDL_TEXTEDITING,   SDL_TEXTINPUT,       SDL_KEYMAPCHANGED,
    SDL_MOUSEMOTION,     SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,      SDL_FINGERDOWN,
    SDL_FINGERUP,        SDL_FINGERMOTION,    SDL_MULTIGESTURE,  SDL_DOLLARGESTURE,   SDL_DROPFILE,
    SDL_DROPTEXT,        SDL_DROPBEGIN,       SDL_DROPCOMPLETE,  SDL_CLIPBOARDUPDATE, SDL_SYSWMEVENT,
    SDL_TEXTEDITING_EXT,
};

SDL_Window* makeWindow(const char* title, int width, int height, Uint32 flags) {
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

void askForPixelFormat(int colourBits, int accelerated) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, colourBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated);
}

// The icon compiled into the program, a PNG picture; the window keeps the desktop's default without it.
void setIcon(SDL_Window* window) {
    const Resource icon = findResource("WIB_ICON");
    if (!icon.bytes) return;
    SDL_RWops* file = SDL_RWFromConstMem(icon.bytes, static_cast<int>(icon.size));
    SDL_Surface* picture = file ? IMG_LoadPNG_RW(file) : nullptr;
    if (file) SDL_RWclose(file);
    if (!picture) return;
    SDL_SetWindowIcon(window, picture);
    SDL_FreeSurface(picture);
}

WindowEvent meaningOf(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return WindowEvent::closeRequest;
    if (event.type != SDL_WINDOWEVENT) return WindowEvent::other;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return WindowEvent::closeRequest;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        return WindowEvent::exposed;
    default:
        return WindowEvent::other;
    }
}

// The pointer straight from the X server, relative to the window's client area: SDL's global mouse
// state is refreshed only while events are pumped, and the game reads the pointer between pumps.
bool queryX11Pointer(const Window* window, int* x, int* y, unsigned* buttons) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Window root, child;
    int rootX = 0, rootY = 0;
    return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, x, y,
                         buttons) != 0;
}

bool onWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "wayland") == 0;
}

// A real switch of the display to the frame's size. Wayland has none: SDL offers modes there that it
// only emulates by stretching the window over the output, which would lose the frame's shape.
bool displayOffersMode(int width, int height) {
    if (onWayland()) return false;
    for (int i = 0, count = SDL_GetNumDisplayModes(0); i < count; ++i) {
        SDL_DisplayMode offered;
        if (SDL_GetDisplayMode(0, i, &offered) == 0 && offered.w == width && offered.h == height) {
            return true;
        }
    }
    return false;
}

// SDL reads the window class from its environment as the video service starts; the programs the game
// opens must not inherit it, so it is there only meanwhile.
const char* gApplicationId = nullptr;
const char* const classVariables[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};

bool initVideoNamed() {
    // A class the player chose in the environment stays theirs.
    bool set[2] = {};
    for (int i = 0; i < 2; ++i) {
        set[i] =
            gApplicationId && !getenv(classVariables[i]) && setenv(classVariables[i], gApplicationId, 1) == 0;
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (int i = 0; i < 2; ++i) {
        if (set[i]) unsetenv(classVariables[i]);
    }
    return started;
}

} // namespace

void nameApplication(const char* id) {
    gApplicationId = id;
}

bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (!initVideoNamed()) return false;
    // Without a display SDL falls back to drivers whose windows nobody sees and nothing focuses.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    for (SDL_EventType type : ignoredEvents) SDL_EventState(type, SDL_IGNORE);
    catchQuitSignals();
    watchForDisplayLoss();
    // The game reads no text, so no input method needs to follow its keys.
    SDL_StopTextInput();
    return true;
}

bool usableDesktopSize(int* width, int* height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return false;
    *width = usable.w;
    *height = usable.h;
    return true;
}

Window* createWindow(const char* title, int width, int height, int clientWidth, int clientHeight,
                     int colourBits, bool fullscreen) {
    // Events left from an earlier window (a quit pushed by terminate) are not this one's.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Full screen switches the display to the frame's size where it can; elsewhere the window covers
    // the desktop as it is, and the frame is scaled to it.
    Uint32 shown = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const int leastWidth = SDL_min(width, clientWidth), leastHeight = SDL_min(height, clientHeight);
    SDL_DisplayMode desktop;
    if (fullscreen && displayOffersMode(width, height)) {
        shown |= SDL_WINDOW_FULLSCREEN;
        clientWidth = width;
        clientHeight = height;
    } else if (fullscreen && onWayland()) {
        // The compositor always places a full-screen window itself, and scales nothing.
        shown |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Borderless and of the desktop's size too, so that the window covers the screen even where
        // no window manager is there to make it full screen.
        shown |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        clientWidth = desktop.w;
        clientHeight = desktop.h;
    }
    Window* window = new Window;
    askForPixelFormat(colourBits, 1);
    window->sdl = makeWindow(title, clientWidth, clientHeight, shown | SDL_WINDOW_OPENGL);
    window->format = PixelFormat::accelerated;
    if (!window->sdl) {
        askForPixelFormat(colourBits, -1);
        window->sdl = makeWindow(title, clientWidth, clientHeight, shown | SDL_WINDOW_OPENGL);
        window->format = PixelFormat::unaccelerated;
    }
    if (!window->sdl) {
        window->sdl = makeWindow(title, clientWidth, clientHeight, shown);
        window->format = PixelFormat::none;
    }
    if (!window->sdl) {
        delete window;
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->sdl, leastWidth, leastHeight);
    setIcon(window->sdl);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->sdl, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
        adviseOnDecorations(info.info.wl.display);
        window->exported = exportWindow(info.info.wl.display, info.info.wl.surface);
    }
    SDL_RaiseWindow(window->sdl);
    return window;
}

void pinWindowToFrame(Window* window, int width, int height) {
    if (!window) return;
    SDL_Window* sdl = window->sdl;
    if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowBordered(sdl, SDL_FALSE);
    }
    SDL_SetWindowResizable(sdl, SDL_FALSE);
    SDL_SetWindowSize(sdl, width, height);
    SDL_SetWindowPosition(sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void windowSize(const Window* window, int* width, int* height) {
    *width = *height = 0;
    if (window) SDL_GetWindowSize(window->sdl, width, height);
}

void resizeWindow(Window* window, int width, int height) {
    if (!window || isFullscreen(window)) return;
    SDL_SetWindowSize(window->sdl, width, height);
    SDL_SetWindowPosition(window->sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool isFullscreen(const Window* window) {
    return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

void makeFullscreen(Window* window, int frameWidth, int frameHeight) {
    if (!window || isFullscreen(window) || !(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_RESIZABLE)) return;
    SDL_Window* sdl = window->sdl;
    SDL_DisplayMode mode{};
    if (displayOffersMode(frameWidth, frameHeight)) {
        mode.w = frameWidth;
        mode.h = frameHeight;
        SDL_SetWindowDisplayMode(sdl, &mode);
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN);
    } else if (onWayland()) {
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        // Borderless and of the desktop's size first, as a window made full screen is, so that it
        // covers the screen where no window manager makes it full screen (SDL keeps the size of a
        // full-screen window for later).
        SDL_SetWindowBordered(sdl, SDL_FALSE);
        SDL_SetWindowPosition(sdl, 0, 0);
        SDL_SetWindowSize(sdl, mode.w, mode.h);
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void makeWindowed(Window* window, int width, int height) {
    if (!window || !isFullscreen(window)) return;
    SDL_SetWindowFullscreen(window->sdl, 0);
    SDL_SetWindowBordered(window->sdl, SDL_TRUE);
    resizeWindow(window, width, height);
}

void drawableSize(const Window* window, int* width, int* height) {
    *width = *height = 0;
    if (window) SDL_GL_GetDrawableSize(window->sdl, width, height);
}

void destroyWindow(Window* window) {
    if (!window) return;
    destroyGlContext(window);
    unexportWindow(window->exported);
    SDL_DestroyWindow(window->sdl);
    delete window;
}

PixelFormat windowPixelFormat(const Window* window) {
    return window ? window->format : PixelFormat::none;
}

void setWindowTitle(Window* window, const char* title) {
    if (window) SDL_SetWindowTitle(window->sdl, title);
}

bool windowHasFocus(const Window* window) {
    return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

unsigned long x11WindowId(const Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

const char* waylandWindowHandle(const Window* window) {
    return window ? exportHandle(window->exported) : nullptr;
}

bool createGlContext(Window* window) {
    if (!window || window->format == PixelFormat::none) return false;
    window->context = SDL_GL_CreateContext(window->sdl);
    return window->context != nullptr;
}

bool makeGlContextCurrent(Window* window) {
    return window && window->context && SDL_GL_MakeCurrent(window->sdl, window->context) == 0;
}

void destroyGlContext(Window* window) {
    if (!window || !window->context) return;
    SDL_GL_MakeCurrent(window->sdl, nullptr);
    SDL_GL_DeleteContext(window->context);
    window->context = nullptr;
    window->partialLookedUp = false;
    window->copySubBuffer = window->queryDrawable = nullptr;
}

void swapWindow(Window* window) {
    if (window && window->context) SDL_GL_SwapWindow(window->sdl);
}

bool setSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void* glFunction(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

bool glRendererAccelerated(bool* accelerated) {
    using QueryInteger = Bool (*)(int attribute, unsigned int* value);
    const auto query =
        reinterpret_cast<QueryInteger>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
    // Wayland's contexts are EGL's, which answer no GLX question.
    if (onWayland() || !query || !SDL_GL_GetCurrentContext()) return false;
    unsigned int value = 0;
    if (!query(GLX_RENDERER_ACCELERATED_MESA, &value)) return false;
    *accelerated = value != 0;
    return true;
}

WindowEvent pollEvent() {
    if (takeQuitSignal()) return WindowEvent::closeRequest;
    SDL_Event event;
    return SDL_PollEvent(&event) ? meaningOf(event) : WindowEvent::none;
}

WindowEvent waitEvent(int timeoutMs) {
    if (takeQuitSignal()) return WindowEvent::closeRequest;
    SDL_Event event;
    return SDL_WaitEventTimeout(&event, timeoutMs) ? meaningOf(event) : WindowEvent::none;
}

void pushQuitEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void queryPointer(const Window* window, int* x, int* y, bool* leftButton) {
    unsigned buttons = 0;
    if (queryX11Pointer(window, x, y, &buttons)) {
        *leftButton = (buttons & Button1Mask) != 0;
        return;
    }
    int originX = 0, originY = 0;
    SDL_PumpEvents();
    *leftButton = (SDL_GetGlobalMouseState(x, y) & SDL_BUTTON_LMASK) != 0;
    if (window) SDL_GetWindowPosition(window->sdl, &originX, &originY);
    *x -= originX;
    *y -= originY;
}

void showPointer(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace platform

// The key codes of platform/keyboard.h are SDL's scancodes.
static_assert(
    platform::key::a == SDL_SCANCODE_A && platform::key::digit1 == SDL_SCANCODE_1 &&
        platform::key::digit0 == SDL_SCANCODE_0 && platform::key::enter == SDL_SCANCODE_RETURN &&
        platform::key::escape == SDL_SCANCODE_ESCAPE && platform::key::backspace == SDL_SCANCODE_BACKSPACE &&
        platform::key::tab == SDL_SCANCODE_TAB && platform::key::space == SDL_SCANCODE_SPACE &&
        platform::key::minus == SDL_SCANCODE_MINUS && platform::key::equals == SDL_SCANCODE_EQUALS &&
        platform::key::leftBracket == SDL_SCANCODE_LEFTBRACKET &&
        platform::key::rightBracket == SDL_SCANCODE_RIGHTBRACKET &&
        platform::key::backslash == SDL_SCANCODE_BACKSLASH &&
        platform::key::semicolon == SDL_SCANCODE_SEMICOLON &&
        platform::key::apostrophe == SDL_SCANCODE_APOSTROPHE && platform::key::grave == SDL_SCANCODE_GRAVE &&
        platform::key::comma == SDL_SCANCODE_COMMA && platform::key::period == SDL_SCANCODE_PERIOD &&
        platform::key::slash == SDL_SCANCODE_SLASH && platform::key::f1 == SDL_SCANCODE_F1 &&
        platform::key::f1 + 11 == SDL_SCANCODE_F12 && platform::key::scrollLock == SDL_SCANCODE_SCROLLLOCK &&
        platform::key::right == SDL_SCANCODE_RIGHT && platform::key::left == SDL_SCANCODE_LEFT &&
        platform::key::down == SDL_SCANCODE_DOWN && platform::key::up == SDL_SCANCODE_UP &&
        platform::key::numLock == SDL_SCANCODE_NUMLOCKCLEAR &&
        platform::key::keypadDivide == SDL_SCANCODE_KP_DIVIDE &&
        platform::key::keypadMultiply == SDL_SCANCODE_KP_MULTIPLY &&
        platform::key::keypadMinus == SDL_SCANCODE_KP_MINUS &&
        platform::key::keypadPlus == SDL_SCANCODE_KP_PLUS && platform::key::keypad1 == SDL_SCANCODE_KP_1 &&
        platform::key::keypad0 == SDL_SCANCODE_KP_0 &&
        platform::key::keypadPeriod == SDL_SCANCODE_KP_PERIOD && platform::key::clear == SDL_SCANCODE_CLEAR &&
        platform::key::leftControl == SDL_SCANCODE_LCTRL && platform::key::leftShift == SDL_SCANCODE_LSHIFT &&
        platform::key::leftAlt == SDL_SCANCODE_LALT && platform::key::leftGui == SDL_SCANCODE_LGUI &&
        platform::key::rightControl == SDL_SCANCODE_RCTRL &&
        platform::key::rightShift == SDL_SCANCODE_RSHIFT && platform::key::rightGui == SDL_SCANCODE_RGUI,
    "key codes are SDL scancodes");
