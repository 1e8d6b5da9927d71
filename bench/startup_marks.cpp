// Preloaded into the program by bench_startup: notes on the monotonic clock when the start-up
// dialog is shown, when it goes, and when each frame is presented, into the file named by
// VUMO_STARTUP_MARKS. The program itself is unchanged and keeps no log.
#include <dlfcn.h>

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

} // namespace

extern "C" {

struct _GtkWidget;
struct SDL_Window;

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
}
