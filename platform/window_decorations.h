// SPDX-License-Identifier: MIT
// Whether a Wayland window can have a title bar and borders at all, told to the player once when not.
#pragma once

struct wl_display;

namespace platform {

// Looks at what the compositor behind `display` offers. SDL asks for decorations drawn by the
// compositor where it has the xdg-decoration protocol, and otherwise draws them itself through
// libdecor, which needs one of its plugins; with neither, one line on standard error names the package
// that brings a plugin. Says it at most once a run.
void adviseOnDecorations(wl_display* display);

} // namespace platform
