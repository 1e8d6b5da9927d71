// SPDX-License-Identifier: MIT
// The music under load, heard as the device played it. The looping stream sounds for
// VUMO_SOAK_SECONDS (600 by default; --short makes it 30) while one spinning thread per core keeps
// every core the process may run on busy. SDL's disk driver writes the device output to a file,
// which is then compared half by half, frame for frame, with the tune as the decoder gives it. A
// refill that comes too late leaves a half replayed (its old contents played again), a half skipped
// (the tune jumps ahead) or a half mixed of old and new contents; each of them counts. VUMO_MUSIC
// names another stereo 44100 Hz OGG file to play, such as the game's own tune.
#include "bench/chord_tune.h"
#include "sound/KSound.h"
#include "sound/KSoundBuffer.h"
#include "tests/temp_dir.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sstream>
#include <thread>

namespace {

constexpr std::size_t kHalfFrames = 4096;
constexpr std::size_t kHalfSamples = 2 * kHalfFrames;
// The stream starts with a device period, so its halves begin on a period's first frame.
constexpr std::size_t kPeriodFrames = 512;
constexpr int kShortSeconds = 30;

int gSeconds = 600;

using Half = std::vector<int16_t>;

// One pass of the looping stream, half by half, as its refills make it: the tune in halves of 4096
// frames, the last of them ending in silence (a wholly silent one when the tune fills its last half).
std::vector<Half> halvesOfTune(const char* path) {
    OggVorbis_File decoder;
    if (ov_fopen(path, &decoder) != 0) return {};
    std::vector<int16_t> pcm;
    const vorbis_info* info = ov_info(&decoder, -1);
    if (info && info->channels == 2 && info->rate == 44100) {
        int16_t chunk[4096];
        int section = 0;
        for (long bytes; (bytes = ov_read(&decoder, reinterpret_cast<char*>(chunk), sizeof chunk, 0, 2, 1,
                                          &section)) > 0;) {
            pcm.insert(pcm.end(), chunk, chunk + bytes / sizeof(int16_t));
        }
    }
    ov_clear(&decoder);
    std::vector<Half> halves;
    if (pcm.empty()) return halves;
    for (std::size_t at = 0; at <= pcm.size(); at += kHalfSamples) {
        Half half(kHalfSamples, 0);
        std::copy(pcm.begin() + at, pcm.begin() + std::min(at + kHalfSamples, pcm.size()), half.begin());
        halves.push_back(std::move(half));
    }
    return halves;
}

// Follows the output half by half through the tune's halves, which repeat while the stream loops.
class HalfJudge {
public:
    // Halves farther than this from the expected one are not looked for.
    static constexpr std::size_t kReach = 4;

    explicit HalfJudge(const std::vector<Half>& tune) : _tune(tune) {}

    void judge(const int16_t* heard) {
        ++judged;
        if (is(heard, _next)) {
            ++_next;
            return;
        }
        for (std::size_t ahead = 1; ahead <= kReach; ++ahead) {
            if (is(heard, _next + ahead)) {
                skipped += static_cast<int>(ahead);
                _next += ahead + 1;
                return;
            }
        }
        for (std::size_t back = 1; back <= kReach && back <= _next; ++back) {
            if (is(heard, _next - back)) {
                ++replayed;
                return;
            }
        }
        // Not advanced: whether the next half is this one or the one after tells if it was skipped.
        ++mixed;
    }

    int judged = 0;
    int replayed = 0;
    int skipped = 0;
    int mixed = 0;

private:
    bool is(const int16_t* heard, std::size_t index) const {
        return std::memcmp(heard, _tune[index % _tune.size()].data(), kHalfSamples * sizeof(int16_t)) == 0;
    }

