// SPDX-License-Identifier: MIT
#include "srcs/KWindow.h"

#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/video.h"
#include "srcs/K3D.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KFramePacer.h"
#include "srcs/KGLRenderer.h"
#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KLog.h"
#include "srcs/KMiscTools.h"
#include "srcs/KRendererChoice.h"
#include "srcs/KSoftwareRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

platform::Window* KWindow::_hwnd = nullptr;
short KWindow::_windowWidth = 0;
short KWindow::_windowHeight = 0;
bool KWindow::_presentDue = false;
bool KWindow::_wholePresentDue = false;
std::unique_ptr<KRenderer> KWindow::_renderer;
std::unique_ptr<KFrameComposer> KWindow::_composer;
KWindow::RendererWrap KWindow::_wrapRenderer = nullptr;
int KWindow::_windowedWidth = 0;
int KWindow::_windowedHeight = 0;
bool KWindow::_quit = false;
uint32_t KWindow::_maxFrameRate = 14;
bool KWindow::_isWaitVBLSupported = false;
bool KWindow::hasRectangleText = false;
bool KWindow::isAccelerated = false;

namespace {

// End of the previous frame's wait, on the pacing clock (microseconds).
int64_t t1 = 0;
// How often the background wait looks again at the focus, which the host reports with a delay.
constexpr int focusPollMilliseconds = 100;
// What a window's title bar and borders may take beside its client area.
constexpr int titleBarRoom = 64;

struct sClientSize {
    int width, height;
};

// The size a window starts at: the largest whole multiple of the frame that the desktop's usable area
// holds with room for the title bar; where not even the frame fits, the largest area of its shape
// that does, so that every button is on screen.
sClientSize startingSize(int width, int height) {
    int usableWidth = 0, usableHeight = 0;
    if (!platform::usableDesktopSize(&usableWidth, &usableHeight)) return {width, height};
    const int roomWidth = usableWidth, roomHeight = usableHeight - titleBarRoom;
    if (roomWidth < width || roomHeight < height) {
        // Full width where the room is the narrower of the two, full height otherwise.
        if (static_cast<int64_t>(roomWidth) * height > static_cast<int64_t>(roomHeight) * width) {
            return {std::max(1, roomHeight * width / height), std::max(1, roomHeight)};
        }
        return {std::max(1, roomWidth), std::max(1, roomWidth * height / width)};
    }
    int scale = 1;
    while (width * (scale + 1) <= roomWidth && height * (scale + 1) <= roomHeight) ++scale;
    return {width * scale, height * scale};
}

// A client size of at least `least` that the desktop's usable area holds with its title bar.
bool fitsDesktop(int clientWidth, int clientHeight, sClientSize least) {
    int usableWidth = 0, usableHeight = 0;
    if (clientWidth < least.width || clientHeight < least.height) return false;
    if (!platform::usableDesktopSize(&usableWidth, &usableHeight)) return false;
    return clientWidth <= usableWidth && clientHeight + titleBarRoom <= usableHeight;
}

} // namespace

KWindow::KWindow() : _fullscreen(false) {
    _quit = false;
    KMiscTools::initMillisecond();
}

KWindow::~KWindow() {
    KInput::showPointer();
    releaseRenderer();
    platform::destroyGlContext(_hwnd);
    if (_hwnd) {
        platform::setDialogOwner(nullptr);
        // Destroying a full-screen window also gives the desktop its display mode back.
        platform::destroyWindow(_hwnd);
        _hwnd = nullptr;
        KInput::initInput(nullptr);
    }
    _quit = true;
}

