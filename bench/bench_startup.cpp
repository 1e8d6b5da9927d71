// SPDX-License-Identifier: MIT
// Start-up time of the real program: from its start to the first frame of the frame loop on screen,
// with the start-up dialog answered at once. The time the dialog waits for its answer is taken out:
// a preloaded library notes when the dialog is shown and when it goes, and when frames are presented.
// The window's own first clear is the first frame presented; the frame loop's first is the second.
// Each run also says how long the start's longer steps took (the library's "-begin" and "-end" marks),
// and the last lines give each step's median.
// Run on a display with an accessibility bus: tests/run_with_accessibility.sh build/bench/bench_startup
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Marks = std::map<std::string, std::vector<long long>>;

// Milliseconds spent in each step of the run, and how often it ran, by the step's name.
std::map<std::string, std::pair<double, int>> steps(const Marks& seen) {
    std::map<std::string, std::pair<double, int>> spent;
    const auto add = [&](const std::string& step, const std::vector<long long>& begins,
                         const std::vector<long long>& ends) {
        for (size_t i = 0; i < std::min(begins.size(), ends.size()); ++i) {
            spent[step].first += (ends[i] - begins[i]) / 1000.0;
            ++spent[step].second;
        }
    };
    const std::string begin = "-begin";
    for (const auto& [what, when] : seen) {
        if (what.size() <= begin.size() || what.compare(what.size() - begin.size(), begin.size(), begin) != 0)
            continue;
        const std::string step = what.substr(0, what.size() - begin.size());
        const auto ends = seen.find(step + "-end");
        if (ends != seen.end()) add(step, when, ends->second);
    }
    return spent;
}

std::map<std::string, std::vector<double>> gSteps;

long long nowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

pid_t spawn(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// One run: milliseconds from start to the frame loop's first frame, without the dialog's wait; -1 on
// a failed run.
double oneRun(const std::string& marks) {
    std::remove(marks.c_str());
    const pid_t driver = spawn({DIALOG_DRIVER, "Welcome to Vumo!", "press:Ok"});
    usleep(300000); // the driver is listening before the program starts
    const long long start = nowMicroseconds();
    const pid_t program = spawn({VUMO_EXECUTABLE});
    if (driver < 0 || program < 0) return -1;
    waitpid(driver, nullptr, 0);

    Marks seen;
    for (int i = 0; i < 500 && seen["frame"].size() < 2; ++i) {
        usleep(10000);
        seen.clear();
        std::ifstream in(marks);
        std::string what;
        long long when = 0;
        while (in >> what >> when) seen[what].push_back(when);
    }
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    if (seen["frame"].size() < 2 || seen["dialog-shown"].empty() || seen["dialog-answered"].empty())
        return -1;
    // The dialog's window is shown last, after its parts.
    const long long waited = seen["dialog-answered"][0] - seen["dialog-shown"].back();
    std::printf("  to dialog %.1f ms, dialog to window %.1f ms, window to first frame %.1f ms\n",
                (seen["dialog-shown"].back() - start) / 1000.0,
                (seen["frame"][0] - seen["dialog-answered"][0]) / 1000.0,
                (seen["frame"][1] - seen["frame"][0]) / 1000.0);
    std::printf("  steps:");
    for (const auto& [step, spent] : steps(seen)) {
        std::printf(" %s %.1f ms (%d),", step.c_str(), spent.first, spent.second);
        gSteps[step].push_back(spent.first);
    }
    std::printf("\n");
    return (seen["frame"][1] - start - waited) / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    const std::string marks = "/tmp/vumo-startup-marks-" + std::to_string(getpid());
    setenv("VUMO_STARTUP_MARKS", marks.c_str(), 1);
    setenv("LD_PRELOAD", STARTUP_MARKS_LIBRARY, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = oneRun(marks);
        std::printf("run %d: %.1f ms\n", i + 1, ms);
        if (ms >= 0) times.push_back(ms);
    }
    std::remove(marks.c_str());
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    for (auto& [step, spent] : gSteps) {
        std::sort(spent.begin(), spent.end());
        std::printf("step %s: median %.1f ms\n", step.c_str(), spent[spent.size() / 2]);
    }
    std::printf(
        "start-up to first frame, dialog answered at once: median %.1f ms of %zu runs (min %.1f, max %.1f)\n",
        times[times.size() / 2], times.size(), times.front(), times.back());
    return 0;
}
