// SPDX-License-Identifier: MIT
// How the desktop session ends the program from outside: the signals that ask it to end, and its
// display going away. The window's service sets both up when it starts, and the dialog service when
// it first shows a dialog, which may come before any window.
#pragma once

namespace platform {

// SIGINT, SIGTERM and SIGHUP (Ctrl-C, the session's end, a closed terminal) from now on leave one
// pending request to end instead of ending the process, replacing SDL's own handlers; a signal the
// program was started with ignored (nohup) stays ignored. Calling it again changes nothing.
void catchQuitSignals();
// True once after one or more of those signals arrived; the request is taken.
bool takeQuitSignal();
// From the first of those signals on, for the rest of the run (whether or not the request was taken):
// true, and the descriptor (-1 when none could be made) is readable, for a loop that waits on it.
bool quitSignalArrived();
int quitSignalDescriptor();

// From now on a lost connection to the display makes the call given to onDisplayLost (video.h), then
// ends the process with status 0. That holds for every connection of the process, a toolkit's own too.
void watchForDisplayLoss();

} // namespace platform
