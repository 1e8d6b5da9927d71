// The signals that ask a program to end, caught as one pending request that the window's events report
// as a close request, so that the game saves and quits as from its Quit button. Depends on: POSIX
// signals. Limits: the request is seen when events are next taken, within a frame or a background
// wait's poll; a program stuck before it takes events again no longer ends by these signals.
#include "platform/session_end.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {

const int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler may touch nothing but a lock-free atomic.
std::atomic<bool> gQuitAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void askToQuit(int) {
    gQuitAsked.store(true);
}

} // namespace

void catchQuitSignals() {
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

} // namespace platform
