// System services on Linux: /proc/self/exe, CLOCK_MONOTONIC, SDL2's message box and SDL_OpenURL.
// Depends on: SDL2, POSIX. Limits: the counter ticks in microseconds; SDL_OpenURL runs the desktop's
// opener (xdg-open) without a shell, and cannot be asked to show the page maximised.
#include "platform/system.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

namespace {
MessageBoxHandler gMessageBoxHandler = nullptr;

int64_t monotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
} // namespace

bool executablePath(char* out, std::size_t size) {
    if (size == 0) return false;
    out[0] = '\0';
    // A link as long as the buffer may have been cut: only a shorter one is known to be whole.
    const ssize_t length = readlink("/proc/self/exe", out, size);
    if (length <= 0 || static_cast<std::size_t>(length) >= size) {
        out[0] = '\0';
        return false;
    }
    out[length] = '\0';
    return true;
}

int64_t counterFrequency() {
    return 1000000;
}

int64_t counterNow() {
    return monotonicMicroseconds();
}

void sleepUntilCounter(int64_t reading) {
    // The kernel may otherwise let a sleep run 50 us past its deadline to bunch wake-ups, and the pacer
    // would have to spin that long to stay on time.
    static thread_local const bool precise = prctl(PR_SET_TIMERSLACK, 10000UL, 0, 0, 0) == 0;
    (void)precise;
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(reading / 1000000);
    deadline.tv_nsec = static_cast<long>(reading % 1000000 * 1000);
    // A signal cuts the sleep short; the deadline stays the same, so sleeping again is exact.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

uint32_t millisecondTimer() {
    return static_cast<uint32_t>(monotonicMicroseconds() / 1000);
}

void messageBox(const char* title, const char* text) {
    if (gMessageBoxHandler) {
        gMessageBoxHandler(title, text);
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", title, text);
    }
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    gMessageBoxHandler = handler;
}

bool openWithDesktop(const char* addressOrPath) {
    return SDL_OpenURL(addressOrPath) == 0;
}

} // namespace platform
