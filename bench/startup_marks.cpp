// SPDX-License-Identifier: MIT
// Preloaded into the program by bench_startup: notes on the monotonic clock when the start-up dialog
// is shown, when it goes, and when each frame is presented (a buffer swap or a window surface
// update), into the file named by VUMO_STARTUP_MARKS; and, for where the time goes, when each of the
// start's longer steps begins and ends: GTK's start, SDL's subsystems, the window, its OpenGL
// context, the sound device and the pictures decoded. The program itself is unchanged and keeps no
// log.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void mark(const char* what) {
    const char* path = std::getenv("VUMO_STARTUP_MARKS");
    if (!path) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %lld\n", what,
                     static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
        std::fclose(file);
    }
}

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The step's marks around the real call: "<step>-begin", then "<step>-end".
template <typename F, typename... Arguments> auto timed(const char* step, F real, Arguments... arguments) {
    char begin[64], end[64];
    std::snprintf(begin, sizeof begin, "%s-begin", step);
    std::snprintf(end, sizeof end, "%s-end", step);
    mark(begin);
    struct sEnd {
        const char* what;
        ~sEnd() { mark(what); }
    } after{end};
    return real(arguments...);
}

} // namespace

extern "C" {

struct _GtkWidget;
struct SDL_Rect;
struct SDL_RWops;
struct SDL_Surface;
struct SDL_Window;
struct SDL_AudioSpec;

void gtk_widget_show_all(_GtkWidget* widget) {
    static const auto real = next<void (*)(_GtkWidget*)>("gtk_widget_show_all");
    real(widget);
    mark("dialog-shown");
}

void gtk_widget_destroy(_GtkWidget* widget) {
    static const auto real = next<void (*)(_GtkWidget*)>("gtk_widget_destroy");
    mark("dialog-answered");
    real(widget);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto real = next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    mark("frame");
}

// A renderer without OpenGL presents through the window's surface.
int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = real(window);
    mark("frame");
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto real = next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    mark("frame");
    return result;
}

int gtk_init_check(int* argc, char*** argv) {
    static const auto real = next<int (*)(int*, char***)>("gtk_init_check");
    return timed("gtk-start", real, argc, argv);
}

int SDL_InitSubSystem(uint32_t flags) {
    static const auto real = next<int (*)(uint32_t)>("SDL_InitSubSystem");
    char step[32];
    std::snprintf(step, sizeof step, "sdl-subsystem-%#x", flags);
    return timed(step, real, flags);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) {
    static const auto real =
        next<SDL_Window* (*)(const char*, int, int, int, int, uint32_t)>("SDL_CreateWindow");
    return timed("window", real, title, x, y, w, h, flags);
}

void* SDL_GL_CreateContext(SDL_Window* window) {
    static const auto real = next<void* (*)(SDL_Window*)>("SDL_GL_CreateContext");
    return timed("gl-context", real, window);
}

uint32_t SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* desired,
                             SDL_AudioSpec* obtained, int changes) {
    static const auto real = next<uint32_t (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int)>(
        "SDL_OpenAudioDevice");
    return timed("sound-device", real, device, capture, desired, obtained, changes);
}

SDL_Surface* IMG_LoadTGA_RW(SDL_RWops* file) {
    static const auto real = next<SDL_Surface* (*)(SDL_RWops*)>("IMG_LoadTGA_RW");
    return timed("picture", real, file);
}
}
