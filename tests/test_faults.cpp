// SPDX-License-Identifier: MIT
// The real program under faults: each data file missing, empty, cut to half or replaced by random
// bytes of the same size; a data file of each kind that is a FIFO or a directory; the game in a folder
// whose path is too long for its buffers, or without its data folder; "prefs.raw" of every length 0 to
// 40 with random contents; no sound device; a game directory the player cannot write to, or anyone may,
// whose record goes to the player's data directory.
// Each case plays one scripted game (tests/play_once.sh: dialog, Play, a throw, Quit) in a copy of the
// build's runtime directory on a display of its own, several cases at once, and must end with status
// 0, leaving a 16-byte "prefs.raw" that kept everything but a beaten best score; without a data folder
// it must say which folder it looked in and end with status 1 instead.
#include "child_process.h"
#include "layout/effects.h"
#include "player.h"
#include "player_scripts.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Every data file the game reads.
std::vector<std::string> dataFiles() {
    std::vector<std::string> files = {"data/fond.tga", "data/mouse.tga", "data/sprites.tga", "data/page1.jpg",
                                      "data/audio/willbe.ogg"};
    for (const layout::effects::sEffect& effect : layout::effects::table) files.push_back(effect.file);
    files.insert(files.end(), {"url.ini", "help/help.html"});
    return files;
}

// The record the game starts from when "prefs.raw" is missing: best score 50, both switches on.
std::string defaultRecord() {
    std::string record(16, '\0');
    const double best = 50;
    std::memcpy(&record[0], &best, 8);
    record[8] = record[9] = 1;
    return record;
}

// The record a file's bytes load as: its leading bytes over the defaults.
std::string loadedRecord(const std::string& file) {
    std::string record = defaultRecord();
    std::copy_n(file.begin(), std::min<std::size_t>(file.size(), 16), record.begin());
    return record;
}

std::string bestScoreRecord(double best) {
    std::string record = defaultRecord();
    std::memcpy(&record[0], &best, 8);
    return record;
}

