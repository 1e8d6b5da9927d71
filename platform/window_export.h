// SPDX-License-Identifier: MIT
// The game window's Wayland surface exported through xdg-foreign, so that the windows of another
// connection (the dialogs' toolkit) can be made its own by a handle.
#pragma once

struct wl_display;
struct wl_surface;

namespace platform {

struct WindowExport;

// Exports the toplevel `surface` of `display`; nullptr when the compositor has no xdg-foreign (said
// once a run on standard error, since the dialogs then open as windows of their own).
WindowExport* exportWindow(wl_display* display, wl_surface* surface);
// The handle the compositor gave the surface.
const char* exportHandle(const WindowExport* exported);
// Ends the export; before the surface goes.
void unexportWindow(WindowExport* exported);

} // namespace platform
