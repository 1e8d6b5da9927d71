#include "srcs/KMiscTools.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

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
