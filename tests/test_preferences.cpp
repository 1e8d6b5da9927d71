#include "game/game.h"
#include "platform/system.h"
#include "srcs/KMiscTools.h"

#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string image(double hiscore, unsigned char music, unsigned char sfx, const std::string& reserved) {
    std::string bytes(reinterpret_cast<const char*>(&hiscore), sizeof hiscore);
    bytes += static_cast<char>(music);
    bytes += static_cast<char>(sfx);
    return bytes + reserved;
}

std::vector<std::string> namesIn(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* entries = opendir(path.c_str())) {
        while (const dirent* entry = readdir(entries)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(entries);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The names a directory holds, sorted, one space apart: a file left behind shows.
std::string listing(const std::string& path) {
    std::string joined;
    for (const std::string& name : namesIn(path)) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

// The message boxes the game shows, caption and text, instead of showing them.
std::vector<std::string>& messages() {
    static std::vector<std::string> shown;
    return shown;
}
void recordMessage(const char* title, const char* text) {
    messages().push_back(std::string(title) + ": " + text);
}

// Points the game's data directory and the player's data directory at fresh directories of their own.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                      dir.path().c_str());
        setenv("XDG_DATA_HOME", userData.path().c_str(), 1);
        platform::setMessageBoxHandler(recordMessage);
        messages().clear();
        gScore = 0;
    }
    void TearDown() override {
        platform::setMessageBoxHandler(nullptr);
        unsetenv("XDG_DATA_HOME");
        KMiscTools::initMiscTools();
    }

    TempDir dir, userData;
};

TEST_F(Preferences, FirstRunWithoutAFileUsesTheDefaultsAndWrites16Bytes) {
    LoadHiscore();
    EXPECT_EQ(gPrefs.hiscore, 50.0);
    EXPECT_EQ(gPrefs.music, 1);
    EXPECT_EQ(gPrefs.sfx, 1);
    SaveHiscore();
    EXPECT_EQ(dir.read("prefs.raw"), image(50.0, 1, 1, std::string(6, '\0')));
    EXPECT_EQ(listing(dir.path()), "prefs.raw");
}

// Where the record is read from and saved at: a file in the player's data directory wins; without
// one, beside the program while that takes the save, else in the player's data directory, made private
// to the player. Where nothing takes it, the player is told once, with every place tried.
TEST_F(Preferences, ThePlayersFileWinsElseBesideTheProgramElseThePlayersDataDirectory) {
    struct Case {
        const char* name;
        bool gameDirectory;   // false: the game's directory is gone, so nothing is saved there
        const char* dataHome; // XDG_DATA_HOME: the case's own, unset, relative or one never made
        bool playersFile;     // a record of 700 in the player's data directory beforehand
        double loaded;        // the best score the game starts with
        const char* savedIn;  // "game", "player" (the player's data directory) or "" (nowhere)
    };
    const char* const own = "own";
    const Case cases[] = {
        {"beside the program while it takes the save", true, own, false, 100.0, "game"},
        {"the player's data directory, made, when the game's takes no save", false, own, false, 50.0,
         "player"},
        {"a file in the player's data directory wins at start and takes the save", true, own, true, 700.0,
         "player"},
        {"without XDG_DATA_HOME, ~/.local/share", false, nullptr, false, 50.0, "player"},
        {"a relative XDG_DATA_HOME is no place", false, "relative/data", false, 50.0, "player"},
        {"nowhere: the player is told once where it was tried", false, "/dev/null/data", false, 50.0, ""},
    };
    const std::string gameRecord = image(100.0, 1, 0, "RESRVD");
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir game, data, home;
        game.write("prefs.raw", gameRecord);
        const std::string gameDirectory = c.gameDirectory ? game.path() : game.file("gone");
        std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                      gameDirectory.c_str());
        setenv("HOME", home.path().c_str(), 1);
        std::string players = home.file(".local/share/vumo");
        if (c.dataHome == own) {
            setenv("XDG_DATA_HOME", data.path().c_str(), 1);
            players = data.file("vumo");
        } else if (c.dataHome) {
            setenv("XDG_DATA_HOME", c.dataHome, 1);
            if (c.dataHome[0] == '/') players = std::string(c.dataHome) + "/vumo";
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        if (c.playersFile) {
            ASSERT_EQ(mkdir(players.c_str(), 0700), 0);
            std::ofstream(players + "/prefs.raw", std::ios::binary) << image(700.0, 0, 1, "PLAYER");
        }
        messages().clear();

        LoadHiscore();
        EXPECT_EQ(gPrefs.hiscore, c.loaded);
        gScore = 900;
        SaveHiscore();

        const std::string savedAt =
            std::string(c.savedIn) == "game" ? game.file("prefs.raw") : players + "/prefs.raw";
        if (c.savedIn[0] != '\0') {
            std::ifstream in(savedAt, std::ios::binary);
            const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_EQ(saved.size(), 16u);
            EXPECT_EQ(saved.substr(0, 8), image(900.0, 0, 0, "").substr(0, 8));
            EXPECT_TRUE(messages().empty());
        } else {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_NE(messages()[0].find(gameDirectory + "/prefs.raw"), std::string::npos) << messages()[0];
            EXPECT_NE(messages()[0].find(players + "/prefs.raw"), std::string::npos) << messages()[0];
        }
        if (std::string(c.savedIn) != "game") {
            EXPECT_EQ(game.read("prefs.raw"), gameRecord);
        }
        struct stat made {};
        if (std::string(c.savedIn) == "player") {
            ASSERT_EQ(stat(players.c_str(), &made), 0);
            EXPECT_EQ(made.st_mode & 0777, 0700u);
        } else {
            EXPECT_NE(stat(players.c_str(), &made), 0)
                << "the player's data directory is made only to save in";
        }
    }
    setenv("HOME", savedHome.c_str(), 1);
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
        // A best no score can beat, or none a game makes, is the default's, so that it rises again.
        {"a NaN best", image(std::nan(""), 0, 1, "abcdef"), 50.0, 0, 1},
        {"an infinite best", image(HUGE_VAL, 0, 1, "abcdef"), 50.0, 0, 1},
        {"a best of minus infinity", image(-HUGE_VAL, 0, 1, "abcdef"), 50.0, 0, 1},
        {"a best below 0", image(-5.0, 0, 1, "abcdef"), 50.0, 0, 1},
        {"a best of 1e300, however far, stays", image(1e300, 0, 1, "abcdef"), 1e300, 0, 1},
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
        {"a NaN best is beaten by a score over the default", std::nan(""), 60.0, 60.0},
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
        // Every byte comes back as read, or as the default where the file was short; but a best score
        // that is not a finite number at or above 0 is the default's.
        std::string expected = image(50.0, 1, 1, std::string(6, '\0'));
        expected.replace(0, std::min<std::size_t>(length, 16), bytes.substr(0, 16));
        double best = 0;
        std::memcpy(&best, expected.data(), sizeof best);
        if (!std::isfinite(best) || best < 0) expected.replace(0, 8, image(50.0, 0, 0, "").substr(0, 8));
        EXPECT_EQ(saved, expected);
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
        // The next start clears whatever the cut-short save left.
        LoadHiscore();
        ASSERT_EQ(listing(dir.path()), "prefs.raw");
    }
    // Both outcomes happened, so the kills did land before, during and after the save.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

