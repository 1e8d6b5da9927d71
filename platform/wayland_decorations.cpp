// SPDX-License-Identifier: MIT
// Decorations on Wayland: the compositor's xdg-decoration protocol, looked for among its globals, and
// libdecor's plugins, looked for where libdecor itself loads them. Depends on: libwayland-client,
// libdecor's plugin directory (known at build time). Limits: a plugin is taken to be one when its file ends
// in .so, as libdecor's loader looks for them; whether it loads is libdecor's to find out.
#include "platform/window_decorations.h"

#include "platform/wayland_globals.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

namespace platform {

namespace {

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
    if (told || !display || hasWaylandGlobal(display, "zxdg_decoration_manager_v1") || libdecorHasPlugin())
        return;
    told = true;
    std::fputs("vumo: this desktop draws no title bar for the window; the package "
               "libdecor-0-plugin-1-cairo brings one\n",
               stderr);
}

} // namespace platform
