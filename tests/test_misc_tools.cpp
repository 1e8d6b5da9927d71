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

// The clock's readings from a process whose monotonic clock stands `beforeWrap` ms short of 2^32 ms:
// a child in a time namespace of its own, the host's real clock moved on, reading until it has gone
// `afterWrap` ms past the wrap. Empty, with `offered` false, where the host gives no time namespace.
std::vector<uint32_t> readingsAcrossTheWrap(int64_t beforeWrap, int64_t afterWrap, bool* offered) {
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
            std::vector<uint32_t> readings{KMiscTools::getMilliseconds()};
            while (readings.size() < 100000 &&
                   !(readings.back() >= afterWrap && readings.back() < afterWrap + 100000)) {
                const uint32_t reading = KMiscTools::getMilliseconds();
                if (reading != readings.back()) readings.push_back(reading);
            }
            const ssize_t bytes = static_cast<ssize_t>(readings.size() * sizeof readings[0]);
            _exit(write(channel[1], readings.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1);
        }
        int status = 0;
        waitpid(reader, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    close(channel[1]);
    std::vector<uint32_t> readings;
    uint32_t reading = 0;
    while (read(channel[0], &reading, sizeof reading) == sizeof reading) readings.push_back(reading);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    *offered = !(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    return readings;
}

TEST(Clock, GetMillisecondsWrapsAt32BitsOnTheHostsClock) {
    // The host's monotonic clock in milliseconds, its low 32 bits, as it stands now.
    const auto hostMilliseconds = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000);
    };
    KMiscTools::initMillisecond();
    const uint32_t before = hostMilliseconds();
    const uint32_t now = KMiscTools::getMilliseconds();
    const uint32_t after = hostMilliseconds();
    EXPECT_LE(static_cast<uint32_t>(now - before), static_cast<uint32_t>(after - before));

    bool offered = false;
    const std::vector<uint32_t> readings = readingsAcrossTheWrap(300, 100, &offered);
    if (!offered) GTEST_SKIP() << "the host gives this process no time namespace";
    ASSERT_GE(readings.size(), 2u);
    EXPECT_GE(readings.front(), UINT32_MAX - 300) << "the host's clock in milliseconds, its low 32 bits";
    bool wrapped = false;
    for (std::size_t i = 1; i < readings.size(); ++i) {
        SCOPED_TRACE(readings[i]);
        // Unsigned differences stay small across the wrap: a reading never jumps.
        ASSERT_LT(static_cast<uint32_t>(readings[i] - readings[i - 1]), 50u) << "after " << readings[i - 1];
        wrapped = wrapped || readings[i] < readings[i - 1];
    }
    EXPECT_TRUE(wrapped);
    EXPECT_GE(readings.back(), 100u);
    EXPECT_LT(readings.back(), 1000u);
}

TEST(Clock, CountsRealMilliseconds) {
    KMiscTools::initMillisecond();
    const uint32_t start = KMiscTools::getMilliseconds();
    usleep(30000);
    const uint32_t elapsed = KMiscTools::getTheTicks() - start;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 2000u);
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
