// SPDX-License-Identifier: MIT
// Frame pacing over 2,000 frames of a real window: the frame period's minimum, median and 99th
// percentile, and the process's CPU time per frame, sleeping for the bulk of each wait against
// spinning for all of it. Run on a display: tests/run_with_display.sh build/bench/bench_pacing
#include "platform/system.h"
#include "srcs/KFramePacer.h"
#include "srcs/KWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

constexpr int frames = 2000;

// CLOCK_PROCESS_CPUTIME_ID adds up every thread of the process, so time burnt by a graphics
// driver's own threads counts too.
double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

KWindow* gWindow = nullptr;

// KFramePacer::spinStretch is shared by the whole process, so it is put back after the loop;
// otherwise the next benchmark would inherit this one's setting.
void pacedFrames(benchmark::State& state, int64_t spinStretch) {
    const int64_t normal = KFramePacer::spinStretch;
    KFramePacer::spinStretch = spinStretch;
    std::vector<double> periods(frames);
    for (auto _ : state) {
        // One flip before the clocks start, so the first period runs from flip to flip and holds
        // no set-up time.
        KWindow::flipBackBuffer(true);
        const double cpuStart = processCpuMilliseconds();
        auto previous = std::chrono::steady_clock::now();
        for (double& period : periods) {
            glClear(GL_COLOR_BUFFER_BIT);
            KWindow::flipBackBuffer(true);
            const auto end = std::chrono::steady_clock::now();
            period = std::chrono::duration<double, std::milli>(end - previous).count();
            // Each period starts where the last ended, so the periods add up to the whole run with
            // no gaps.
            previous = end;
        }
        state.counters["cpu_ms_per_frame"] = (processCpuMilliseconds() - cpuStart) / frames;
    }
    KFramePacer::spinStretch = normal;
    std::sort(periods.begin(), periods.end());
    state.counters["min_ms"] = periods.front();
    state.counters["median_ms"] = periods[frames / 2];
    // In the sorted list this is index 2000 * 99 / 100 = 1980, which leaves 19 periods after it.
    state.counters["p99_ms"] = periods[frames * 99 / 100];
    state.counters["max_ms"] = periods.back();
}

void BM_PacingSleepsThenSpins(benchmark::State& state) {
    pacedFrames(state, KFramePacer::spinStretch);
}
void BM_PacingSpinsTheWholeWait(benchmark::State& state) {
    pacedFrames(state, 1000000);
}

// One iteration is already a full run of 2,000 frames; further ones would overwrite the periods
// and the CPU counter.
BENCHMARK(BM_PacingSleepsThenSpins)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PacingSpinsTheWholeWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    platform::setMessageBoxHandler([](const char*, const char*) {});
    gWindow = new KWindow;
    if (!gWindow->createGameWindow(640, 480, 16, true, "Vumo pacing")) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete gWindow;
    return 0;
}
