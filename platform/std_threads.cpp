// Threads and auto-reset events on the C++ standard library (std::thread, mutex, condition variable);
// the priority raise goes through setpriority on the thread's kernel id.
// Depends on: the C++ standard library, Linux (gettid, setpriority, pthread_setname_np). Limits:
// raising a priority needs CAP_SYS_NICE or a nice limit that allows it, so it usually fails for an
// ordinary user and the thread keeps the normal priority.
#include "platform/threads.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <pthread.h>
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

class AutoResetEvent {
public:
    std::mutex mutex;
    std::condition_variable signalledChanged;
    bool signalled = false;
};

Thread* startThread(ThreadRoutine routine, void* argument, const char* name) {
    Thread* thread = new (std::nothrow) Thread;
    if (!thread) return nullptr;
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

uint32_t threadId(const Thread* thread) {
    return thread ? static_cast<uint32_t>(std::hash<std::thread::id>()(thread->thread.get_id())) : 0;
}

bool raiseThreadPriority(Thread* thread) {
    if (!thread) return false;
    // The id is written first thing on the new thread; until then there is nothing to raise.
    const pid_t id = thread->kernelId;
    if (id == 0) return false;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(id));
    if (errno != 0) return false;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice - 1) == 0;
}

void yieldThread() {
    std::this_thread::yield();
}

AutoResetEvent* createEvent() {
    return new (std::nothrow) AutoResetEvent;
}

void closeEvent(AutoResetEvent* event) {
    delete event;
}

void setEvent(AutoResetEvent* event) {
    if (!event) return;
    {
        std::lock_guard<std::mutex> hold(event->mutex);
        event->signalled = true;
    }
    event->signalledChanged.notify_one();
}

bool waitEvent(AutoResetEvent* event, uint32_t milliseconds) {
    if (!event) return false;
    std::unique_lock<std::mutex> hold(event->mutex);
    if (!event->signalledChanged.wait_for(hold, std::chrono::milliseconds(milliseconds),
                                          [event] { return event->signalled; })) {
        return false;
    }
    event->signalled = false;
    return true;
}

} // namespace platform
