// SPDX-License-Identifier: MIT
// Sound figures: effect latency on the real SDL callback path, the refill of one stream half, and the
// mixer's cost for one device period with the game's thirteen voices. Run with SDL's dummy driver
// unless SDL_AUDIODRIVER says otherwise.
#include "bench/chord_tune.h"
#include "platform/system.h"
#include "sound/KSound.h"
#include "sound/KSoundBuffer.h"
#include "tests/sound_support.h"
#include "tests/temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace sound_support;

namespace {

using Clock = std::chrono::steady_clock;

// The moment the first non-zero frame of a period left the mixer, counted from the callback's start
// plus that frame's place in the period.
struct FirstSound {
    std::atomic<bool> armed{false};
    std::atomic<bool> heard{false};
    Clock::time_point at;
};

void watchOutput(const int16_t* frames, std::size_t count, void* context) {
    FirstSound& watch = *static_cast<FirstSound*>(context);
    if (!watch.armed || watch.heard) return;
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        if (frames[2 * i] != 0 || frames[2 * i + 1] != 0) {
            watch.at = now + std::chrono::nanoseconds(static_cast<int64_t>(i * 1e9 / 44100));
            watch.heard = true;
            return;
        }
    }
}

void BM_EffectLatency(benchmark::State& state) {
    TempDir dir;
    dir.write("click.wav", monoWav(sine(256, 1000, 20000)));
    KSound effect;
    if (!effect.loadSample(dir.file("click.wav").c_str(), 200, false)) {
        state.SkipWithError("no sound device");
        return;
    }
    FirstSound watch;
    KSound::directSoundPtr->setOutputTap(watchOutput, &watch);
    std::vector<double> latencies;
    for (auto _ : state) {
        watch.heard = false;
        // Start at a random point of the device period, as a game frame would.
        std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 11610));
        watch.armed = true;
        const Clock::time_point played = Clock::now();
        effect.playSample();
        while (!watch.heard) std::this_thread::yield();
        watch.armed = false;
        latencies.push_back(std::chrono::duration<double>(watch.at - played).count());
        state.SetIterationTime(latencies.back());
        while (effect.isPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    KSound::directSoundPtr->setOutputTap(nullptr, nullptr);
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = 1000 * latencies[latencies.size() / 2];
    state.counters["worst_ms"] = 1000 * latencies.back();
}
BENCHMARK(BM_EffectLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5);

// VUMO_MUSIC names another OGG file to refill from, such as the game's own tune.
void BM_RefillOneHalf(benchmark::State& state) {
    TempDir dir;
    dir.write("music.ogg", chordTune());
    const char* tune = std::getenv("VUMO_MUSIC");
    KSound stream;
    if (!stream.loadStream(tune ? tune : dir.file("music.ogg").c_str())) {
        state.SkipWithError("no sound device");
        return;
    }
    // Looping, and stopped at once: the worker stays idle and the refills below are the only ones.
    stream.playStream(true);
    stream.stopStream();
    unsigned long part = 0;
    for (auto _ : state) {
        stream.fillOggBuffer(part);
        part ^= 1;
    }
}
BENCHMARK(BM_RefillOneHalf)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_MixOnePeriodThirteenVoices(benchmark::State& state) {
    TempDir dir;
    // The game's shape: twelve effects (mono, 22050 Hz, resampled) and one stereo music buffer.
    dir.write("effect.wav", monoWav(sine(22050, 660, 12000, 22050), 22050));
    std::vector<int16_t> stereo;
    for (int16_t s : sine(44100, 220, 12000)) stereo.insert(stereo.end(), {s, s});
    dir.write("music.wav", riff(fmtChunk(2, 44100, 16) + dataChunk(pcm16(stereo))));
    std::vector<std::unique_ptr<KSound>> voices;
    for (int i = 0; i < 13; ++i) {
        voices.emplace_back(new KSound);
        const std::string path = dir.file(i == 0 ? "music.wav" : "effect.wav");
        if (!voices.back()->loadSample(path.c_str(), 60, true)) {
            state.SkipWithError("no sound device");
            return;
        }
        voices.back()->playSample();
    }
    KSound::directSoundPtr->holdOutput(true);
    int16_t out[2 * 512];
    for (auto _ : state) {
        KSound::directSoundPtr->render(out, 512);
        benchmark::DoNotOptimize(out);
    }
    KSound::directSoundPtr->holdOutput(false);
}
BENCHMARK(BM_MixOnePeriodThirteenVoices)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
