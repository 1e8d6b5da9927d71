// SPDX-License-Identifier: MIT
// The compositor's globals, asked for on a queue of the caller's so that SDL's events are never taken.
#pragma once

#include <cstdint>

struct wl_display;
struct wl_event_queue;
struct wl_interface;

namespace platform {

// True when the compositor behind `display` offers the global named `name`.
bool hasWaylandGlobal(wl_display* display, const char* name);

// The compositor's global of that interface bound at `version` at most, its events on `queue`;
// nullptr when the compositor has none.
void* bindWaylandGlobal(wl_display* display, wl_event_queue* queue, const wl_interface* interface,
                        uint32_t version);

} // namespace platform
