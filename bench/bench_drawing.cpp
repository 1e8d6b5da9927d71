// SPDX-License-Identifier: MIT
// The drawing of one game frame with the game's own pictures: the background, 81 cubes with their
// shadows, bonus icons, the field's overlay, score and statistics digits, the menu buttons (one under
// the pointer, enlarged), the ball in flight with its shadow and aiming line, and the pointer; then
// glFinish, so the rasteriser's work is counted. Run on a display, after a build has made the data:
//   tests/run_with_display.sh build/bench/bench_drawing
//   LP_NUM_THREADS=0 tests/run_with_display.sh build/bench/bench_drawing
#include "bench/data_pictures.h"
#include "platform/system.h"
#include "srcs/KGraphic.h"
#include "srcs/KWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

KGraphic* gBackground = nullptr;
KGraphic* gSprites = nullptr;
KGraphic* gPointer = nullptr;

void drawDigits(int count, short x, short y) {
    for (int i = 0; i < count; ++i) {
        const float left = 11 + 16 * (i % 10);
        gSprites->blitAlphaRect(left, 212, left + 14, 232, static_cast<short>(x + 15 * i), y, false, false);
    }
}

void drawFrame() {
    KGraphic::setDefaultWorldView();
    gBackground->blitRect(0, 0, 640, 480, 0, 0, false, false);
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const short x = static_cast<short>(22 + 33 * c);
            const short y = static_cast<short>(23 + 31 * r - (r == 0 ? 4 : 0));
            const float colour = static_cast<float>((c * 7 + r * 3) % 5);
            gSprites->blitAlphaRectFx(252, 2, 288, 40, x, y, 0, 1, 1, false, false);
            gSprites->blitAlphaRectFx(50 * colour, 0, 50 * colour + 30, 30, x, y, 0, 1, 1, false, false);
            if ((c + r) % 13 == 0) gSprites->blitAlphaRect(9, 469, 38, 497, x, y, false, false);
        }
    }
    gSprites->blitAlphaRect(11, 297, 316, 341, 19, 15, false, false);
    drawDigits(10, 380, 60);
    drawDigits(10, 380, 120);
    drawDigits(12, 380, 200);
    for (int button = 0; button < 3; ++button) {
        gSprites->blitAlphaRect(13, 396, 97, 435, 380, static_cast<short>(300 + 45 * button), false, false);
    }
    gSprites->blitAlphaRectFx(13, 396, 97, 435, 500, 300, 0, 1.1f, 1, false, false);
    KGraphic::drawLine(170, 420, 230, 330, 1, 1, 1, 0.5f);
    gSprites->blitAlphaRectFx(155, 67, 288, 205, 180, 300, 0, 0.3f, 1, false, false);
    gSprites->blitAlphaRectFx(0, 67, 126, 205, 170, 280, 0, 0.3f, 1, false, false);
    gPointer->blitAlphaRect(0, 0, gPointer->fimageWidth, gPointer->fimageHeight, 300, 250, false, false);
}

void BM_DrawGameFrame(benchmark::State& state) {
    for (auto _ : state) {
        drawFrame();
        glFinish();
    }
}
BENCHMARK(BM_DrawGameFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    platform::setMessageBoxHandler([](const char*, const char*) {});
    KWindow* window = new KWindow;
    if (!window->createGameWindow(640, 480, 16, true, "Vumo drawing")) return 1;
    // As the game does: linear filtering for every picture.
    KGraphic::setGraphicQuality(true);
    if (!loadDataPicture(gBackground, "fond.tga") || !loadDataPicture(gSprites, "sprites.tga") ||
        !loadDataPicture(gPointer, "mouse.tga"))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete gPointer;
    delete gSprites;
    delete gBackground;
    delete window;
    return 0;
}