    const std::vector<Half>& _tune;
    std::size_t _next = 0;
};

std::vector<int16_t> readSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

// The first frame, at the start of a device period, where the tune's first half begins; the size of
// `heard` in frames when it never does.
std::size_t tuneStart(const std::vector<int16_t>& heard, const Half& first) {
    const std::size_t frames = heard.size() / 2;
    for (std::size_t at = 0; at + kHalfFrames <= frames; at += kPeriodFrames) {
        if (std::memcmp(heard.data() + 2 * at, first.data(), kHalfSamples * sizeof(int16_t)) == 0) return at;
    }
    return frames;
}

// Frames after the last one that sounds; the stream's stop lands somewhere in the half before them.
std::size_t lastSound(const std::vector<int16_t>& heard) {
    std::size_t end = heard.size() / 2;
    while (end > 0 && heard[2 * end - 2] == 0 && heard[2 * end - 1] == 0) --end;
    return end;
}

// A spinning thread on every core the process may run on, for as long as it lives.
class CoreLoad {
public:
    CoreLoad() {
        cpu_set_t cores;
        const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
        for (int i = 0; i < count; ++i) {
            _spinners.emplace_back([this] {
                while (_busy.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(_busy);
            });
        }
    }
    ~CoreLoad() {
        _busy = false;
        for (std::thread& spinner : _spinners) spinner.join();
    }
    CoreLoad(const CoreLoad&) = delete;
    CoreLoad& operator=(const CoreLoad&) = delete;
    std::size_t cores() const { return _spinners.size(); }

private:
    std::atomic<bool> _busy{true};
    std::vector<std::thread> _spinners;
};

// What the scheduler gave the stream's worker: its policy (0 normal, 1 FIFO, 2 round-robin), real-time
// priority and nice value, read from the task list by the name it runs under.
struct Scheduling {
    int policy = -1;
    int realTimePriority = 0;
    int nice = 0;
};
Scheduling workerScheduling() {
    Scheduling found;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return found;
    while (const dirent* entry = readdir(tasks)) {
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        if (name != "vumo stream") continue;
        std::string stat;
        std::getline(std::ifstream(task + "/stat"), stat);
        // The fields after the name, which may hold spaces, are counted from the state, field 3.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> field{std::istream_iterator<std::string>(fields),
                                       std::istream_iterator<std::string>()};
        if (field.size() > 38) {
            found.nice = std::atoi(field[19 - 3].c_str());
            found.realTimePriority = std::atoi(field[40 - 3].c_str());
            found.policy = std::atoi(field[41 - 3].c_str());
        }
    }
    closedir(tasks);
    return found;
}

void BM_MusicUnderLoad(benchmark::State& state) {
    TempDir dir;
    dir.write("music.ogg", chordTune());
    const char* chosen = std::getenv("VUMO_MUSIC");
    const std::string tune = chosen ? chosen : dir.file("music.ogg");
    const std::vector<Half> halves = halvesOfTune(tune.c_str());
    if (halves.size() <= 2 * HalfJudge::kReach + 1) {
        state.SkipWithError("the music must be a stereo 44100 Hz OGG file of a second or more");
        return;
    }
    const std::string heardFile = dir.file("heard.raw");
    setenv("SDL_DISKAUDIOFILE", heardFile.c_str(), 1);
    Scheduling worker;
    std::size_t cores = 0;
    {
        KSound stream;
        if (!stream.loadStream(tune.c_str()) || KSound::directSoundPtr->framesPerSecond() != 44100) {
            state.SkipWithError("no 44100 Hz sound device");
            return;
        }
        CoreLoad load;
        cores = load.cores();
        for (auto _ : state) {
            stream.setVolume(100);
            stream.playStream(true);
            worker = workerScheduling();
            std::this_thread::sleep_for(std::chrono::seconds(gSeconds));
        }
    } // The last sound object releases the device, which closes its file.

    const std::vector<int16_t> heard = readSamples(heardFile);
    const std::size_t start = tuneStart(heard, halves[0]);
    const std::size_t end = lastSound(heard);
    HalfJudge judge(halves);
    for (std::size_t at = start; at + 2 * kHalfFrames <= end; at += kHalfFrames)
        judge.judge(heard.data() + 2 * at);
    if (judge.judged == 0) {
        state.SkipWithError("the tune was never heard");
        return;
    }
    state.counters["seconds"] = gSeconds;
    state.counters["cores_busy"] = static_cast<double>(cores);
    state.counters["halves_heard"] = judge.judged;
    state.counters["replayed"] = judge.replayed;
    state.counters["skipped"] = judge.skipped;
    state.counters["mixed"] = judge.mixed;
    state.counters["replayed_or_skipped"] = judge.replayed + judge.skipped + judge.mixed;
    state.counters["worker_policy"] = worker.policy;
    state.counters["worker_rt_priority"] = worker.realTimePriority;
    state.counters["worker_nice"] = worker.nice;
}
BENCHMARK(BM_MusicUnderLoad)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (const char* seconds = std::getenv("VUMO_SOAK_SECONDS")) gSeconds = std::atoi(seconds);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            gSeconds = kShortSeconds;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
