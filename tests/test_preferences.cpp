#include "game/game.h"
#include "srcs/KMiscTools.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string image(double hiscore, unsigned char music, unsigned char sfx, const std::string& reserved) {
    std::string bytes(reinterpret_cast<const char*>(&hiscore), sizeof hiscore);
    bytes += static_cast<char>(music);
    bytes += static_cast<char>(sfx);
    return bytes + reserved;
}

// Points the game's data directory at a fresh directory of its own.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                      dir.path().c_str());
        gScore = 0;
    }
    void TearDown() override { KMiscTools::initMiscTools(); }

    TempDir dir;
};

TEST_F(Preferences, FirstRunWithoutAFileUsesTheDefaultsAndWrites16Bytes) {
    LoadHiscore();
    EXPECT_EQ(gPrefs.hiscore, 50.0);
    EXPECT_EQ(gPrefs.music, 1);
    EXPECT_EQ(gPrefs.sfx, 1);
    SaveHiscore();
    EXPECT_EQ(dir.read("prefs.raw"), image(50.0, 1, 1, std::string(6, '\0')));
    EXPECT_NE(access(dir.file("prefs.raw.tmp").c_str(), F_OK), 0);
}

TEST_F(Preferences, ShortFilesReplaceOnlyTheBytesTheyHold) {
    struct Case {
        const char* name;
        std::string file;
        double hiscore;
        unsigned char music, sfx;
    };
    const Case cases[] = {
        {"empty file", "", 50.0, 1, 1},
        {"8 bytes: best score only", image(123.0, 0, 0, "").substr(0, 8), 123.0, 1, 1},
        {"9 bytes: best score and music", image(7.0, 0, 0, "").substr(0, 9), 7.0, 0, 1},
        {"16 bytes", image(900.0, 0, 2, "abcdef"), 900.0, 0, 2},
        {"longer than the record", image(5.0, 1, 0, "abcdef") + "tail", 5.0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("prefs.raw", c.file);
        LoadHiscore();
        EXPECT_EQ(gPrefs.hiscore, c.hiscore);
        EXPECT_EQ(gPrefs.music, c.music);
        EXPECT_EQ(gPrefs.sfx, c.sfx);
    }
}

TEST_F(Preferences, TheBestScoreRisesOnlyWhenBeaten) {
    struct Case {
        const char* name;
        double stored, score, saved;
    };
    const Case cases[] = {
        {"lower score keeps the best", 300.0, 299.0, 300.0},
        {"equal score keeps the stored value", 300.0, 300.0, 300.0},
        {"higher score replaces it", 300.0, 301.0, 301.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("prefs.raw", image(c.stored, 1, 0, "RESRVD"));
        LoadHiscore();
        gScore = c.score;
        SaveHiscore();
        EXPECT_EQ(dir.read("prefs.raw"), image(c.saved, 1, 0, "RESRVD"));
    }
}

TEST_F(Preferences, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old = image(777.0, 1, 1, std::string(6, '\0'));
    dir.write("prefs.raw", old);
    LoadHiscore();
    gScore = 5000;

    // The temporary file cannot be created: its name is taken by a directory.
    ASSERT_EQ(mkdir(dir.file("prefs.raw.tmp").c_str(), 0755), 0);
    SaveHiscore();
    EXPECT_EQ(dir.read("prefs.raw"), old);
    ASSERT_EQ(rmdir(dir.file("prefs.raw.tmp").c_str()), 0);

    // The disk fills up while the record is written.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    SaveHiscore();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(dir.read("prefs.raw"), old);
    EXPECT_NE(access(dir.file("prefs.raw.tmp").c_str(), F_OK), 0);

    if (geteuid() != 0) { // permissions bind everyone but root
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        SaveHiscore();
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(dir.read("prefs.raw"), old);
    }
}

TEST_F(Preferences, FilesOfAnyLengthAndContentLoadAndSaveAs16Bytes) {
    std::mt19937 random(1234);
    for (std::size_t length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        std::string bytes(length, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        dir.write("prefs.raw", bytes);
        LoadHiscore();
        SaveHiscore();
        const std::string saved = dir.read("prefs.raw");
        ASSERT_EQ(saved.size(), 16u);
        // The switches and reserved bytes come back as read, or as the defaults where the file was short.
        std::string expected = image(50.0, 1, 1, std::string(6, '\0'));
        expected.replace(0, std::min<std::size_t>(length, 16), bytes.substr(0, 16));
        EXPECT_EQ(saved.substr(8), expected.substr(8));
    }
}

TEST_F(Preferences, AKillDuringTheSaveLeavesTheOldOrTheNewRecord) {
    const std::string old = image(100.0, 1, 1, "OLDOLD");
    const std::string fresh = image(250.0, 1, 1, "OLDOLD");
    std::mt19937 random(99);
    int sawOld = 0, sawNew = 0;
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        dir.write("prefs.raw", old);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LoadHiscore();
            gScore = 250;
            SaveHiscore();
            _exit(0);
        }
        usleep(random() % 1500);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string now = dir.read("prefs.raw");
        ASSERT_TRUE(now == old || now == fresh) << now.size() << " bytes";
        (now == old ? sawOld : sawNew)++;
    }
    // Both outcomes happened, so the kills did land before, during and after the save.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

} // namespace