TEST_F(Preferences, TheGameQuittingLastKeepsTheHigherBestScoreAndItsOwnSwitches) {
    struct Case {
        const char* name;
        double other, ours, saved;
    };
    const Case cases[] = {
        {"the other game's higher best score stays", 500.0, 300.0, 500.0},
        {"a higher score of ours replaces it", 500.0, 700.0, 700.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("prefs.raw", image(100.0, 1, 1, "RESRVD"));
        LoadHiscore();
        const sPreferences ours = gPrefs;
        // The other game started at the same time, played, and quit first.
        gScore = c.other;
        SaveHiscore();
        gPrefs = ours;
        gPrefs.music = 0;
        gScore = c.ours;
        SaveHiscore();
        EXPECT_EQ(dir.read("prefs.raw"), image(c.saved, 0, 1, "RESRVD"));
    }
}

// Games started together and quitting at the same instant: each save sees every earlier one, so the
// best of all their scores is what stays.
TEST_F(Preferences, GamesQuittingTogetherKeepTheBestOfAllTheirScores) {
    const int kGames = 8;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        dir.write("prefs.raw", image(100.0, 1, 1, "RESRVD"));
        int loaded[2], quit[2];
        ASSERT_EQ(pipe(loaded), 0);
        ASSERT_EQ(pipe(quit), 0);
        std::vector<pid_t> games;
        for (int i = 0; i < kGames; ++i) {
            const pid_t game = fork();
            ASSERT_GE(game, 0);
            if (game == 0) {
                close(quit[1]);
                LoadHiscore();
                char go = 0;
                // Each one says it has started, then waits for the word to quit: the end of the pipe.
                if (write(loaded[1], &go, 1) != 1 || read(quit[0], &go, 1) != 0) _exit(2);
                gScore = 1000 + i;
                SaveHiscore();
                _exit(0);
            }
            games.push_back(game);
        }
        close(loaded[1]);
        close(quit[0]);
        char started = 0;
        for (int i = 0; i < kGames; ++i) ASSERT_EQ(read(loaded[0], &started, 1), 1);
        close(loaded[0]);
        close(quit[1]);
        for (const pid_t game : games) EXPECT_EQ(waitForExit(game), 0);
        EXPECT_EQ(dir.read("prefs.raw"), image(1000.0 + kGames - 1, 1, 1, "RESRVD"));
        EXPECT_EQ(listing(dir.path()), "prefs.raw");
    }
}

