// SPDX-License-Identifier: MIT
// What the game costs to run, frame by frame: process CPU time per paced frame of the real game
// (its routines, its pictures, its frame loop's body and flip), with only the changed area redrawn
// against the whole frame redrawn every frame, in the same run. The scenes:
//   - the still game-over screen, the pointer still;
//   - the same screen with the pointer moving over it;
//   - a game in play from its start: the rows falling, and a throw every 3 s with the real pointer
//     (grabbed at the catapult, pulled, let go);
//   - the still screen exposed every other frame: what showing the frame costs by itself.
// The pointer is the X server's, moved and pressed through XTest, as a player's hand would; the game
// reads it as always. The benchmark's own request for each move (one round trip) counts in both
// paths. Every run starts from the same state and seed.
// Run on a display, after a build has made the data:
//   tests/run_with_display.sh build/bench/bench_redraw                         (1 x on 1024 x 768)
//   VUMO_SCREEN=1920x1080x24 tests/run_with_display.sh build/bench/bench_redraw  (2 x, 1280 x 960)
//   VUMO_SCREEN=1920x1080x24 tests/run_with_display.sh build/bench/bench_redraw --full-screen
// and again with LP_NUM_THREADS=0 for llvmpipe rasterising on the drawing thread, and with
// VUMO_RENDERER=gl or VUMO_RENDERER=software for the renderer measured.
#include "bench/data_pictures.h"
#include "game/game.h"
#include "layout/screen.h"
#include "platform/system.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KWindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const char kTitle[] = "Vumo redraw";
constexpr int kFrameWidth = layout::screen::width, kFrameHeight = layout::screen::height;
constexpr int kStillFrames = 300;
constexpr int kPlayFrames = 1000;
// A throw every 3 s at 14 ms a frame; the first once the starting row has landed.
constexpr int kThrowCycle = 214;
constexpr int kFirstThrow = 100;
constexpr unsigned kSeed = 11;

double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// What a player and the desktop do to the game's window, through the X server: the pointer moved (in
// frame pixels, wherever the frame is shown) and pressed, and the window uncovered.
class Desktop {
public:
    bool open() {
        _display = XOpenDisplay(nullptr);
        if (!_display) return false;
        _window = find(DefaultRootWindow(_display));
        if (!_window) return false;
        XWindowAttributes attributes{};
        XGetWindowAttributes(_display, _window, &attributes);
        _windowWidth = attributes.width;
        _windowHeight = attributes.height;
        _area = KWindow::composer()->isOpen()
                    ? presentationFor(kFrameWidth, kFrameHeight, attributes.width, attributes.height).area
                    : sPresentArea{0, 0, kFrameWidth, kFrameHeight};
        return true;
    }
    ~Desktop() {
        if (_display) XCloseDisplay(_display);
    }

    int windowWidth() const { return _windowWidth; }
    // At the centre of frame pixel (x, y); back once the server has it.
    void moveTo(int x, int y) {
        XWarpPointer(_display, None, _window, 0, 0, 0, 0,
                     _area.left + (2 * x + 1) * _area.width / (2 * kFrameWidth),
                     _area.top + (2 * y + 1) * _area.height / (2 * kFrameHeight));
        XSync(_display, False);
        _x = x;
        _y = y;
    }
    void press(bool down) {
        XTestFakeButtonEvent(_display, 1, down ? True : False, CurrentTime);
        XSync(_display, False);
    }
    // As the desktop does when it uncovers the window: its contents are to be shown again.
    void expose() {
        XEvent event{};
        event.xexpose.type = Expose;
        event.xexpose.window = _window;
        event.xexpose.width = _windowWidth;
        event.xexpose.height = _windowHeight;
        XSendEvent(_display, _window, False, ExposureMask, &event);
        XSync(_display, False);
    }
    // The game reads the pointer where it was put, from the next frame's take on.
    bool seenByGame() const {
        KInput::takeInput();
        return KInput::getMouseX() == _x && KInput::getMouseY() == _y;
    }

private:
    Window find(Window parent) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(_display, parent, &root, &up, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(_display, children[i], &name) && name) {
                if (std::strcmp(name, kTitle) == 0) found = children[i];
                XFree(name);
            }
            if (!found) found = find(children[i]);
        }
        if (children) XFree(children);
        return found;
    }

    Display* _display = nullptr;
    Window _window = 0;
    // Where the frame is shown in the window, which keeps its size.
    sPresentArea _area{};
    int _windowWidth = 0, _windowHeight = 0;
    int _x = 0, _y = 0;
};