double bestOf(const std::string& record) {
    double best = 0;
    std::memcpy(&best, record.data(), 8);
    return best;
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

struct Case {
    std::string name;
    std::string prefs; // what "prefs.raw" holds before the run
    std::function<void(TempDir&)> fault;
    int seconds;
    const char* audio;
    bool readOnly = false;             // the run may read the game directory but not write to it
    bool homeReadOnly = false;         // nor its home, where the player's data directory would be
    const char* audioDevice = nullptr; // AUDIODEV, the device the audio driver is to open
};

struct Outcome {
    int status = -1;
    std::string prefs;
    time_t prefsTime = 0;     // when "prefs.raw" was last written
    std::string names;        // what the copy holds at its top, one name a line, sorted
    std::string output;       // what the program printed
    std::string printed;      // the last of what the program and its harness printed, kept when it failed
    std::string playersPrefs; // what the player's data directory holds after the run
    std::string directory, home;
};

std::vector<Case> dataFileCases() {
    std::vector<Case> cases;
    const std::string prefs = bestScoreRecord(12345);
    unsigned seed = 1;
    for (const std::string& name : dataFiles()) {
        cases.push_back({name + " missing", prefs,
                         [name](TempDir& dir) { std::remove(dir.file(name).c_str()); }, 7, "dummy"});
        cases.push_back({name + " empty", prefs, [name](TempDir& dir) { dir.write(name, ""); }, 7, "dummy"});
        cases.push_back({name + " cut to half", prefs,
                         [name](TempDir& dir) {
                             const std::string bytes = dir.read(name);
                             dir.write(name, bytes.substr(0, bytes.size() / 2));
                         },
                         7, "dummy"});
        // A tune of random bytes raises a message box, which the scripted player answers.
        cases.push_back(
            {name + " random", prefs,
             [name, seed](TempDir& dir) { dir.write(name, randomBytes(dir.read(name).size(), seed)); }, 7,
             "dummy"});
        ++seed;
    }
    return cases;
}

std::vector<Case> prefsCases() {
    std::vector<Case> cases;
    for (unsigned length = 0; length <= 40; ++length) {
        cases.push_back({"prefs.raw of " + std::to_string(length) + " random bytes",
                         randomBytes(length, 1000 + length), nullptr, 3, "dummy"});
    }
    cases.push_back({"no sound device", bestScoreRecord(12345), nullptr, 7, "no-such-driver"});
    cases.push_back({"ALSA without its device", bestScoreRecord(12345), nullptr, 7, "alsa", false, false,
                     "vumo-no-such-device"});
    return cases;
}

// A data file of each kind the game reads: a picture, the tune, an effect and the settings.
const char* const kOneOfEachKind[] = {"data/sprites.tga", "data/audio/willbe.ogg",
                                      layout::effects::table[layout::effects::kClick].file, "url.ini"};

// What stands in the file's place: nothing first, then what must read as nothing.
struct InPlace {
    const char* name;
    std::function<void(const std::string& path)> put;
};
const InPlace kInPlaceOfTheFile[] = {
    {"missing", [](const std::string&) {}},
    {"is a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0644); }},
    {"is a directory", [](const std::string& path) { mkdir(path.c_str(), 0755); }},
};

// A time no run could give a file it writes.
const time_t kPlantedTime = 1000000000;

// A "prefs.raw" at the copy's top that must keep its bytes and its time.
void plantRecord(TempDir& dir) {
    dir.write("prefs.raw", bestScoreRecord(0));
    const timespec planted[2] = {{kPlantedTime, 0}, {kPlantedTime, 0}};
    utimensat(AT_FDCWD, dir.file("prefs.raw").c_str(), planted, 0);
}

const std::string kDeep(240, 'd');

// The game in a folder of its own in the copy, named so long that the executable's path passes 259
// characters inside that name: cut there, it would name the copy itself. There lie only the link the
// player starts and a record of its own.
void moveDeeper(TempDir& dir) {
    const std::string deep = dir.file(kDeep);
    mkdir(deep.c_str(), 0755);
    for (const char* name : {"vumo", "data", "help", "url.ini", "prefs.raw"}) {
        std::rename(dir.file(name).c_str(), (deep + "/" + name).c_str());
    }
    symlink((deep + "/vumo").c_str(), dir.file("vumo").c_str());
    plantRecord(dir);
}

// Where the game finds no data folder: nothing can be played, so the program must say which folder it
// looked in and end at once with status 1, writing nothing anywhere.
struct NoData {
    const char* name;
    std::function<void(TempDir&)> fault;
    std::string folder; // the one named, below the copy
    const char* says;
    std::string namesLeft; // what the copy holds at its top afterwards
    bool asPlayer = false; // played by a player who owns nothing of the copy
};
const NoData kNoData[] = {
    {"an executable's path longer than 259 characters", moveDeeper, "/" + kDeep,
     "the path of its folder is too long", kDeep + "\nlog\nprefs.raw\nstderr\nvumo\n"},
    {"no data folder",
     [](TempDir& dir) {
         std::filesystem::remove_all(dir.file("data"));
         plantRecord(dir);
     },
     "", "the folder \"data\" is missing", "help\nlog\nprefs.raw\nstderr\nurl.ini\nvumo\n"},
    {"a data folder the player may not open",
     [](TempDir& dir) {
         chmod(dir.file("data").c_str(), 0);
         plantRecord(dir);
     },
     "/data", "you may not open the folder", "data\nhelp\nlog\nprefs.raw\nstderr\nurl.ini\nvumo\n", true},
};

std::vector<Case> notAFileCases() {
    std::vector<Case> cases;
    const std::string prefs = bestScoreRecord(12345);
    for (const char* file : kOneOfEachKind) {
        for (const InPlace& in : kInPlaceOfTheFile) {
            const std::string name = file;
            const auto put = in.put;
            cases.push_back({name + " " + in.name, prefs,
                             [name, put](TempDir& dir) {
                                 std::remove(dir.file(name).c_str());
                                 put(dir.file(name));
                             },
                             3, "dummy"});
        }
    }
    for (const NoData& row : kNoData)
        cases.push_back({row.name, bestScoreRecord(0), row.fault, 3, "dummy", row.asPlayer});
    return cases;
}

std::string tail(const std::string& text) {
    return text.substr(text.size() - std::min<std::size_t>(text.size(), 1500));
}

// The run as a player who may read the game directory but not write to it, and with `homeReadOnly`
// not its home either: only the files for its standard error and its harness's log are made for it
// beforehand.
std::vector<std::string> withoutWriteAccess(const TempDir& dir, const TempDir& home, bool homeReadOnly,
                                            const std::vector<std::string>& command) {
    dir.write("stderr", "");
    dir.write("log", "");
    const bool handedOver =
        handOverToPlayer({dir.file("stderr")}) &&
        (homeReadOnly ? chmod(home.path().c_str(), 0555) == 0 : handOverToPlayer({home.path()})) &&
        chmod(dir.path().c_str(), playsAsNobody() ? 0755 : 0555) == 0;
    EXPECT_TRUE(handedOver);
    return asPlayer(home.path(), command);
}

// Plays the case in a fresh copy of the runtime directory and notes how it ended.
Outcome playOnce(const Case& c) {
    Outcome outcome;
    TempDir dir;
    const pid_t copy = spawnProcess({"cp", "-r", VUMO_EXECUTABLE, VUMO_RUNTIME_DIR "/data",
                                     VUMO_RUNTIME_DIR "/help", VUMO_RUNTIME_DIR "/url.ini", dir.path()});
    if (waitForExit(copy) != 0) return outcome;
    dir.write("prefs.raw", c.prefs);
    if (c.fault) c.fault(dir);
    // The rasteriser draws on the game's own thread: a dozen games at once would otherwise start one
    // rasteriser thread per core each, hundreds in all, which a machine's process limit may refuse.
    std::vector<std::string> player = {"env",
                                       std::string("SDL_AUDIODRIVER=") + c.audio,
                                       "LP_NUM_THREADS=0",
                                       playerScript("run_with_accessibility.sh"),
                                       playerScript("play_once.sh"),
                                       dir.path(),
                                       std::to_string(c.seconds)};
    if (c.audioDevice) player.insert(player.begin() + 1, std::string("AUDIODEV=") + c.audioDevice);
    const TempDir home;
    const std::vector<std::string> command =
        c.readOnly ? withoutWriteAccess(dir, home, c.homeReadOnly, player) : inHome(home.path(), player);
    const pid_t game = spawnProcess(command, dir.file("log"));
    outcome.status = waitForExit(game, 120);
    if (c.readOnly) { // so that they can be removed
        chmod(dir.path().c_str(), 0700);
        chmod(dir.file("data").c_str(), 0700);
    }
    outcome.prefs = dir.read("prefs.raw");
    struct stat prefs {};
    if (stat(dir.file("prefs.raw").c_str(), &prefs) == 0) outcome.prefsTime = prefs.st_mtime;
    outcome.output = dir.read("stderr");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) outcome.names += name + "\n";
    outcome.playersPrefs = home.read(".local/share/vumo/prefs.raw");
    outcome.directory = dir.path();
    outcome.home = home.path();
    if (outcome.status != 0) {
        outcome.printed = "program: " + tail(dir.read("stderr")) + "\nharness: " + tail(dir.read("log"));
    }
    return outcome;
}

// LeakSanitizer's own check at exit now and then crashes ("Tracer caught signal 11"): a fault of the
// tool, which says nothing of the program, so such a run is played afresh.
bool leakCheckerCrashed(const Outcome& outcome) {
    return outcome.printed.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
}

Outcome play(const Case& c) {
    Outcome outcome = playOnce(c);
    for (int again = 0; again < 2 && leakCheckerCrashed(outcome); ++again) outcome = playOnce(c);
    return outcome;
}

// The cores this process may run on, which a pinned run (taskset) makes fewer than the machine's.
unsigned usableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return std::thread::hardware_concurrency();
    return static_cast<unsigned>(CPU_COUNT(&cores));
}