// ---- Saving among strangers: links, other users' files, special files, limits ------------------

// The old best score's low bytes are not zero, as the new one's are, so that a torn write shows.
const double kOldBest = 400.1;
const std::string kOld = image(kOldBest, 0, 1, "OLDOLD");
const std::string kNew = image(900.0, 0, 1, "OLDOLD"); // kOld after a game of 900 points
const std::string kFirst = image(900.0, 1, 1, std::string(6, '\0'));
const std::string kVictim = "a file of someone else's\n";
const char kElsewhere[] = "{elsewhere}";
const uid_t kNobody = 65534;

// The player is "nobody" when the suite runs as root, otherwise the suite's own user.
enum Who { kPlayer, kRoot };

// The two directories of a case: the game's, and another one whose "victim" the game must leave alone
// unless prefs.raw leads there.
struct Scene {
    std::string game;
    std::string elsewhere;
    std::string prefs() const { return game + "/prefs.raw"; }
    std::string victim() const { return elsewhere + "/victim"; }
};

void put(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

void nothing(const Scene&) {}
void oldPrefs(const Scene& s) {
    put(s.prefs(), kOld, 0644);
}
void hardLinkedPrefs(const Scene& s) {
    put(s.prefs(), kOld, 0644);
    ASSERT_EQ(unlink(s.victim().c_str()), 0);
    ASSERT_EQ(link(s.prefs().c_str(), s.victim().c_str()), 0);
}
void readOnlyGameDirectory(const Scene& s) {
    ASSERT_EQ(chmod(s.game.c_str(), 0555), 0);
}

// What a path is, the way a player listing the directory would see it.
std::string regular(mode_t mode, uid_t owner, const std::string& bytes) {
    char head[64];
    std::snprintf(head, sizeof head, "file %04o of %u: ", static_cast<unsigned>(mode),
                  static_cast<unsigned>(owner));
    return head + bytes;
}
std::string describe(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX] = {};
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        const std::string to(target, length > 0 ? static_cast<std::size_t>(length) : 0);
        return "link to " + to + ", " + describe(to);
    }
    if (S_ISFIFO(st.st_mode)) return "FIFO";
    if (S_ISDIR(st.st_mode)) return "directory";
    if (!S_ISREG(st.st_mode)) return "device";
    std::ifstream in(path, std::ios::binary);
    return regular(st.st_mode & 07777, st.st_uid,
                   std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Everything in the two directories goes to `owner`; links themselves, not what they lead to.
void handOver(const Scene& scene, uid_t owner) {
    for (const std::string& directory : {scene.game, scene.elsewhere}) {
        ASSERT_EQ(lchown(directory.c_str(), owner, owner), 0);
        for (const std::string& name : namesIn(directory)) {
            ASSERT_EQ(lchown((directory + "/" + name).c_str(), owner, owner), 0) << name;
        }
    }
}

struct SaveCase {
    const char* name;
    void (*plant)(const Scene&); // made in the two directories before the game starts
    Who prefsOwner;
    Who plays;
    rlim_t fileSizeLimit; // 0: none
    double loaded;        // the best score the game starts with
    std::string prefs;    // prefs.raw after the game; kElsewhere stands for the other directory
    std::string victim;   // the other directory's file after the game
    std::string left;     // every name in the two directories after the game
    std::string kept;     // the player's data directory's prefs.raw after the game
};

// One game in a child process: it starts, scores 900 and quits. The best score it started with comes
// back through a pipe; NaN when it never got that far (a read that hangs is killed).
double playAndQuit(const SaveCase& c, int* status) {
    int report[2];
    if (pipe(report) != 0) return NAN;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        umask(022);
        const bool asNobody = c.plays == kPlayer && geteuid() == 0;
        if (asNobody && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                         setresuid(kNobody, kNobody, kNobody) != 0)) {
            _exit(2);
        }
        const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
        if (c.fileSizeLimit > 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        LoadHiscore();
        if (write(report[1], &gPrefs.hiscore, sizeof gPrefs.hiscore) != sizeof gPrefs.hiscore) _exit(4);
        gScore = 900;
        SaveHiscore();
        _exit(0);
    }
    close(report[1]);
    *status = waitForExit(child, 10);
    double loaded = NAN;
    if (read(report[0], &loaded, sizeof loaded) != sizeof loaded) loaded = NAN;
    close(report[0]);
    return loaded;
}

