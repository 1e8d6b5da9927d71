// SPDX-License-Identifier: MIT
// System services on Linux: /proc/self/exe, CLOCK_MONOTONIC, message boxes (the dialog service's,
// else SDL2's own) and the desktop's opener, xdg-open. Depends on: the dialog service (GTK), SDL2,
// POSIX. Limits: the counter ticks in microseconds; the opener runs without a shell, cannot be asked
// to show the page maximised, and an opener that is still running when its wait ends counts as having
// taken the page (it may still fail later, unseen).
#include "platform/system.h"

#include "platform/dialog.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
    // On standard error too, once: a terminal or the session's log keeps what the box said, and with
    // no box at all that is where it is read.
    std::fprintf(stderr, "%s: %s\n", title, text);
    if (showMessageDialog(title, text)) return;
    // The text is said already, whether or not SDL's own box can show it.
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, nullptr);
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    gMessageBoxHandler = handler;
}

namespace {

// Openers still running when their wait ended, reaped by a later call.
pid_t gRunningOpeners[16] = {};

void reapOpeners() {
    for (pid_t& opener : gRunningOpeners) {
        if (opener > 0 && waitpid(opener, nullptr, WNOHANG) != 0) opener = 0;
    }
}

void rememberOpener(pid_t opener) {
    for (pid_t& slot : gRunningOpeners) {
        if (slot == 0) {
            slot = opener;
            return;
        }
    }
    // No slot left: it stays a zombie until the program ends, which takes it.
}

} // namespace

bool openWithDesktop(const char* addressOrPath, int waitMilliseconds) {
    reapOpeners();
    char opener[] = "xdg-open";
    char* argv[] = {opener, const_cast<char*>(addressOrPath), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    const uint32_t start = millisecondTimer();
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Not ours to wait for (children reaped by someone else): it started, which is all we know.
        if (ended < 0) return true;
        if (millisecondTimer() - start >= static_cast<uint32_t>(waitMilliseconds)) break;
        usleep(10000);
    }
    rememberOpener(pid);
    return true;
}

} // namespace platform