// Three runs at a time for each core, as most of a run is waiting on frames and the dialog.
std::vector<Outcome> playAll(const std::vector<Case>& cases) {
    std::vector<Outcome> outcomes(cases.size());
    const unsigned workers = std::clamp(3 * usableCores(), 4u, 16u);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            for (std::size_t at; (at = next++) < cases.size();) outcomes[at] = play(cases[at]);
        });
    }
    for (std::thread& thread : threads) thread.join();
    return outcomes;
}

// Everything kept but the best score, which may only have been beaten by the run's own whole score.
void expectKept(const Case& c, const Outcome& outcome) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcome.status, 0) << "124: did not end in time, 125: no game window\n" << outcome.printed;
    ASSERT_EQ(outcome.prefs.size(), 16u);
    const std::string before = loadedRecord(c.prefs);
    EXPECT_EQ(outcome.prefs.substr(8), before.substr(8)) << "switches and reserved bytes";
    if (outcome.prefs.compare(0, 8, before, 0, 8) != 0) {
        const double best = bestOf(outcome.prefs);
        EXPECT_GT(best, bestOf(before));
        EXPECT_GE(best, 0);
        EXPECT_EQ(best, static_cast<double>(static_cast<long long>(best)));
    }
}

TEST(Faults, EveryDataFileMissingEmptyCutOrRandom) {
    const std::vector<Case> cases = dataFileCases();
    const std::vector<Outcome> outcomes = playAll(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) expectKept(cases[i], outcomes[i]);
}

