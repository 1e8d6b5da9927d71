// SPDX-License-Identifier: MIT
// The signals that ask a program to end, caught as one pending request that the window's events report
// as a close request, so that the game saves and quits as from its Quit button; and a descriptor that
// turns readable at the first of them, for loops that wait on descriptors (a dialog's). Depends on:
// POSIX signals, a pipe. Limits: the request is seen when events are next taken, within a frame or a
// background wait's poll; a program stuck before it takes events again no longer ends by these signals.
#include "platform/session_end.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

const int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler may touch nothing but lock-free atomics and write().
std::atomic<bool> gQuitAsked{false};
std::atomic<bool> gEverAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Written once, at the first signal, and never read: it stays readable for the rest of the run.
int gAskedPipe[2] = {-1, -1};

void askToQuit(int) {
    gQuitAsked.store(true);
    if (!gEverAsked.exchange(true) && gAskedPipe[1] >= 0) {
        const char byte = 'q';
        (void)!write(gAskedPipe[1], &byte, 1);
    }
}

} // namespace

void catchQuitSignals() {
    if (gAskedPipe[0] < 0 && pipe2(gAskedPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        gAskedPipe[0] = gAskedPipe[1] = -1;
    struct sigaction caught {};
    caught.sa_handler = askToQuit;
    sigemptyset(&caught.sa_mask);
    // Other threads' blocking calls go on undisturbed.
    caught.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &caught, nullptr);
    }
}

bool takeQuitSignal() {
    return gQuitAsked.exchange(false);
}

int quitSignalDescriptor() {
    return gAskedPipe[0];
}

bool quitSignalArrived() {
    return gEverAsked.load();
}

} // namespace platform