bool KWindow::createGameWindow(short width, short height, short depth, bool windowed,
                               const char* windowTitle) {
    // What the driver offers is learnt anew for each window.
    _isWaitVBLSupported = false;
    hasRectangleText = false;
    releaseRenderer();
    KGraphic::setScreenSize(width, height, depth);
    if (!platform::startVideo()) return false;
    // Without a gamepad service the keys still work.
    platform::startInput();
    // The display mode for full screen is switched with the window itself, and undone when it goes;
    // the desktop's colour depth cannot be changed on this host, so a windowed game keeps it.
    _fullscreen = !windowed;
    _windowWidth = width;
    _windowHeight = height;
    // On a desktop smaller than the frame the window may be as small as it starts.
    const sClientSize start = startingSize(width, height);
    const sClientSize least = {std::min<int>(width, start.width), std::min<int>(height, start.height)};
    _hwnd = platform::createWindow(windowTitle, width, height, start.width, start.height, depth, _fullscreen);
    if (!_hwnd) return false;
    // The boxes about the OpenGL set-up below already belong to the window.
    platform::setDialogOwner(_hwnd);
    if (!fitsDesktop(_windowedWidth, _windowedHeight, least)) {
        _windowedWidth = start.width;
        _windowedHeight = start.height;
    } else if (!_fullscreen) {
        platform::resizeWindow(_hwnd, _windowedWidth, _windowedHeight);
    }
    setTitle(windowTitle);
    KInput::initInput(_hwnd);

    sGLDriver driver{};
    makeRenderer(depth, &driver);

    // The frame is composed off screen and scaled to the window where the renderer allows; elsewhere it
    // is drawn straight into a window of its own size.
    if (!_renderer || !_composer->open(width, height)) platform::pinWindowToFrame(_hwnd, width, height);
    _presentDue = _wholePresentDue = true;

    // kept: the screen size, the input binding and the paths are set a second time, now that the
    // window has its renderer, as the window's set-up always has.
    KGraphic::setScreenSize(width, height, depth);
    KInput::initInput(_hwnd);
    KMiscTools::initMiscTools();

    if (_renderer && !composing()) {
        sDrawRecord black{};
        black.kind = EDrawKind::clear;
        black.colour[3] = 1;
        _renderer->draw(black);
    }
    flipBackBuffer(true);

    // kept: the names of another system's software renderers; Mesa's never match, and an
    // unaccelerated visual (above) is what marks one here.
    if (driver.foreignSoftware) isAccelerated = false;

    KGraphic::setDefaultWorldView();
    K3D::initK3D(width, height);
    return _renderer != nullptr;
}

void KWindow::makeRenderer(short depth, sGLDriver* driver) {
    isAccelerated = platform::windowPixelFormat(_hwnd) == platform::PixelFormat::accelerated;
    const ERendererRequest request = rendererRequest(std::getenv("VUMO_RENDERER"));
    // OpenGL's failures are shown only where OpenGL was asked for: otherwise the software renderer
    // draws instead, and the game runs.
    const bool attached =
        request != ERendererRequest::software && AttachOpenGLToWindow(depth, request == ERendererRequest::gl);
    if (attached) *driver = KGLRenderer::describeDriver();
    const sRendererChoice choice = chooseRenderer(request, attached, driver->softwareRasteriser);
    std::unique_ptr<KRenderer> made;
    if (choice.kind == ERendererKind::software) {
        // The software renderer shows the window's own pixels, which a context must not draw too.
        platform::destroyGlContext(_hwnd);
        made.reset(new KSoftwareRenderer(_hwnd));
        hasRectangleText = true;
    } else if (attached) {
        _isWaitVBLSupported = driver->swapControlListed;
        hasRectangleText = driver->rectangleTextures;
        // On this host swap control is not a GL extension: it is offered when an interval is accepted.
        if (platform::setSwapInterval(1)) _isWaitVBLSupported = true;
        KGLRenderer* gl = new KGLRenderer(_hwnd);
        gl->keepSwapInterval(_maxFrameRate != 0 && _isWaitVBLSupported);
        made.reset(gl);
    }
    char line[256];
    if (made) {
        std::snprintf(line, sizeof line, "drawing with %s: %s%s%s%s",
                      choice.kind == ERendererKind::gl ? "OpenGL" : "the software renderer", choice.why,
                      attached ? " (" : "", attached ? driver->renderer : "", attached ? ")" : "");
    } else {
        std::snprintf(line, sizeof line, "nothing can be drawn: %s, and no OpenGL context can be made",
                      choice.why);
    }
    KLog::note(line);
    if (!made) return;
    _renderer = _wrapRenderer ? _wrapRenderer(std::move(made)) : std::move(made);
    if (_renderer) _composer.reset(new KFrameComposer(*_renderer));
}

void KWindow::setRendererWrap(RendererWrap wrap) {
    _wrapRenderer = wrap;
}

// kept: the boxes' captions and texts, "fixel" and the doubled blank included, are the ones players
// and their support pages know.
bool KWindow::AttachOpenGLToWindow(short depth, bool report) {
    const char* failure[2] = {nullptr, nullptr};
    if (!FillAndSelectPixelFormat(depth, report)) {
        failure[0] = "Could not select fixel format";
        failure[1] = "OpenGl error : video drivers probably missing.";
    } else if (!platform::createGlContext(_hwnd)) {
        failure[0] = "Could not create openGL Context";
        failure[1] = "OpenGl error";
    } else if (!platform::makeGlContextCurrent(_hwnd)) {
        failure[0] = "Could not make  openGL Context";
        failure[1] = "OpenGl error";
    } else {
        return true;
    }
    if (report) KMiscTools::messageBox(failure[0], failure[1]);
    return false;
}

