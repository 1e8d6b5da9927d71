// SPDX-License-Identifier: MIT
// The game window and its events: one window with an OpenGL context, polled or awaited events, input
// focus, full screen, sizes, the pointer's position and left button, and the pointer's display.
#pragma once

#include <cstdint>

namespace platform {

// The one game window; its contents are the platform's own.
struct Window;

// The desktop's name for the program (its desktop file's, less ".desktop"), which its windows carry
// from then on: the X window class, the Wayland application id. Before startVideo.
void nameApplication(const char* id);

// Starts the video service, which then lasts as long as the process (the OpenGL driver stays loaded).
// Returns false when there is no display to show a window on. From then on SIGINT, SIGTERM and SIGHUP
// arrive as close requests, and a lost display ends the process (onDisplayLost).
bool startVideo();
// When the display goes away under the program (its X server ended), lastCall runs, then the process
// ends at once with status 0: nothing can be shown or asked any more, so this is the run's last chance
// to keep its state. nullptr: it only ends.
void onDisplayLost(void (*lastCall)());

// How the window's pixel format was granted. The format (double-buffered, at least the given colour
// bits, no alpha, depth or stencil bits) is fixed when the window is made, since the host chooses the
// visual then: first with the accelerated-visual request, then without it, and last a window that has
// no OpenGL pixel format at all.
enum class PixelFormat { accelerated, unaccelerated, none };

// The desktop's usable area (without panels and docks) in window coordinates; false without a display.
bool usableDesktopSize(int* width, int* height);

// Makes the window for a frame of width x height: centred, resizable, with a client area of
// clientWidth x clientHeight, and never smaller than the frame or, where that is smaller, that area.
// Full screen switches an X display to a mode of the frame's size until the window goes, or without
// such a mode (and always on Wayland, which has no mode switch) covers the desktop at its own
// resolution. The desktop's colour depth stays as it is. Shows the window with input focus. nullptr
// when no window at all can be made.
Window* createWindow(const char* title, int width, int height, int clientWidth, int clientHeight,
                     int colourBits, bool fullscreen);
void destroyWindow(Window* window);
// Pins the window to the frame's own size, for a frame that cannot be scaled: not resizable, and full
// screen at the desktop's resolution becomes a borderless window of the frame's size in the middle.
void pinWindowToFrame(Window* window, int width, int height);
// The client area in window coordinates (those of the pointer), and in the drawable's pixels, which
// are more on a high-density display.
void windowSize(const Window* window, int* width, int* height);
// Gives a window (not full screen) a client area of width x height, centred on the desktop.
void resizeWindow(Window* window, int width, int height);
// Full screen as createWindow makes it for a frame of frameWidth x frameHeight, and back to a window
// with a client area of width x height, centred; a window pinned to its frame stays as it is.
void makeFullscreen(Window* window, int frameWidth, int frameHeight);
void makeWindowed(Window* window, int width, int height);
bool isFullscreen(const Window* window);
void drawableSize(const Window* window, int* width, int* height);
PixelFormat windowPixelFormat(const Window* window);
void setWindowTitle(Window* window, const char* title);
// True while the window has input focus: it is the desktop's foreground window.
bool windowHasFocus(const Window* window);
// The window's X11 id, by which another toolkit's windows (the dialogs) are made its own; 0 when it
// is no X11 window (Wayland) or there is none.
unsigned long x11WindowId(const Window* window);
// The handle by which another Wayland connection's windows (the dialogs) are made the window's own,
// as xdg-foreign exported it; nullptr when it is no Wayland window or the compositor cannot export it.
const char* waylandWindowHandle(const Window* window);

// The window's OpenGL context. makeGlContextCurrent binds it to the calling thread.
bool createGlContext(Window* window);
bool makeGlContextCurrent(Window* window);
// Releases the context from the thread and deletes it.
void destroyGlContext(Window* window);
// Presents the back buffer.
void swapWindow(Window* window);
// Asks for this many vertical blanks per swap. False when the host does not accept an interval.
bool setSwapInterval(int interval);
// Whether the current context's renderer is accelerated, as the driver itself answers
// (GLX_MESA_query_renderer); false when it cannot say.
bool glRendererAccelerated(bool* accelerated);
// The current context's function of that name, for what OpenGL 1.1 does not export; nullptr if none.
void* glFunction(const char* name);

// What an event means to the game: nothing, a request to close the window (its close box, the session
// ending, a quit event, a signal asking the program to end), the window's contents lost or its size
// changed (shown again, exposed, resized), or anything else, which needs no action.
enum class WindowEvent { none, closeRequest, exposed, other };
// Takes at most one pending event.
WindowEvent pollEvent();
// Waits up to timeoutMs for an event and takes it; none when the time ran out.
WindowEvent waitEvent(int timeoutMs);
// Queues a quit event, which the next poll or wait reports as a close request.
void pushQuitEvent();

// The pointer's position in pixels relative to the top-left corner of the window's client area (the
// screen's when window is nullptr), outside the window negative or beyond the client size, and the
// left button's physical state: both asked of the host at once, whatever events are still pending.
void queryPointer(const Window* window, int* x, int* y, bool* leftButton);
// Shows or hides the system pointer, absolutely.
void showPointer(bool visible);

} // namespace platform
