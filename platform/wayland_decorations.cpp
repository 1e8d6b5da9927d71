// Decorations on Wayland: the compositor's xdg-decoration protocol, looked for among its globals on a
// queue of our own so that SDL's events are never taken, and libdecor's plugins, looked for where
// libdecor itself loads them. Depends on: libwayland-client, libdecor's plugin directory (known at
// build time). Limits: a plugin is taken to be one when its file ends in .so, as libdecor's loader
// looks for them; whether it loads is libdecor's to find out.
#include "platform/window_decorations.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <wayland-client.h>

namespace platform {

namespace {

void noteGlobal(void* found, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(found) = true;
}

void forgetGlobal(void*, wl_registry*, uint32_t) {}

bool compositorDecorates(wl_display* display) {
    bool found = false;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!queue || !wrapper) {
        if (wrapper) wl_proxy_wrapper_destroy(wrapper);
        if (queue) wl_event_queue_destroy(queue);
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    static const wl_registry_listener listener = {noteGlobal, forgetGlobal};
    wl_registry_add_listener(registry, &listener, &found);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return found;
}

bool libdecorHasPlugin() {
    const char* set = std::getenv("LIBDECOR_PLUGIN_DIR");
    DIR* directory = opendir(set ? set : VUMO_LIBDECOR_PLUGIN_DIR);
    if (!directory) return false;
    bool found = false;
    while (const dirent* entry = readdir(directory)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (length > 3 && std::strcmp(entry->d_name + length - 3, ".so") == 0) found = true;
    }
    closedir(directory);
    return found;
}

} // namespace

void adviseOnDecorations(wl_display* display) {
    static bool told = false;
    if (told || !display || compositorDecorates(display) || libdecorHasPlugin()) return;
    told = true;
    std::fputs("vumo: this desktop draws no title bar for the window; the package "
               "libdecor-0-plugin-1-cairo brings one\n",
               stderr);
}

} // namespace platform