// kept: `depth` goes unread; the host fixed the pixel format (double-buffered, `depth` colour bits,
// nothing else) when it made the window, with the accelerated-visual request first.
bool KWindow::FillAndSelectPixelFormat(short, bool report) {
    if (platform::windowPixelFormat(_hwnd) != platform::PixelFormat::none) return true;
    if (report) KMiscTools::messageBox("Could not initialize openGL", "Please install your video drivers");
    return false;
}

bool KWindow::getRectangleTexCap() {
    return hasRectangleText;
}

bool KWindow::getAccelerationCap() {
    return isAccelerated;
}

void KWindow::setTitle(const char* title) {
    platform::setWindowTitle(_hwnd, title);
}

void KWindow::flipBackBuffer(bool waitForBackWindow) {
    const int64_t t2 = KFramePacer::now();
    if (composing()) {
        if (_composer->compose(true)) _presentDue = true;
        if (_presentDue) presentFrame();
    } else if (_renderer) {
        int drawableWidth = 0, drawableHeight = 0;
        platform::drawableSize(_hwnd, &drawableWidth, &drawableHeight);
        _renderer->present(nullptr, 0, true,
                           presentationFor(_windowWidth, _windowHeight, drawableWidth, drawableHeight));
    }
    processEvents();
    const int64_t period = static_cast<int64_t>(_maxFrameRate) * 1000;
    if (_maxFrameRate != 0 && t2 - t1 <= period) {
        t1 = KFramePacer::waitUntilPeriodEnds(t1, period);
    } else {
        t1 = KFramePacer::now();
    }
    if (waitForBackWindow) {
        // A close request, or the session's signal to end, must not wait for a focus that may never
        // come back.
        while (_hwnd && !_quit && !platform::windowHasFocus(_hwnd)) {
            GameWindowProc(platform::waitEvent(focusPollMilliseconds));
            // Uncovered while it waits, the window shows its frame again.
            if (_presentDue && composing()) presentFrame();
        }
    }
    KInput::takeInput();
}

void KWindow::composeFrame() {
    if (composing() && _composer->compose(false)) _presentDue = true;
}

bool KWindow::composing() {
    return _composer && _composer->isOpen();
}

void KWindow::releaseRenderer() {
    _composer.reset();
    _renderer.reset();
}

void KWindow::presentFrame() {
    int drawableWidth = 0, drawableHeight = 0, width = 0, height = 0;
    platform::drawableSize(_hwnd, &drawableWidth, &drawableHeight);
    platform::windowSize(_hwnd, &width, &height);
    const sPresentation shown = _composer->present(drawableWidth, drawableHeight, _wholePresentDue);
    _presentDue = _wholePresentDue = false;
    // The pointer is asked in window coordinates, which a high-density display makes fewer than pixels.
    const sPresentArea area = areaInWindow(shown, width, height);
    KInput::setFrameArea(area.left, area.top, area.width, area.height, _windowWidth, _windowHeight);
}

bool KWindow::isQuit() {
    return _quit;
}

void KWindow::setDisplayLostHandler(void (*handler)()) {
    platform::onDisplayLost(handler);
}

bool KWindow::hasFocus() {
    return platform::windowHasFocus(_hwnd);
}

void KWindow::toggleFullScreen() {
    if (!composing()) return;
    if (isFullScreen()) {
        platform::makeWindowed(_hwnd, _windowedWidth, _windowedHeight);
    } else {
        platform::windowSize(_hwnd, &_windowedWidth, &_windowedHeight);
        platform::makeFullscreen(_hwnd, _windowWidth, _windowHeight);
    }
    _presentDue = _wholePresentDue = true;
}

bool KWindow::isFullScreen() {
    return platform::isFullscreen(_hwnd);
}

void KWindow::getWindowedSize(int* width, int* height) {
    if (_hwnd && !isFullScreen()) platform::windowSize(_hwnd, &_windowedWidth, &_windowedHeight);
    *width = _windowedWidth;
    *height = _windowedHeight;
}

void KWindow::setWindowedSize(int width, int height) {
    _windowedWidth = width;
    _windowedHeight = height;
}

void KWindow::terminate() {
    _quit = true;
    platform::pushQuitEvent();
}

// kept: one event per call, so the queue drains at the frame rate, as the game's input always has.
void KWindow::processEvents() {
    GameWindowProc(platform::pollEvent());
}

void KWindow::GameWindowProc(platform::WindowEvent message) {
    // A close request ends the game loop; the window stays until the KWindow goes.
    if (message == platform::WindowEvent::closeRequest) _quit = true;
    if (message == platform::WindowEvent::exposed) _presentDue = _wholePresentDue = true;
}
