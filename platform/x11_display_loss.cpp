// SPDX-License-Identifier: MIT
// The display going away under the program (its X server ended with the session, or was closed).
// Xlib allows no recovery: it calls one handler and ends the process if the handler returns. Ours
// makes the run's last call and ends the process itself with status 0, since a session that ends is no
// failure of the program. Depends on: Xlib. Limits: the loss is noticed inside a call that talks to
// the display (the events taken every frame, a swap, the pointer's position), so the last call runs
// on the main thread, which makes those calls; a display reached through Wayland alone is not watched.
#include "platform/session_end.h"
#include "platform/video.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {

namespace {

void (*gLastCall)() = nullptr;

int endWithTheDisplay(Display*) {
    if (gLastCall) gLastCall();
    // Not exit(): the sound threads still run and the window cannot be torn down any more, so no
    // destructor or exit handler may run under them.
    _exit(0);
}

} // namespace

void watchForDisplayLoss() {
    XSetIOErrorHandler(endWithTheDisplay);
}

void onDisplayLost(void (*lastCall)()) {
    gLastCall = lastCall;
}

} // namespace platform
