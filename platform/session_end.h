// How the desktop session ends the program from outside: the signals that ask it to end, and its
// display going away. The window's service sets both up when it starts.
#pragma once

namespace platform {

// SIGINT, SIGTERM and SIGHUP (Ctrl-C, the session's end, a closed terminal) from now on leave one
// pending request to end instead of ending the process, replacing SDL's own handlers; a signal the
// program was started with ignored (nohup) stays ignored.
void catchQuitSignals();
// True once after one or more of those signals arrived; the request is taken.
bool takeQuitSignal();

// From now on a lost connection to the display makes the call given to onDisplayLost (video.h), then
// ends the process with status 0.
void watchForDisplayLoss();

} // namespace platform
