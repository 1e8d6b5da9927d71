// SPDX-License-Identifier: MIT
// System services of the host: the executable's path, the monotonic counter, message boxes and
// handing an address or document to the desktop. Plain functions; no state the caller must manage.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

namespace platform {

// The longest path the host names a file by, terminator included.
constexpr std::size_t kLongestPath = PATH_MAX;

// Writes the running executable's full path into `out` (at most size - 1 characters and a terminator).
// Returns false, leaving `out` empty, when the path cannot be had or does not fit: it is never cut.
bool executablePath(char* out, std::size_t size);

// Ticks per second of the monotonic counter; 0 when the host has none.
int64_t counterFrequency();
// The monotonic counter, counting from the host's own origin.
int64_t counterNow();
// Sleeps until the monotonic counter reads at least `reading` (an absolute deadline, so that a wake-up
// late by the scheduler does not push the next one later still). Returns at once for a past reading.
void sleepUntilCounter(int64_t reading);
// Millisecond timer for hosts without the counter.
uint32_t millisecondTimer();

// A blocking box with one OK button: the dialog service's, else SDL's own. The caption and the text go
// to standard error as well, which is where they are read when no box can be shown.
void messageBox(const char* title, const char* text);

// Redirects message boxes, for programs that must not block on one (tests). nullptr restores the box.
using MessageBoxHandler = void (*)(const char* title, const char* text);
void setMessageBoxHandler(MessageBoxHandler handler);

// Opens an address or a document with the desktop's default handler. The string is passed as one
// argument to the opener and never parsed by a shell. Waits up to waitMilliseconds for the opener's
// verdict: false when no opener could be started, or it failed within that time; true when it handed
// the page on or was still at work.
bool openWithDesktop(const char* addressOrPath, int waitMilliseconds);

} // namespace platform
