// SPDX-License-Identifier: MIT
#include "srcs/KMiscTools.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string executableDirectory() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string full(path, length > 0 ? static_cast<std::size_t>(length) : 0);
    return full.substr(0, full.rfind('/'));
}

class MakeFilePath : public ::testing::Test {
protected:
    void SetUp() override { KMiscTools::initMiscTools(); }
};

TEST_F(MakeFilePath, JoinsTheNameToTheExecutablesDirectory) {
    const std::string dir = executableDirectory();
    ASSERT_STREQ(KMiscTools::currentFilePath, dir.c_str());

    struct Case {
        const char* name;
        const char* file;
        std::string expected;
    };
    const Case cases[] = {
        {"relative name", "data/fond.tga", dir + "/data/fond.tga"},
        {"backslashes become slashes", "data\\audio\\click.wav", dir + "/data/audio/click.wav"},
        {"one leading slash dropped", "/data/x.tga", dir + "/data/x.tga"},
        {"one leading backslash dropped", "\\data\\x.tga", dir + "/data/x.tga"},
        {"one leading colon dropped", ":x", dir + "/x"},
        {"only one of two separators dropped", "\\\\x", dir + "//x"},
        {"absolute name appended like any other", "C:\\x", dir + "/C:/x"},
        {"empty name", "", dir + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(KMiscTools::makeFilePath(c.file)), c.expected);
    }
}

TEST_F(MakeFilePath, IsBesideTheExecutableWhateverTheWorkingDirectory) {
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(std::string(KMiscTools::makeFilePath("prefs.raw")), executableDirectory() + "/prefs.raw");
}

// A cut path would name another file, so a path that does not fit is none at all.
TEST_F(MakeFilePath, APathLongerThan259CharactersIsEmptyNeverCut) {
    const std::string dir = executableDirectory();
    ASSERT_LT(dir.size() + 1, 259u);
    const std::string fits(259 - dir.size() - 1, 'n');
    EXPECT_EQ(std::string(KMiscTools::makeFilePath(fits.c_str())), dir + "/" + fits);
    EXPECT_STREQ(KMiscTools::makeFilePath((fits + "n").c_str()), "");
    EXPECT_STREQ(KMiscTools::makeFilePath(std::string(400, 'n').c_str()), "");
}

TEST_F(MakeFilePath, SharesOneBufferOverwrittenByTheNextCall) {
    const char* first = KMiscTools::makeFilePath("first");
    const char* second = KMiscTools::makeFilePath("second");
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(first), executableDirectory() + "/second");
}

