// SPDX-License-Identifier: MIT
// Threads and events for the engine's workers: a thread started on a plain routine, auto-reset
// events with a timed wait on one or several at once, and a yield. Handles are owned by whoever
// created them; nothing is shared by name, so two objects or two running copies of the program
// never meet through an event.
// Depends on: platform/std_threads.cpp (the C++ standard library, POSIX scheduling). Limits: the
// priority raise is best effort.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class Thread;
class AutoResetEvent;

using ThreadRoutine = void (*)(void* argument);

// Starts `routine(argument)` on a new thread at once, under `name` (at most 15 characters) for
// whoever lists the process's threads. Null when no thread can be had.
Thread* startThread(ThreadRoutine routine, void* argument, const char* name);
// Waits until the routine has returned, then frees the handle.
void joinThread(Thread* thread);
// Asks the scheduler to run the thread ahead of ordinary work: real-time round-robin scheduling at
// a low real-time priority where the host grants it, otherwise a lower nice value as far as the host
// allows. Best effort: false when neither is granted (an unprivileged process without real-time or
// nice limits), and the thread keeps the normal priority.
bool raiseThreadPriority(Thread* thread);
// Lets other runnable threads go first.
void yieldThread();

// Not signalled when made. A successful wait consumes the signal; a signal with nobody waiting is
// kept for the next wait.
AutoResetEvent* createEvent();
void closeEvent(AutoResetEvent* event);
void setEvent(AutoResetEvent* event);
// Waits until one of `events` is signalled or `milliseconds` have passed, then consumes the signal of
// every one of them that is signalled by then: bit i of the result stands for events[i]. 0 when none
// was signalled in time; a time of 0 only looks. At most kMaxWaitedEvents; a null entry never fires.
constexpr std::size_t kMaxWaitedEvents = 8;
uint32_t waitEvents(AutoResetEvent* const* events, std::size_t count, uint32_t milliseconds);

} // namespace platform
