// SPDX-License-Identifier: MIT
// Another program on the test's X display: it maps a window of its own, which can take the input
// focus from the game, and it asks windows to close the way a window manager's close box does.
#pragma once

#include <functional>
#include <string>

class X11Client {
public:
    X11Client();
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    // A mapped 100 x 100 window at the screen's top-left corner; 0 when none could be made.
    unsigned long makeWindow();
    // Sends WM_DELETE_WINDOW to the window.
    void askToClose(unsigned long window);
    // Whether the window exists and is mapped.
    bool isShown(unsigned long window);
    // Whether the pointer's current image has any pixel that is not fully transparent.
    bool pointerIsVisible();
    // How many times the window's contents were put on the screen (an OpenGL swap or a surface update
    // each reach the server as drawing into it) while `during` ran and for `milliseconds` after it
    // began, as the server's damage reports on the window count them: each report is one present,
    // or several that came closer together than this client could read them.
    int presentsOver(unsigned long window, int milliseconds, const std::function<void()>& during = {});
    // What the screen shows of the window's client area, three bytes a pixel row by row from its
    // top-left corner; false when the window is not there or not wholly on the screen.
    bool windowPixels(unsigned long window, int* width, int* height, std::string* rgb);

private:
    struct _XDisplay* _display;
};

// The standard output of a shell command, without its last line feed.
std::string commandOutput(const std::string& command);
