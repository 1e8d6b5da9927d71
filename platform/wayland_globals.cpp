// SPDX-License-Identifier: MIT
// The compositor's globals looked up on a private queue. Depends on: libwayland-client. Limits: one
// round trip tells what the compositor offers at that moment; a global added later is not seen.
#include "platform/wayland_globals.h"

#include <algorithm>
#include <cstring>
#include <wayland-client.h>

namespace platform {

namespace {

struct sGlobal {
    const char* name;
    uint32_t id = 0;
    uint32_t version = 0;
};

void noteGlobal(void* data, wl_registry*, uint32_t id, const char* interface, uint32_t version) {
    auto* global = static_cast<sGlobal*>(data);
    if (std::strcmp(interface, global->name) == 0) {
        global->id = id;
        global->version = version;
    }
}

void forgetGlobal(void*, wl_registry*, uint32_t) {}

// The registry on `queue` with every global announced, the one looked for noted in `global`;
// nullptr when the compositor could not be asked.
wl_registry* announcedGlobals(wl_display* display, wl_event_queue* queue, sGlobal* global) {
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!wrapper) return nullptr;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    if (!registry) return nullptr;
    static const wl_registry_listener listener = {noteGlobal, forgetGlobal};
    wl_registry_add_listener(registry, &listener, global);
    if (wl_display_roundtrip_queue(display, queue) < 0) {
        wl_registry_destroy(registry);
        return nullptr;
    }
    return registry;
}

} // namespace

bool hasWaylandGlobal(wl_display* display, const char* name) {
    wl_event_queue* queue = wl_display_create_queue(display);
    if (!queue) return false;
    sGlobal global{name};
    if (wl_registry* registry = announcedGlobals(display, queue, &global)) wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    return global.id != 0;
}

void* bindWaylandGlobal(wl_display* display, wl_event_queue* queue, const wl_interface* interface,
                        uint32_t version) {
    sGlobal global{interface->name};
    wl_registry* registry = announcedGlobals(display, queue, &global);
    if (!registry) return nullptr;
    void* bound = global.id != 0
                      ? wl_registry_bind(registry, global.id, interface, std::min(version, global.version))
                      : nullptr;
    wl_registry_destroy(registry);
    return bound;
}

} // namespace platform
