// SPDX-License-Identifier: MIT
// A window's export through xdg-foreign, version 1: the one GTK 3 imports with. Its events come on a
// queue of its own, so that SDL's are never taken. Depends on: libwayland-client, the protocol's
// client code generated at build time from wayland-protocols. Limits: the handle is waited for with
// one round trip; a compositor that sends none leaves the window unexported.
#include "platform/window_export.h"

#include "platform/wayland_globals.h"

#include "xdg-foreign-unstable-v1-client-protocol.h"

#include <cstdio>
#include <string>
#include <wayland-client.h>

namespace platform {

struct WindowExport {
    wl_event_queue* queue = nullptr;
    zxdg_exporter_v1* exporter = nullptr;
    zxdg_exported_v1* exported = nullptr;
    std::string handle;
};

namespace {

void noteHandle(void* data, zxdg_exported_v1*, const char* handle) {
    static_cast<WindowExport*>(data)->handle = handle;
}

} // namespace

WindowExport* exportWindow(wl_display* display, wl_surface* surface) {
    auto* exported = new WindowExport;
    exported->queue = wl_display_create_queue(display);
    if (exported->queue) {
        exported->exporter = static_cast<zxdg_exporter_v1*>(
            bindWaylandGlobal(display, exported->queue, &zxdg_exporter_v1_interface, 1));
    }
    if (exported->exporter) {
        exported->exported = zxdg_exporter_v1_export(exported->exporter, surface);
        static const zxdg_exported_v1_listener listener = {noteHandle};
        zxdg_exported_v1_add_listener(exported->exported, &listener, exported);
        wl_display_roundtrip_queue(display, exported->queue);
    }
    if (!exported->handle.empty()) return exported;
    unexportWindow(exported);
    static bool told = false;
    if (!told) {
        told = true;
        std::fputs("vumo: this desktop cannot keep the dialogs over the game window (no xdg-foreign); "
                   "they open as windows of their own\n",
                   stderr);
    }
    return nullptr;
}

const char* exportHandle(const WindowExport* exported) {
    return exported ? exported->handle.c_str() : nullptr;
}

void unexportWindow(WindowExport* exported) {
    if (!exported) return;
    if (exported->exported) zxdg_exported_v1_destroy(exported->exported);
    if (exported->exporter) zxdg_exporter_v1_destroy(exported->exporter);
    if (exported->queue) wl_event_queue_destroy(exported->queue);
    delete exported;
}

} // namespace platform