Desktop gDesktop;
long gFall = 0;

// What one run of paced frames cost and drew.
struct sRunFigures {
    double cpuMs = 0, wallMs = 0;
    double redrawnPixels = 0;
    int changedFrames = 0;
    std::vector<double> periods;
};

// The frame loop's body and flip, `frames` times; before each frame, `script` moves the pointer.
template <typename Script> sRunFigures pacedFrames(int frames, Script script) {
    sRunFigures figures;
    figures.periods.reserve(frames);
    // A frame before the first measured one, so that the first period runs from a wait's end.
    DoOneFrame(gFall);
    KWindow::flipBackBuffer(true);
    const double cpuStart = processCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    auto previous = start;
    for (int frame = 0; frame < frames; ++frame) {
        script(frame);
        DoOneFrame(gFall);
        KWindow::flipBackBuffer(true);
        const auto end = std::chrono::steady_clock::now();
        figures.periods.push_back(std::chrono::duration<double, std::milli>(end - previous).count());
        previous = end;
        const int32_t redrawn = KWindow::composer()->lastRedrawnPixels();
        figures.redrawnPixels += redrawn;
        if (redrawn > 0) ++figures.changedFrames;
    }
    figures.cpuMs = processCpuMilliseconds() - cpuStart;
    figures.wallMs = std::chrono::duration<double, std::milli>(previous - start).count();
    return figures;
}

void report(benchmark::State& state, sRunFigures& figures) {
    const double frames = static_cast<double>(figures.periods.size());
    state.counters["cpu_ms_per_frame"] = figures.cpuMs / frames;
    state.counters["core_percent"] = 100 * figures.cpuMs / figures.wallMs;
    state.counters["redrawn_pixels_per_frame"] = figures.redrawnPixels / frames;
    state.counters["changed_frames_percent"] = 100 * figures.changedFrames / frames;
    std::vector<double>& periods = figures.periods;
    std::sort(periods.begin(), periods.end());
    state.counters["min_ms"] = periods.front();
    state.counters["median_ms"] = periods[periods.size() / 2];
    state.counters["p99_ms"] = periods[periods.size() * 99 / 100];
    state.counters["memory_bytes"] = KWindow::composer()->memoryBytes();
    state.counters["window_width"] = gDesktop.windowWidth();
}

// The game-over screen with an empty field, as the program starts and as a game ends once drained,
// held until nothing on it changes any more (the statistics columns glide down first).
bool settleOnGameOver(int x, int y) {
    SeedTheGame(kSeed);
    EmptyGameField();
    InitBoule();
    gGameover = true;
    gDesktop.press(false);
    gDesktop.moveTo(x, y);
    if (!gDesktop.seenByGame()) return false;
    KWindow::composer()->setPartialRedraw(true);
    for (int frame = 0, still = 0; frame < 1000 && still < 30; ++frame) {
        DoOneFrame(gFall);
        KWindow::flipBackBuffer(true);
        still = KWindow::composer()->lastRedrawnPixels() == 0 ? still + 1 : 0;
    }
    return true;
}

void measure(benchmark::State& state, int frames, bool (*prepare)(), void (*script)(int)) {
    for (auto _ : state) {
        if (!prepare()) {
            state.SkipWithError("the game does not read the pointer where it was put");
            return;
        }
        KWindow::composer()->setPartialRedraw(state.range(0) != 0);
        sRunFigures figures = pacedFrames(frames, script);
        KWindow::composer()->setPartialRedraw(true);
        report(state, figures);
    }
}

constexpr int kRestX = 300, kRestY = 380;

void BM_StillScreen(benchmark::State& state) {
    measure(
        state, kStillFrames, [] { return settleOnGameOver(kRestX, kRestY); }, [](int) {});
}

// Round and round over the field and the game-over picture, a turn every 2 s (4.4 pixels a frame).
void BM_PointerMoving(benchmark::State& state) {
    measure(
        state, kStillFrames, [] { return settleOnGameOver(270, 160); },
        [](int frame) {
            const double angle = 2 * 3.14159265358979 * frame / 143;
            gDesktop.moveTo(static_cast<int>(170 + 100 * std::cos(angle)),
                            static_cast<int>(160 + 100 * std::sin(angle)));
        });
}

