// SPDX-License-Identifier: MIT
// Threads and auto-reset events on the C++ standard library (std::thread, mutex, condition variable).
// A wait on several events hangs one waiter on each of them for its duration, so that whichever is
// signalled wakes it. The priority raise asks for SCHED_RR, then for a lower nice value.
// Depends on: the C++ standard library, Linux (gettid, pthread_setschedparam, setpriority,
// pthread_setname_np). Limits: real-time scheduling needs CAP_SYS_NICE or an RLIMIT_RTPRIO above 0,
// a lower nice value CAP_SYS_NICE or an RLIMIT_NICE that allows it; an ordinary user often has
// neither, and the thread then keeps the normal priority.
#include "platform/threads.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

class Thread {
public:
    std::thread thread;
    std::atomic<pid_t> kernelId{0};
    char name[16] = {};
};

namespace {
// One wait, on one or several events: whichever of them is signalled wakes it.
struct Waiter {
    std::mutex mutex;
    std::condition_variable woken;
    bool signalled = false;

    void wake() {
        std::lock_guard<std::mutex> hold(mutex);
        signalled = true;
        woken.notify_one();
    }
};

// A waiter hung on one event's list for the time of a wait.
struct Registration {
    Waiter* waiter = nullptr;
    Registration* next = nullptr;
};

// Ahead of every ordinary thread, yet low among real-time ones, so that the host's sound server and
// interrupt threads, which ask for more, still come first.
constexpr int kRealTimePriority = 10;
constexpr int kNiceRaise = 10;
constexpr int kHighestNice = -20;
} // namespace

class AutoResetEvent {
public:
    std::mutex mutex;
    bool signalled = false;
    // Guarded by `mutex`; a waiter stays alive while it is listed, since leaving takes the mutex.
    Registration* waiters = nullptr;
};

Thread* startThread(ThreadRoutine routine, void* argument, const char* name) {
    Thread* thread = new Thread;
    std::strncpy(thread->name, name ? name : "", sizeof thread->name - 1);
    try {
        thread->thread = std::thread([thread, routine, argument] {
            thread->kernelId = gettid();
            pthread_setname_np(pthread_self(), thread->name);
            routine(argument);
        });
    } catch (const std::system_error&) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void joinThread(Thread* thread) {
    if (!thread) return;
    if (thread->thread.joinable()) thread->thread.join();
    delete thread;
}

namespace {
bool askRealTime(Thread& thread) {
    sched_param param{};
    param.sched_priority = std::min(kRealTimePriority, sched_get_priority_max(SCHED_RR));
    if (pthread_setschedparam(thread.thread.native_handle(), SCHED_RR, &param) == 0) return true;
    // Without the privilege a process may still go as high as its real-time limit.
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == 0 ||
        limit.rlim_cur >= static_cast<rlim_t>(param.sched_priority)) {
        return false;
    }
    param.sched_priority = static_cast<int>(limit.rlim_cur);
    return pthread_setschedparam(thread.thread.native_handle(), SCHED_RR, &param) == 0;
}

bool askLowerNice(Thread& thread) {
    // The id is written first thing on the new thread; until then there is nothing to raise.
    const pid_t id = thread.kernelId;
    if (id == 0) return false;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(id));
    if (errno != 0) return false;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(id), std::max(nice - kNiceRaise, kHighestNice)) == 0) {
        return true;
    }
    // Without the privilege a nice value may go down to 20 less the nice limit.
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    const int lowest = 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
    return lowest < nice && setpriority(PRIO_PROCESS, static_cast<id_t>(id), lowest) == 0;
}
} // namespace

bool raiseThreadPriority(Thread* thread) {
    if (!thread) return false;
    return askRealTime(*thread) || askLowerNice(*thread);
}

void yieldThread() {
    std::this_thread::yield();
}

AutoResetEvent* createEvent() {
    return new AutoResetEvent;
}

void closeEvent(AutoResetEvent* event) {
    delete event;
}

void setEvent(AutoResetEvent* event) {
    if (!event) return;
    std::lock_guard<std::mutex> hold(event->mutex);
    event->signalled = true;
    for (Registration* registration = event->waiters; registration; registration = registration->next) {
        registration->waiter->wake();
    }
}

uint32_t waitEvents(AutoResetEvent* const* events, std::size_t count, uint32_t milliseconds) {
    if (!events || count > kMaxWaitedEvents) return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    Waiter waiter;
    Registration registrations[kMaxWaitedEvents];
    for (std::size_t i = 0; i < count; ++i) {
        if (!events[i]) continue;
        std::lock_guard<std::mutex> hold(events[i]->mutex);
        registrations[i] = {&waiter, events[i]->waiters};
        events[i]->waiters = &registrations[i];
        if (events[i]->signalled) waiter.wake();
    }
    uint32_t taken = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(waiter.mutex);
            waiter.woken.wait_until(hold, deadline, [&waiter] { return waiter.signalled; });
            waiter.signalled = false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!events[i]) continue;
            std::lock_guard<std::mutex> hold(events[i]->mutex);
            if (!events[i]->signalled) continue;
            events[i]->signalled = false;
            taken |= uint32_t{1} << i;
        }
        // Another waiter may have taken the signal that woke this one: wait on for the time left.
        if (taken != 0 || std::chrono::steady_clock::now() >= deadline) break;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!events[i]) continue;
        std::lock_guard<std::mutex> hold(events[i]->mutex);
        Registration** link = &events[i]->waiters;
        while (*link != &registrations[i]) link = &(*link)->next;
        *link = registrations[i].next;
    }
    return taken;
}

} // namespace platform