// Each case is judged on prefs.raw (bytes, mode, owner, type), on the other directory's file, and on
// every name left behind, so that a temporary file that outlives the game shows.
TEST(Saving, LinksOtherUsersFilesSpecialFilesAndLimitsNeverClobberOrLeaveTemporaries) {
    const bool root = geteuid() == 0;
    const uid_t player = root ? kNobody : geteuid();
    // A save nothing takes is told in a box, which must not wait for a click here.
    platform::setMessageBoxHandler(recordMessage);
    const std::string untouched = regular(0644, player, kVictim);
    const std::string linkTo = std::string("link to ") + kElsewhere;
    // A save that the game's directory does not take goes to the player's data directory.
    const auto kept = [&](const std::string& record) { return regular(0644, player, record); };
    const SaveCase cases[] = {
        {"no prefs.raw: a new one of 16 bytes, its mode from the umask", nothing, kPlayer, kPlayer, 0, 50.0,
         regular(0644, player, kFirst), untouched, "prefs.raw | victim", "missing"},
        {"a planted prefs.raw.tmp link is never followed",
         [](const Scene& s) {
             oldPrefs(s);
             ASSERT_EQ(symlink(s.victim().c_str(), (s.game + "/prefs.raw.tmp").c_str()), 0);
         },
         kPlayer, kPlayer, 0, kOldBest, regular(0644, player, kNew), untouched,
         "prefs.raw prefs.raw.tmp | victim", "missing"},
        {"stale temporary files of ours go at start, a link among them unfollowed; other names stay",
         [](const Scene& s) {
             oldPrefs(s);
             put(s.game + "/prefs.raw.Ab12Cd.tmp", "half a rec", 0600);
             put(s.game + "/prefs.raw.backup", kOld, 0644);
             ASSERT_EQ(symlink(s.victim().c_str(), (s.game + "/prefs.raw.Zz99Yy.tmp").c_str()), 0);
         },
         kPlayer, kPlayer, 0, kOldBest, regular(0644, player, kNew), untouched,
         "prefs.raw prefs.raw.backup | victim", "missing"},
        {"prefs.raw a link: its target is saved, in its mode, and the link stays",
         [](const Scene& s) {
             put(s.victim(), kOld, 0640);
             ASSERT_EQ(symlink(s.victim().c_str(), s.prefs().c_str()), 0);
         },
         kPlayer, kPlayer, 0, kOldBest, linkTo + "/victim, " + regular(0640, player, kNew),
         regular(0640, player, kNew), "prefs.raw | victim", "missing"},
        {"prefs.raw a link to a device: never read, never replaced",
         [](const Scene& s) { ASSERT_EQ(symlink("/dev/zero", s.prefs().c_str()), 0); }, kPlayer, kPlayer, 0,
         50.0, "link to /dev/zero, device", untouched, "prefs.raw | victim", kept(kFirst)},
        {"prefs.raw a link to nothing: nothing is made where it points",
         [](const Scene& s) { ASSERT_EQ(symlink((s.elsewhere + "/nothing").c_str(), s.prefs().c_str()), 0); },
         kPlayer, kPlayer, 0, 50.0, linkTo + "/nothing, missing", untouched, "prefs.raw | victim",
         kept(kFirst)},
        {"prefs.raw a FIFO: never opened, never replaced",
         [](const Scene& s) { ASSERT_EQ(mkfifo(s.prefs().c_str(), 0644), 0); }, kPlayer, kPlayer, 0, 50.0,
         "FIFO", untouched, "prefs.raw | victim", kept(kFirst)},
        {"prefs.raw a directory: never replaced",
         [](const Scene& s) { ASSERT_EQ(mkdir(s.prefs().c_str(), 0755), 0); }, kPlayer, kPlayer, 0, 50.0,
         "directory", untouched, "prefs.raw | victim", kept(kFirst)},
        {"prefs.raw read-only: unchanged, the record kept in the player's data directory",
         [](const Scene& s) { put(s.prefs(), kOld, 0444); }, kPlayer, kPlayer, 0, kOldBest,
         regular(0444, player, kOld), untouched, "prefs.raw | victim", kept(kNew)},
        {"prefs.raw another user's: unchanged", oldPrefs, kRoot, kPlayer, 0, kOldBest, regular(0644, 0, kOld),
         untouched, "prefs.raw | victim", kept(kNew)},
        {"prefs.raw another user's that anyone may write: saved, and still theirs",
         [](const Scene& s) { put(s.prefs(), kOld, 0666); }, kRoot, kPlayer, 0, kOldBest,
         regular(0666, 0, kNew), untouched, "prefs.raw | victim", "missing"},
        {"root playing leaves the player's prefs.raw the player's", oldPrefs, kPlayer, kRoot, 0, kOldBest,
         regular(0644, player, kNew), untouched, "prefs.raw | victim", "missing"},
        {"the mode of prefs.raw is kept", [](const Scene& s) { put(s.prefs(), kOld, 0600); }, kPlayer,
         kPlayer, 0, kOldBest, regular(0600, player, kNew), untouched, "prefs.raw | victim", "missing"},
        {"a hard link to prefs.raw stays one and sees the new record", hardLinkedPrefs, kPlayer, kPlayer, 0,
         kOldBest, regular(0644, player, kNew), regular(0644, player, kNew), "prefs.raw | victim", "missing"},
        {"a game directory the player may not write to: unchanged",
         [](const Scene& s) {
             oldPrefs(s);
             readOnlyGameDirectory(s);
         },
         kPlayer, kPlayer, 0, kOldBest, regular(0644, player, kOld), untouched, "prefs.raw | victim",
         kept(kNew)},
        {"a game directory the player may not write to and no prefs.raw: nothing made there",
         readOnlyGameDirectory, kPlayer, kPlayer, 0, 50.0, "missing", untouched, " | victim", kept(kFirst)},
        {"a file-size limit below the record: the old file stays", oldPrefs, kPlayer, kPlayer, 4, kOldBest,
         regular(0644, player, kOld), untouched, "prefs.raw | victim", "missing"},
        {"a file-size limit and no prefs.raw: nothing made", nothing, kPlayer, kPlayer, 4, 50.0, "missing",
         untouched, " | victim", "missing"},
        {"a file-size limit and a hard link: both names unchanged", hardLinkedPrefs, kPlayer, kPlayer, 4,
         kOldBest, regular(0644, player, kOld), regular(0644, player, kOld), "prefs.raw | victim", "missing"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only root can give a file to another user, or play as root.
        if (!root && (c.prefsOwner == kRoot || c.plays == kRoot)) continue;
        const TempDir game, elsewhere, data;
        const Scene scene{game.path(), elsewhere.path()};
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        if (root) {
            ASSERT_EQ(chown(data.path().c_str(), player, player), 0);
        }
        put(scene.victim(), kVictim, 0644);
        c.plant(scene);
        if (root) handOver(scene, player);
        if (c.prefsOwner == kRoot) {
            ASSERT_EQ(lchown(scene.prefs().c_str(), 0, 0), 0);
        }
        std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                      scene.game.c_str());

        int status = -1;
        const double loaded = playAndQuit(c, &status);
        chmod(scene.game.c_str(), 0700); // so that it can be removed
        EXPECT_EQ(status, 0) << "the game did not end by itself";
        EXPECT_EQ(loaded, c.loaded);
        std::string prefs = c.prefs;
        const std::size_t at = prefs.find(kElsewhere);
        if (at != std::string::npos) prefs.replace(at, std::strlen(kElsewhere), scene.elsewhere);
        EXPECT_EQ(describe(scene.prefs()), prefs);
        EXPECT_EQ(describe(scene.victim()), c.victim);
        EXPECT_EQ(listing(scene.game) + " | " + listing(scene.elsewhere), c.left);
        EXPECT_EQ(describe(data.file("vumo/prefs.raw")), c.kept);
    }
    unsetenv("XDG_DATA_HOME");
    platform::setMessageBoxHandler(nullptr);
    KMiscTools::initMiscTools();
}

} // namespace
