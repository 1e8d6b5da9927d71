// SPDX-License-Identifier: MIT
// Counts the frames a program presents, for tools/soak.sh and tools/bench.sh. Preloaded in front of
// SDL, it passes every present on and then counts it in the file that VUMO_FRAME_COUNT names: one
// 64-bit count, kept in place through a shared mapping, so that a watcher reads it at any moment. A
// present is an SDL 2 buffer swap or window surface update, or an SDL 1.2 screen update or flip (the
// peer game of the benchmarks draws through SDL 1.2); a present made inside another, as SDL 1.2's flip
// updates the screen through its own exported call, counts once. When the program ends (after main
// has returned), the threads still running beside the ending one are written to the same name with
// ".threads" appended, one "id name" line each.
// Depends on: the dynamic loader (dlsym with RTLD_NEXT, or on the SDL library itself where a program
// loaded it privately). Limits: counts the presents of every window; a program killed or ended with
// _exit leaves no thread list.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct SDL_Window;
struct SDL_Rect;
struct SDL_Surface;

namespace {

uint64_t* gFrames = nullptr;

__attribute__((constructor)) void mapTheCount() {
    const char* path = getenv("VUMO_FRAME_COUNT");
    if (!path) return;
    const int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return;
    if (ftruncate(file, sizeof(uint64_t)) == 0) {
        void* mapped = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (mapped != MAP_FAILED) gFrames = static_cast<uint64_t*>(mapped);
    }
    close(file);
}

std::string threadName(const char* id) {
    char name[64] = {};
    const std::string path = std::string("/proc/self/task/") + id + "/comm";
    if (FILE* comm = fopen(path.c_str(), "r")) {
        if (!fgets(name, sizeof name, comm)) name[0] = '\0';
        fclose(comm);
    }
    name[strcspn(name, "\n")] = '\0';
    return name;
}

__attribute__((destructor)) void listTheThreadsLeft() {
    const char* path = getenv("VUMO_FRAME_COUNT");
    if (!path) return;
    FILE* out = fopen((std::string(path) + ".threads").c_str(), "w");
    if (!out) return;
    if (DIR* tasks = opendir("/proc/self/task")) {
        const std::string self = std::to_string(gettid());
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.' || self == entry->d_name) continue;
            fprintf(out, "%s %s\n", entry->d_name, threadName(entry->d_name).c_str());
        }
        closedir(tasks);
    }
    fclose(out);
}

// The real function: the next definition after this library, or where the program loaded SDL privately
// (as a scripting language's binding does), the library's own.
template <typename F> F real(const char* library, const char* name) {
    if (void* next = dlsym(RTLD_NEXT, name)) return reinterpret_cast<F>(next);
    void* loaded = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return loaded ? reinterpret_cast<F>(dlsym(loaded, name)) : nullptr;
}

thread_local int tPresenting = 0;

// Calls `present` and counts it, unless it is made inside another present.
template <typename Present> auto counted(Present present) {
    ++tPresenting;
    struct sLeave {
        ~sLeave() {
            if (--tPresenting == 0 && gFrames) __atomic_add_fetch(gFrames, 1, __ATOMIC_RELAXED);
        }
    } leave;
    return present();
}

constexpr char kSdl2[] = "libSDL2-2.0.so.0", kSdl1[] = "libSDL-1.2.so.0";

} // namespace

extern "C" {

void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto next = real<void (*)(SDL_Window*)>(kSdl2, "SDL_GL_SwapWindow");
    counted([&] {
        if (next) next(window);
    });
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto next = real<int (*)(SDL_Window*)>(kSdl2, "SDL_UpdateWindowSurface");
    return counted([&] { return next ? next(window) : -1; });
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto next =
        real<int (*)(SDL_Window*, const SDL_Rect*, int)>(kSdl2, "SDL_UpdateWindowSurfaceRects");
    return counted([&] { return next ? next(window, rects, count) : -1; });
}

int SDL_Flip(SDL_Surface* screen) {
    static const auto next = real<int (*)(SDL_Surface*)>(kSdl1, "SDL_Flip");
    return counted([&] { return next ? next(screen) : -1; });
}

void SDL_UpdateRect(SDL_Surface* screen, int32_t x, int32_t y, uint32_t w, uint32_t h) {
    static const auto next =
        real<void (*)(SDL_Surface*, int32_t, int32_t, uint32_t, uint32_t)>(kSdl1, "SDL_UpdateRect");
    counted([&] {
        if (next) next(screen, x, y, w, h);
    });
}

void SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects) {
    static const auto next = real<void (*)(SDL_Surface*, int, SDL_Rect*)>(kSdl1, "SDL_UpdateRects");
    counted([&] {
        if (next) next(screen, count, rects);
    });
}
}
