// SPDX-License-Identifier: MIT
// The one game window: its renderer (OpenGL with the window's context, or the software one), what the
// driver offers, presenting frames, the window's messages and frame pacing. Main thread only; the context is
// current on the thread that made it.
#pragma once

#include <cstdint>

#include <memory>

class KFrameComposer;
class KRenderer;
struct sGLDriver;

namespace platform {
struct Window;
enum class WindowEvent;
} // namespace platform

class KWindow {
public:
    KWindow();
    // Shows the pointer again, releases the context and destroys the window, which undoes a
    // full-screen mode switch.
    ~KWindow();
    KWindow(const KWindow&) = delete;
    KWindow& operator=(const KWindow&) = delete;

    // Makes the window (full screen when windowed is false) and its renderer; true when the window can
    // be drawn in. The renderer is OpenGL, with the window's context current, or the software one
    // (KRendererChoice.h); failures of the OpenGL set-up are shown in message boxes where OpenGL was
    // asked for (VUMO_RENDERER=gl), and otherwise the software renderer draws instead.
    bool createGameWindow(short width, short height, short depth, bool windowed, const char* windowTitle);
    static bool getRectangleTexCap();
    static bool getAccelerationCap();
    static void setTitle(const char* title);
    // Presents the frame, handles at most one window message and holds the frame until 14 ms have
    // passed since the previous one ended its wait. With waitForBackWindow it then waits, serving
    // messages, while another window has the input focus (or none has, the window being hidden),
    // unless the game is to quit. Last, the keys and the gamepad are taken for the next frame
    // (KInput). A frame composed off screen is shown scaled to the window, and not shown again when
    // nothing in it changed and the window kept its contents.
    static void flipBackBuffer(bool waitForBackWindow);
    // Brings the frame up to date with everything drawn since the last flip, so that reading pixels back
    // reads the frame as drawn so far; the frame goes on until flipBackBuffer.
    static void composeFrame();
    static bool isQuit();
    // When the display goes away under the window (its X server ended), `handler` runs, then the
    // program ends at once with status 0: nothing can be shown any more, so this is the run's last
    // chance to keep what it must. nullptr: the program only ends.
    static void setDisplayLostHandler(void (*handler)());
    // True while the window has the input focus.
    static bool hasFocus();
    // Switches between full screen and a window of the size it had, where the frame is shown scaled;
    // a window pinned to its frame's size stays as it is.
    static void toggleFullScreen();
    static bool isFullScreen();
    // The window's client size when it is not full screen: now, or as it was before full screen.
    static void getWindowedSize(int* width, int* height);
    // Before createGameWindow: the client size a window starts at, and returns to from full screen
    // (at least the frame's, or the starting size on a desktop too small for the frame), instead of
    // the largest whole multiple of the frame the desktop holds.
    static void setWindowedSize(int width, int height);
    // True from a successful window creation until the window is destroyed.
    static bool hasWindow() { return _hwnd != nullptr; }
    // What draws the window's frame, and the composer in front of it; nullptr without a window that
    // can be drawn in.
    static KRenderer* renderer() { return _renderer.get(); }
    static KFrameComposer* composer() { return _composer.get(); }
    // For the tests: the renderer each window chooses is handed to `wrap`, and the window draws with
    // the renderer it returns, which owns the one it was given; nullptr: as chosen.
    using RendererWrap = std::unique_ptr<KRenderer> (*)(std::unique_ptr<KRenderer> chosen);
    static void setRendererWrap(RendererWrap wrap);
    // Asks the game loop to end.
    void terminate();
    static void processEvents();

    // kept: "Text" for textures, the name the engine's callers know.
    static bool hasRectangleText;

private:
    static void GameWindowProc(platform::WindowEvent message);
    // With report, a failure is shown in a message box.
    static bool AttachOpenGLToWindow(short depth, bool report);
    static bool FillAndSelectPixelFormat(short depth, bool report);
    // Chooses the renderer (KRendererChoice.h), says which and why, and makes it with its composer;
    // none when OpenGL was asked for and no context could be made.
    static void makeRenderer(short depth, sGLDriver* driver);
    // Shows the composed frame at the window's size now, and maps the pointer to it.
    static void presentFrame();
    // The frame is composed off screen, not drawn straight into the window.
    static bool composing();
    static void releaseRenderer();

    static platform::Window* _hwnd;
    static short _windowWidth;
    static short _windowHeight;
    // The frame changed, or the window lost its contents or its size, since the frame was last shown;
    // and only the latter, which the next present shows whole for.
    static bool _presentDue;
    static bool _wholePresentDue;
    static std::unique_ptr<KRenderer> _renderer;
    static std::unique_ptr<KFrameComposer> _composer;
    static RendererWrap _wrapRenderer;
    // The client size to start at and to return to from full screen; 0 until known.
    static int _windowedWidth;
    static int _windowedHeight;
    static bool _quit;
    // kept: a period in milliseconds despite its name; the game's timing is tuned to 14 ms a frame.
    static uint32_t _maxFrameRate;
    static bool _isWaitVBLSupported;
    static bool isAccelerated;

    bool _fullscreen;
};