// Where each throw is let go, from the catapult's anchor: pulled back this far, the ball lands on the
// bottom row (columns 1, 6, 3, 8, 0) or the row above.
struct sPull {
    int dx, dy;
};
constexpr sPull kPulls[] = {{37, 13}, {-24, 13}, {12, 13}, {-48, 13}, {49, 25}};
constexpr int kPullCount = static_cast<int>(sizeof kPulls / sizeof kPulls[0]);
constexpr int kAnchorX = layout::screen::anchorX, kAnchorY = layout::screen::anchorY;

// Play pressed on the settled game-over screen, the pointer where the last throw let go. The cube clock
// is the one thing a new game does not set again; it starts from 0 here so that every run is the same
// game.
bool startPlaying() {
    const sPull& last = kPulls[kPullCount - 1];
    if (!settleOnGameOver(kAnchorX + last.dx, kAnchorY + last.dy)) return false;
    gGameSeed = kSeed;
    timer = 0;
    StartGame();
    return true;
}

// A throw: the pointer goes to the catapult in 10 frames, presses, pulls back in 20, holds 8 and lets go.
void throwEvery3Seconds(int frame) {
    if (frame < kFirstThrow) return;
    const int k = (frame - kFirstThrow) % kThrowCycle;
    const int throwNumber = (frame - kFirstThrow) / kThrowCycle;
    const sPull& before = kPulls[(throwNumber + kPullCount - 1) % kPullCount];
    const sPull& pull = kPulls[throwNumber % kPullCount];
    if (k < 10) {
        gDesktop.moveTo(kAnchorX + before.dx * (9 - k) / 10, kAnchorY + before.dy * (9 - k) / 10);
    } else if (k == 10) {
        gDesktop.press(true);
    } else if (k <= 30) {
        gDesktop.moveTo(kAnchorX + pull.dx * (k - 10) / 20, kAnchorY + pull.dy * (k - 10) / 20);
    } else if (k == 38) {
        gDesktop.press(false);
    }
}

void BM_GameInPlay(benchmark::State& state) {
    measure(state, kPlayFrames, startPlaying, throwEvery3Seconds);
    // The throws hit: a game that scored nothing was not played as scripted.
    state.counters["score"] = gScore;
}

// The still screen shown again every other frame, as when the window is uncovered: half of what the
// frame's present costs by itself, without any redraw. Every other frame, because the window takes one
// event a frame and SDL's poll ends every other one at its sentinel: exposes sent every frame would be
// merged two into one.
void BM_StillScreenShownEveryOtherFrame(benchmark::State& state) {
    measure(
        state, kStillFrames, [] { return settleOnGameOver(kRestX, kRestY); },
        [](int frame) {
            if (frame % 2 == 0) gDesktop.expose();
        });
}

BENCHMARK(BM_StillScreenShownEveryOtherFrame)
    ->ArgName("partial")
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillScreen)->ArgName("partial")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointerMoving)->ArgName("partial")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameInPlay)->ArgName("partial")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // --full-screen is ours; the rest are the benchmark library's.
    const auto end = std::remove_if(argv + 1, argv + argc,
                                    [](const char* word) { return std::strcmp(word, "--full-screen") == 0; });
    const bool fullScreen = end != argv + argc;
    argc = static_cast<int>(end - argv);
    platform::setMessageBoxHandler([](const char*, const char*) {});
    fenetre = new KWindow;
    if (!fenetre->createGameWindow(kFrameWidth, kFrameHeight, 16, !fullScreen, kTitle)) return 1;
    // As the program does.
    KGraphic::setGraphicQuality(true);
    if (!loadDataPicture(surf_mouse, "mouse.tga") || !loadDataPicture(surf_fond, "fond.tga") ||
        !loadDataPicture(surf_sprites, "sprites.tga"))
        return 1;
    KInput::hidePointer();
    gFall = BeginFrameLoop();
    // The window is shown and its size known after the first frames.
    for (int i = 0; i < 5; ++i) {
        DoOneFrame(gFall);
        KWindow::flipBackBuffer(true);
    }
    if (!gDesktop.open()) {
        std::fprintf(stderr, "no window named \"%s\" on the display\n", kTitle);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gDesktop.press(false);
    delete surf_sprites;
    delete surf_fond;
    delete surf_mouse;
    delete fenetre;
    return 0;
}
