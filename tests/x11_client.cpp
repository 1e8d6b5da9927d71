// SPDX-License-Identifier: MIT
#include "tests/x11_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <poll.h>

// Opens a connection of its own to the X server that DISPLAY names and uses it to make windows,
// ask windows to close and read back what the screen shows. When the connection fails, the pointer
// stays null and each method returns a neutral answer, such as 0, false or -1, or does nothing.
// Xlib queues requests on the client's side, so the methods that change something end with XSync,
// which waits until the server has handled them. Commands run by the free function at the end need
// no X connection.
X11Client::X11Client() : _display(XOpenDisplay(nullptr)) {}

// Closing the connection also makes the server destroy the windows made through it, which is why
// makeWindow keeps no list of them.
X11Client::~X11Client() {
    if (_display) XCloseDisplay(_display);
}

unsigned long X11Client::makeWindow() {
    if (!_display) return 0;
    const Window window = XCreateSimpleWindow(_display, DefaultRootWindow(_display), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(_display, window);
    XSync(_display, False);
    return window;
}

void X11Client::askToClose(unsigned long window) {
    if (!_display) return;
    XEvent event{};
    // A client message is a request only: the window's owner reads it from its event queue and
    // decides what to do.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(_display, "WM_PROTOCOLS", False);
    // Format 32 says that the data is to be read as longs, which matches the use of data.l below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    XSendEvent(_display, window, False, NoEventMask, &event);
    XSync(_display, False);
}

bool X11Client::isShown(unsigned long window) {
    if (!_display) return false;
    XWindowAttributes attributes{};
    // An unknown window makes the server report an error, which the default handler would make fatal.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Status found = XGetWindowAttributes(_display, window, &attributes);
    // The error handler is shared by the whole process, so any pending error has to arrive before
    // the previous handler is put back.
    XSync(_display, False);
    XSetErrorHandler(previous);
    // IsViewable also needs every ancestor to be mapped: a mapped window inside an unmapped parent
    // counts as not shown.
    return found && attributes.map_state == IsViewable;
}

bool X11Client::pointerIsVisible() {
    if (!_display) return false;
    XFixesCursorImage* image = XFixesGetCursorImage(_display);
    if (!image) return false;
    bool visible = false;
    // Each element holds one ARGB pixel, with alpha in bits 24 to 31: 0xFF000000 gives 255, an
    // opaque black pixel, which counts as visible.
    for (int i = 0; i < image->width * image->height; ++i) visible |= (image->pixels[i] >> 24) != 0;
    XFree(image);
    return visible;
}

int X11Client::presentsOver(unsigned long window, int milliseconds, const std::function<void()>& during) {
    int eventBase = 0, errorBase = 0;
    if (!_display || !XDamageQueryExtension(_display, &eventBase, &errorBase)) return -1;
    // Reported once the damage goes from none to some; taken away at each report, so the next
    // present reports again. The server reports the whole window at once as a new damage's first.
    const Damage damage = XDamageCreate(_display, window, XDamageReportNonEmpty);
    XSync(_display, False);
    XDamageSubtract(_display, damage, None, None);
    XSync(_display, False);
    // Drops the report caused by creating the damage, so that counting starts from zero.
    for (XEvent event; XCheckTypedEvent(_display, eventBase + XDamageNotify, &event);) {
    }
    // The clock starts before `during` runs, so its running time is part of the period. If it
    // outlasts the period, the reports already waiting are still counted once before the loop
    // ends.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    if (during) during();
    int presents = 0;
    for (;;) {
        while (XPending(_display)) {
            XEvent event;
            XNextEvent(_display, &event);
            // Other events on this connection are taken off the queue and lost here.
            if (event.type != eventBase + XDamageNotify) continue;
            ++presents;
            XDamageSubtract(_display, damage, None, None);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) break;
        // Sleeps until the server sends something or the time runs out, instead of spinning on
        // XPending.
        pollfd connection{ConnectionNumber(_display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
        XSync(_display, False);
    }
    XDamageDestroy(_display, damage);
    XSync(_display, False);
    return presents;
}

bool X11Client::windowPixels(unsigned long window, int* width, int* height, std::string* rgb) {
    *width = *height = 0;
    rgb->clear();
    if (!_display) return false;
    // A window that is gone, or not wholly on the screen, makes the server report an error.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    if (XGetWindowAttributes(_display, window, &attributes)) {
        image = XGetImage(_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    XSync(_display, False);
    XSetErrorHandler(previous);
    if (!image) return false;
    // One channel of a pixel, by the visual's mask for it, on 0 to 255.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // Moves the mask down to bit 0, then scales the value to a byte. Mask 0xF800 gives shift
        // 11 and mask 31, so a field of 31 becomes 255 and one of 16 becomes 4080 / 31 = 131. An
        // empty mask gives 0.
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<char>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
    };
    rgb->reserve(static_cast<std::size_t>(image->width) * image->height * 3);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            *rgb += channel(pixel, image->red_mask);
            *rgb += channel(pixel, image->green_mask);
            *rgb += channel(pixel, image->blue_mask);
        }
    }
    *width = image->width;
    *height = image->height;
    // Frees the pixel data along with the structure, so the size has to be copied out first.
    XDestroyImage(image);
    return true;
}

// An empty result can mean that the command printed nothing or that it could not be started; the
// exit status is dropped.
std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    // Takes off one line feed at most: "a\n\n" comes back as "a\n".
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