TEST(Faults, PreferencesOfEveryLengthAndNoSoundDevice) {
    const std::vector<Case> cases = prefsCases();
    const std::vector<Outcome> outcomes = playAll(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        expectKept(cases[i], outcomes[i]);
        // Without a device the game says so once, in its own words, over the whole game's sounds.
        const std::string& printed = outcomes[i].output;
        std::size_t told = 0;
        for (std::size_t at = printed.find("no sound device"); at != std::string::npos;
             at = printed.find("no sound device", at + 1)) {
            ++told;
        }
        EXPECT_EQ(told, std::strcmp(cases[i].audio, "dummy") == 0 ? 0u : 1u)
            << cases[i].name << ": " << printed;
        EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << cases[i].name << ": " << printed;
    }
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A FIFO or a directory in a data file's place reads as no file at all: the run ends as the run
// without the file does, printing the same. A path that does not fit names no other file, and with no
// data folder reachable the player is told where it was looked for, instead of a blank window.
TEST(Faults, NotARegularFileReadsAsMissingAndATooLongPathNamesNoOtherFile) {
    const std::vector<Case> cases = notAFileCases();
    const std::vector<Outcome> outcomes = playAll(cases);
    const std::size_t kinds = std::size(kInPlaceOfTheFile);
    const std::size_t files = cases.size() - std::size(kNoData);
    for (std::size_t i = 0; i < files; ++i) {
        expectKept(cases[i], outcomes[i]);
        const Outcome& missing = outcomes[i - i % kinds];
        EXPECT_EQ(outcomes[i].output, missing.output)
            << cases[i].name << ": printed as the missing file does";
    }
    for (std::size_t i = files; i < cases.size(); ++i) {
        const NoData& row = kNoData[i - files];
        const Outcome& outcome = outcomes[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outcome.status, 1) << outcome.printed;
        EXPECT_EQ(occurrences(outcome.output, row.says), 1u) << outcome.output;
        EXPECT_EQ(occurrences(outcome.output, outcome.directory + row.folder + "\n"), 1u) << outcome.output;
        EXPECT_EQ(outcome.prefs, bestScoreRecord(0)) << "the folder above the game's";
        EXPECT_EQ(outcome.prefsTime, kPlantedTime) << "the folder above the game's";
        EXPECT_EQ(outcome.names, row.namesLeft) << "nothing new beside it";
        EXPECT_EQ(outcome.playersPrefs, "") << "nothing played, nothing kept";
    }
}

// The game saves at Quit, which the same run in a writable directory shows: it leaves 16 bytes of a
// longer file, and nothing in the player's data directory. Read-only, the file stays as it was, the
// record goes to the player's data directory, and the program still ends well. With the home read-only
// too, nothing is kept, and the player is told so once, at quit, with both places tried: in a message
// box, which the scripted player answers, and on standard error, which keeps the box's text. A game
// directory anyone may write is no place of the player's: its file is neither read nor written, and
// the game starts from the defaults and keeps its record in the player's data directory.
TEST(Faults, AReadOnlyGameDirectoryKeepsItsFileAndTheRecordGoesToThePlayersDataDirectory) {
    const std::string prefs = bestScoreRecord(0) + "8 more b";
    const auto shared = [](TempDir& dir) { ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0); };
    std::vector<Case> cases = {{"read-only", prefs, nullptr, 3, "dummy"},
                               {"writable", prefs, nullptr, 3, "dummy"},
                               {"read-only, home too", prefs, nullptr, 3, "dummy"},
                               {"anyone may write", prefs, shared, 3, "dummy"}};
    cases[0].readOnly = cases[2].readOnly = cases[2].homeReadOnly = true;
    const std::vector<Outcome> outcomes = playAll(cases);
    EXPECT_EQ(outcomes[0].prefs, prefs);
    Outcome inPlayersDirectory = outcomes[0];
    inPlayersDirectory.prefs = outcomes[0].playersPrefs;
    expectKept(cases[0], inPlayersDirectory);
    EXPECT_EQ(occurrences(outcomes[0].output, "could not be kept"), 0u);
    expectKept(cases[1], outcomes[1]);
    EXPECT_EQ(outcomes[1].playersPrefs, "");

    const Outcome& nowhere = outcomes[2];
    EXPECT_EQ(nowhere.status, 0) << nowhere.printed;
    EXPECT_EQ(nowhere.prefs, prefs);
    EXPECT_EQ(nowhere.playersPrefs, "");
    EXPECT_EQ(occurrences(nowhere.output, "Your best score could not be kept"), 1u) << nowhere.output;
    EXPECT_EQ(occurrences(nowhere.output, nowhere.directory + "/prefs.raw"), 1u) << nowhere.output;
    EXPECT_EQ(occurrences(nowhere.output, nowhere.home + "/.local/share/vumo/prefs.raw"), 1u)
        << nowhere.output;

    EXPECT_EQ(outcomes[3].prefs, prefs);
    Outcome fromTheDefaults = outcomes[3];
    fromTheDefaults.prefs = outcomes[3].playersPrefs;
    Case started = cases[3];
    started.prefs = "";
    expectKept(started, fromTheDefaults);
    EXPECT_EQ(occurrences(outcomes[3].output, "could not be kept"), 0u);
}

} // namespace