// What reaches the desktop's opener, a recording xdg-open on PATH. Only web addresses and documents named
// from the root go out: the opener would take a leading dash for an option of its own, other schemes start
// whatever program the desktop holds for them, and a relative path names a file in whatever folder the game
// was started from.
TEST(Launch, OnlyWebAddressesAndDocumentsFromTheRootReachTheOpener) {
    TempDir opener;
    opener.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opener.file("opened") + "'\n");
    chmod(opener.file("xdg-open").c_str(), 0755);
    const std::string savedPath = getenv("PATH");
    setenv("PATH", (opener.path() + ":" + savedPath).c_str(), 1);
    // The opener runs on after the launch returns; as the subreaper of its descendants this process
    // gets it as a child, to wait for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

    // The help page's path in a game folder that leaves it no room.
    KMiscTools::initMiscTools();
    std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "/%s",
                  std::string(250, 'g').c_str());
    const std::string helpInALongFolder = KMiscTools::makeFilePath("help\\help.html");
    KMiscTools::initMiscTools();

    struct Case {
        const char* name;
        bool document; // launchFile, else launchURL
        std::string text;
        bool opened;
    };
    const Case cases[] = {
        {"https", false, "https://games.example/more", true},
        {"http, the scheme in capitals", false, "HTTP://games.example/", true},
        {"a scheme that only begins with http", false, "httpx://games.example/", false},
        {"http without its slashes", false, "http:games.example", false},
        {"an option of the opener", false, "--help", false},
        {"a document from the root", true, "/usr/share/games/vumo/help/help.html", true},
        {"a relative document", true, "help/help.html", false},
        {"the help page when the game's folder is too long for its path", true, helpInALongFolder, false},
        {"a document that is an option of the opener", true, "-x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(opener.file("opened").c_str());
        if (c.document) {
            KMiscTools::launchFile(c.text.c_str(), false);
        } else {
            KMiscTools::launchURL(c.text.c_str(), true);
        }
        while (waitpid(-1, nullptr, 0) > 0) {
        }
        EXPECT_EQ(opener.read("opened"), c.opened ? c.text + "\n" : "");
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    setenv("PATH", savedPath.c_str(), 1);
}

// What a program prints on its standard output.
std::string printedBy(const std::string& program) {
    std::string out;
    FILE* pipe = popen(("'" + program + "'").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

// The data directory of a program laid out as it is installed or copied: beside it first, else the
// installed game's <prefix>/share/games/vumo, from the program's real place. prefs.raw is saved beside
// a program with its data beside it, else only in the player's data directory.
TEST(DataDirectory, BesideTheProgramElseInstalledUnderItsPrefix) {
    struct Case {
        const char* name;
        std::string prefix;     // below the case's directory; the program is in <prefix>/games
        bool dataBeside;        // <prefix>/games/data
        bool installedData;     // <prefix>/share/games/vumo/data
        const char* linkedFrom; // run through a link in the case's directory, or straight
        const char* expected;   // the directory of url.ini, below <prefix>
    };
    // With the case's directory under /tmp/vumo-test-XXXXXX, "/games" at 249 characters: the
    // installed directory would pass 259, while url.ini and prefs.raw beside the program still fit.
    const std::string longPrefix = "/" + std::string(249 - 21 - 7, 'p');
    const Case cases[] = {
        {"installed", "/usr", false, true, nullptr, "/share/games/vumo"},
        {"data beside wins", "/usr", true, true, nullptr, "/games"},
        {"no data anywhere: beside", "/usr", false, false, nullptr, "/games"},
        {"installed, run through a link", "/opt", false, true, "/vumo", "/share/games/vumo"},
        {"installed directory too long to name", longPrefix, false, true, nullptr, "/games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string prefix = dir.path() + c.prefix;
        std::string layout =
            "mkdir -p '" + prefix + "/games' && cp '" PRINT_PATHS "' '" + prefix + "/games/vumo'";
        if (c.dataBeside) layout += " && mkdir '" + prefix + "/games/data'";
        if (c.installedData) layout += " && mkdir -p '" + prefix + "/share/games/vumo/data'";
        ASSERT_EQ(std::system(layout.c_str()), 0);
        std::string program = prefix + "/games/vumo";
        if (c.linkedFrom) {
            ASSERT_EQ(symlink(program.c_str(), dir.file(c.linkedFrom + 1).c_str()), 0);
            program = dir.path() + c.linkedFrom;
        }
        setenv("XDG_DATA_HOME", dir.file("data-home").c_str(), 1);
        const bool installed = std::string(c.expected) != "/games";
        EXPECT_EQ(printedBy(program), prefix + c.expected + "/url.ini\n" +
                                          (installed ? "" : prefix + "/games/prefs.raw\n") +
                                          dir.file("data-home/vumo/prefs.raw\n"));
    }
    unsetenv("XDG_DATA_HOME");
}

TEST(Clock, DifferencesSurviveTheWrapAt32Bits) {
    const int64_t perSecond = 1000000;
    const int64_t wrap = int64_t{1} << 32; // milliseconds
    struct Case {
        const char* name;
        int64_t beforeMs;
        int64_t afterMs;
    };
    const Case cases[] = {
        {"no wrap", 1000, 1016},
        {"just before and after the wrap", wrap - 5, wrap + 11},
        {"second wrap", 2 * wrap - 1, 2 * wrap + 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t before = KMiscTools::countToMilliseconds(c.beforeMs * 1000, perSecond);
        const uint32_t after = KMiscTools::countToMilliseconds(c.afterMs * 1000, perSecond);
        EXPECT_EQ(static_cast<uint32_t>(after - before), static_cast<uint32_t>(c.afterMs - c.beforeMs));
    }
}

// The host's monotonic clock in milliseconds, its low 32 bits, as it stands now.
uint32_t hostMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000);
}

// A reading of the clock between two of the host's: in unsigned arithmetic, which carries across the
// wrap, it lies between them however long the process was kept from running.
struct Bracketed {
    uint32_t before, reading, after;
    bool holds() const {
        return static_cast<uint32_t>(reading - before) <= static_cast<uint32_t>(after - before);
    }
};

Bracketed bracketedReading() {
    Bracketed r{};
    r.before = hostMilliseconds();
    r.reading = KMiscTools::getMilliseconds();
    r.after = hostMilliseconds();
    return r;
}

// The clock's readings from a process whose monotonic clock stands `beforeWrap` ms short of 2^32 ms:
// a child in a time namespace of its own, the host's real clock moved on, reading until it has gone
// `afterWrap` ms past the wrap, or until the host's clock is ten seconds past it, so that a clock that
// stopped ends the run too. It rests a moment between readings, the CPU left to others. Empty, with `offered`
// false, where the host gives no time namespace.
std::vector<Bracketed> readingsAcrossTheWrap(int64_t beforeWrap, uint32_t afterWrap, bool* offered) {
    *offered = true;
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Without the right to make one here, a user namespace of its own grants it.
        if (unshare(CLONE_NEWTIME) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWTIME) != 0) _exit(2);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t target = ((int64_t{1} << 32) - beforeWrap) * 1000000; // nanoseconds
        const int64_t offset = target - (int64_t{now.tv_sec} * 1000000000 + now.tv_nsec);
        FILE* offsets = std::fopen("/proc/self/timens_offsets", "w");
        if (!offsets) _exit(2);
        const bool set =
            std::fprintf(offsets, "monotonic %lld %lld\n",
                         static_cast<long long>(offset / 1000000000 - (offset % 1000000000 < 0)),
                         static_cast<long long>((offset % 1000000000 + 1000000000) % 1000000000)) > 0;
        if (std::fclose(offsets) != 0 || !set) _exit(2);
        // The namespace holds the children made from now on.
        const pid_t reader = fork();
        if (reader == 0) {
            KMiscTools::initMillisecond();
            const auto pastTheWrap = [](uint32_t ms, uint32_t by) { return ms >= by && ms < (1u << 31); };
            std::vector<Bracketed> readings{bracketedReading()};
            while (readings.size() < 100000 && !pastTheWrap(readings.back().reading, afterWrap) &&
                   !pastTheWrap(readings.back().before, 10000)) {
                usleep(200);
                const Bracketed r = bracketedReading();
                if (r.reading != readings.back().reading || pastTheWrap(r.before, 10000))
                    readings.push_back(r);
            }
            const ssize_t bytes = static_cast<ssize_t>(readings.size() * sizeof readings[0]);
            _exit(write(channel[1], readings.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1);
        }
        int status = 0;
        waitpid(reader, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    close(channel[1]);
    std::vector<Bracketed> readings;
    Bracketed reading{};
    while (read(channel[0], &reading, sizeof reading) == sizeof reading) readings.push_back(reading);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    *offered = !(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    return readings;
}

TEST(Clock, GetMillisecondsWrapsAt32BitsOnTheHostsClock) {
    KMiscTools::initMillisecond();
    const Bracketed here = bracketedReading();
    EXPECT_TRUE(here.holds()) << here.reading << " read between " << here.before << " and " << here.after;

    // A reader kept from running for the whole lead-in starts past the wrap and sees none: it tries again
    // with a longer one.
    const auto beforeTheWrap = [](const Bracketed& r) { return r.reading >= (1u << 31); };
    bool offered = false;
    std::vector<Bracketed> readings;
    for (int64_t leadIn = 300; leadIn <= 20000 && (readings.empty() || !beforeTheWrap(readings.front()));
         leadIn *= 4) {
        readings = readingsAcrossTheWrap(leadIn, 100, &offered);
        if (!offered) GTEST_SKIP() << "the host gives this process no time namespace";
    }
    ASSERT_GE(readings.size(), 2u);
    EXPECT_TRUE(beforeTheWrap(readings.front())) << readings.front().reading;
    EXPECT_FALSE(beforeTheWrap(readings.back())) << readings.back().reading;
    for (const Bracketed& r : readings)
        ASSERT_TRUE(r.holds()) << r.reading << " read between " << r.before << " and " << r.after;
}

TEST(Clock, CountsRealMilliseconds) {
    KMiscTools::initMillisecond();
    const Bracketed start = bracketedReading();
    usleep(30000);
    const uint32_t hostBefore = hostMilliseconds();
    const uint32_t elapsed = KMiscTools::getTheTicks() - start.reading;
    const uint32_t hostAfter = hostMilliseconds();
    EXPECT_GE(elapsed, 30u);
    EXPECT_GE(elapsed, hostBefore - start.after);
    EXPECT_LE(elapsed, hostAfter - start.before);
}

TEST(Log, OpenAndCloseModeCreatesNoFile) {
    char dir[] = "/tmp/vumo-log-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    {
        KLog log(kLogOpenAndCloseFiles);
        EXPECT_FALSE(log._logInfo);
        EXPECT_TRUE(log._logError && log._logFatal && log._logDebug);
    }
    for (const char* name : {"infos.log", "errors.log", "fatals.log", "debug.log"}) {
        EXPECT_NE(access(name, F_OK), 0) << name;
    }
    { KLog log(kLogKeepFilesOpen); }
    for (const char* name : {"infos.log", "errors.log", "fatals.log", "debug.log"}) {
        EXPECT_EQ(access(name, F_OK), 0) << name;
        unlink(name);
    }
    ASSERT_EQ(chdir("/"), 0);
    rmdir(dir);
}

} // namespace
