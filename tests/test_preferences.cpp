// SPDX-License-Identifier: MIT
#include "game/game.h"
#include "platform/system.h"
#include "srcs/KMiscTools.h"
#include "srcs/KWindow.h"

#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <random>
#include <string>
#include <sys/file.h>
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
        {"an infinite best is beaten too, not kept as another game's", HUGE_VAL, 60.0, 60.0},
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
        bool cut; // the other game's record then cut to its best score, as a hand or an old copy leaves it
    };
    const Case cases[] = {
        {"the other game's higher best score stays", 500.0, 300.0, 500.0, false},
        {"a higher score of ours replaces it", 500.0, 700.0, 700.0, false},
        {"the other game's higher best score stays in a file of the score alone", 500.0, 300.0, 500.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("prefs.raw", image(100.0, 1, 1, "RESRVD"));
        LoadHiscore();
        const sPreferences ours = gPrefs;
        // The other game started at the same time, played, and quit first.
        gScore = c.other;
        SaveHiscore();
        if (c.cut) dir.write("prefs.raw", dir.read("prefs.raw").substr(0, 8));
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

// ---- Saving among strangers: links, other users' files and folders, special files, limits -------

// The old best score's low bytes are not zero, as the new one's are, so that a torn write shows.
const double kOldBest = 400.1;
const std::string kOld = image(kOldBest, 0, 1, "OLDOLD");
const std::string kNew = image(900.0, 0, 1, "OLDOLD"); // kOld after a game of 900 points
const std::string kFirst = image(900.0, 1, 1, std::string(6, '\0'));
const std::string kVictim = "a file of someone else's\n";
// Someone else's files that would read as a table of best games or as settings.
const std::string kVictimScores = "[scores]\nscore1=777\nname1=Someone\n";
const std::string kVictimSettings = "[window]\nwidth=1234\nheight=1000\n";
const char kElsewhere[] = "{elsewhere}";
// A file the game saved, whatever its words: the player's, and holding the game's 900 points.
const char kSaved[] = "{saved}";
const uid_t kNobody = 65534;

// The player is "nobody" when the suite runs as root, otherwise the suite's own user.
enum Who { kPlayer, kRoot };

// Which of the player's files a case plays with, and so where its folder is: prefs.raw beside the
// program or in the player's data folder, the table of best games, the settings.
enum Kind { kBesideTheProgram, kInTheDataFolder, kScores, kSettings };

// The two directories of a case: the folder of its file, and another one whose "victim" the game must
// leave alone unless the file leads there.
struct Scene {
    std::string folder;
    std::string elsewhere;
    std::string name;
    std::string file() const { return folder + "/" + name; }
    std::string victim() const { return elsewhere + "/victim"; }
};

void put(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

void nothing(const Scene&) {}
void oldPrefs(const Scene& s) {
    put(s.file(), kOld, 0644);
}
void hardLinkedPrefs(const Scene& s) {
    put(s.file(), kOld, 0644);
    ASSERT_EQ(unlink(s.victim().c_str()), 0);
    ASSERT_EQ(link(s.file().c_str(), s.victim().c_str()), 0);
}
void readOnlyGameDirectory(const Scene& s) {
    ASSERT_EQ(chmod(s.folder.c_str(), 0555), 0);
}
// What would read as the case's file: a record, a table of best games, settings.
std::string readsAs(const Scene& s) {
    return s.name == "scores.ini" ? kVictimScores : s.name == "settings.ini" ? kVictimSettings : kOld;
}
// The victim, of `mode`, holding what would read as the case's file, and the case's file a link to it.
template <mode_t mode> void linkToVictim(const Scene& s) {
    put(s.victim(), readsAs(s), mode);
    ASSERT_EQ(symlink(s.victim().c_str(), s.file().c_str()), 0);
}
// The folder open to others in `mode`, with the player's record or table in it.
template <mode_t mode> void sharedFolder(const Scene& s) {
    put(s.file(), readsAs(s), 0644);
    ASSERT_EQ(chmod(s.folder.c_str(), mode), 0);
}

// Planted by the test's own openat (below) in the saving game: a hard link to this file at the name of
// the replacement that a save is opening, there only while it opens it.
char gPlantedLinkTo[PATH_MAX];
void plantAtTheReplacement(const Scene& s) {
    oldPrefs(s);
    std::snprintf(gPlantedLinkTo, sizeof gPlantedLinkTo, "%s", s.victim().c_str());
}

// The case's folder a link to a folder kept among dotfiles, which holds a table of best games.
const std::string kTable = "[scores]\nscore1=500\n";
void dotfiles(const Scene& s) {
    const std::string dotfiles = s.elsewhere + "/dotfiles";
    ASSERT_EQ(mkdir(dotfiles.c_str(), 0700), 0);
    put(dotfiles + "/" + s.name, kTable, 0644);
    ASSERT_EQ(rmdir(s.folder.c_str()), 0);
    ASSERT_EQ(symlink(dotfiles.c_str(), s.folder.c_str()), 0);
}

// A stale replacement's name beside the case's file.
std::string stale(const Scene& s, const char* unique) {
    return s.file() + "." + unique + ".tmp";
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
    for (const std::string& directory : {scene.folder, scene.elsewhere}) {
        ASSERT_EQ(lchown(directory.c_str(), owner, owner), 0);
        for (const std::string& name : namesIn(directory)) {
            ASSERT_EQ(lchown((directory + "/" + name).c_str(), owner, owner), 0) << name;
        }
    }
}

struct SaveCase {
    const char* name;
    void (*plant)(const Scene&); // made in the two directories before the game starts
    Who prefsOwner;              // of the case's file (a link itself, not its target)
    Who plays;
    rlim_t fileSizeLimit; // 0: none
    double loaded;        // the best score the game starts with; a table's best, the settings' width
    std::string prefs;    // the case's file after the game; kElsewhere stands for the other directory
    std::string victim;   // the other directory's file after the game
    std::string left;     // every name in the two directories after the game
    std::string kept;     // where the record goes instead: prefs.raw in the player's data directory,
                          // or beside the program when the case's is in the data folder
    Kind kind = kBesideTheProgram;
    Who folderOwner = kPlayer; // of the case's file's folder
    Who victimOwner = kPlayer;
    bool busy = false;      // another game holds the file's lock while this one starts
    bool homeUnset = false; // neither HOME nor XDG_DATA_HOME set
    std::string told = "";  // what the one message at quit names; "{home}" stands for the account's home
};

// One game in a child process: it starts, scores 900 and quits. What it started with comes back
// through a pipe, then what it was told; NaN when it never got that far (a read that hangs is killed).
// With `busy`, the file's lock is held from before the game starts until it has read its file.
double playAndQuit(const SaveCase& c, const Scene& scene, int* status, std::string* told) {
    int report[2];
    if (pipe(report) != 0) return NAN;
    const int held = c.busy ? open(scene.file().c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (c.busy && (held < 0 || flock(held, LOCK_EX) != 0)) return NAN;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        // The lock is the other game's, which lets go of it once this one has read its file.
        if (held >= 0) close(held);
        umask(022);
        if (c.homeUnset) {
            unsetenv("HOME");
            unsetenv("XDG_DATA_HOME");
        }
        const bool asNobody = c.plays == kPlayer && geteuid() == 0;
        if (asNobody && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                         setresuid(kNobody, kNobody, kNobody) != 0)) {
            _exit(2);
        }
        const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
        if (c.fileSizeLimit > 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        double loaded = 0;
        int width = 0, height = 0;
        const sScoreRow game = {900, "Player", "2024-05-06", 60};
        switch (c.kind) {
        case kScores:
            LoadScores();
            loaded = gScoreCount > 0 ? gScores[0].score : 0;
            break;
        case kSettings:
            LoadSettings();
            KWindow::getWindowedSize(&width, &height);
            loaded = width;
            break;
        default:
            LoadHiscore();
            loaded = gPrefs.hiscore;
        }
        if (write(report[1], &loaded, sizeof loaded) != sizeof loaded) _exit(4);
        gScore = 900;
        switch (c.kind) {
        case kScores:
            SaveScoreEntry(game);
            break;
        case kSettings:
            KWindow::setWindowedSize(800, 600);
            SaveSettings();
            break;
        default:
            SaveHiscore();
        }
        for (const std::string& message : messages()) {
            if (write(report[1], message.data(), message.size()) < 0) _exit(5);
        }
        _exit(0);
    }
    close(report[1]);
    double loaded = NAN;
    if (read(report[0], &loaded, sizeof loaded) != sizeof loaded) loaded = NAN;
    if (held >= 0) close(held);
    char text[4096];
    for (ssize_t got; (got = read(report[0], text, sizeof text)) > 0;) told->append(text, got);
    *status = waitForExit(child, 10);
    close(report[0]);
    return loaded;
}

// `text` with every `mark` in it replaced by `by`.
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// Each case is judged on its file (bytes, mode, owner, type), on the other directory's file, on every
// name left behind, so that a temporary file that outlives the game shows, and on where the save went
// instead.
TEST(Saving, LinksOtherUsersFilesAndFoldersSpecialFilesAndLimitsNeverClobberOrLeaveTemporaries) {
    const bool root = geteuid() == 0;
    const uid_t player = root ? kNobody : geteuid();
    // A save nothing takes is told in a box, which must not wait for a click here.
    platform::setMessageBoxHandler(recordMessage);
    const std::string untouched = regular(0644, player, kVictim);
    const std::string rootsOwn = regular(0644, 0, kVictim);
    const std::string linkTo = std::string("link to ") + kElsewhere;
    // A save that the game's directory does not take goes to the player's data directory.
    const auto kept = [&](const std::string& record) { return regular(0644, player, record); };
    const passwd* nobody = getpwuid(kNobody);
    const std::string nobodysHome = nobody && nobody->pw_dir ? nobody->pw_dir : "";
    const SaveCase cases[] = {
        {"no prefs.raw: a new one of 16 bytes, its mode from the umask", nothing, kPlayer, kPlayer, 0, 50.0,
         regular(0644, player, kFirst), untouched, "prefs.raw | victim", "missing"},
        {"a planted prefs.raw.tmp link is never followed",
         [](const Scene& s) {
             oldPrefs(s);
             ASSERT_EQ(symlink(s.victim().c_str(), (s.folder + "/prefs.raw.tmp").c_str()), 0);
         },
         kPlayer, kPlayer, 0, kOldBest, regular(0644, player, kNew), untouched,
         "prefs.raw prefs.raw.tmp | victim", "missing"},
        {"a name planted at the replacement's as it is opened is never written", plantAtTheReplacement,
         kPlayer, kPlayer, 0, kOldBest, regular(0644, player, kNew), untouched, "prefs.raw | victim",
         "missing"},
        {"stale temporary files of ours go at start; a link among them is left alone, other names stay",
         [](const Scene& s) {
             oldPrefs(s);
             put(stale(s, "Ab12Cd"), "half a rec", 0600);
             put(s.folder + "/prefs.raw.backup", kOld, 0644);
             ASSERT_EQ(symlink(s.victim().c_str(), stale(s, "Zz99Yy").c_str()), 0);
         },
         kPlayer, kPlayer, 0, kOldBest, regular(0644, player, kNew), untouched,
         "prefs.raw prefs.raw.Zz99Yy.tmp prefs.raw.backup | victim", "missing"},
        {"another game's temporary file mid-save stays while that game holds the lock",
         [](const Scene& s) {
             oldPrefs(s);
             put(stale(s, "Ab12Cd"), "half a rec", 0600);
         },
         kPlayer, kPlayer, 0, kOldBest, regular(0644, player, kNew), untouched,
         "prefs.raw prefs.raw.Ab12Cd.tmp | victim", "missing", kBesideTheProgram, kPlayer, kPlayer, true},
        {"stale temporary files in a folder others may write stay there",
         [](const Scene& s) {
             put(stale(s, "Ab12Cd"), "half a rec", 0600);
             sharedFolder<0777>(s);
         },
         kPlayer, kPlayer, 0, 50.0, regular(0644, player, kOld), untouched,
         "prefs.raw prefs.raw.Ab12Cd.tmp | victim", kept(kFirst)},
        {"stale temporary files of the table of best games go at start; a link among them stays",
         [](const Scene& s) {
             put(s.file(), kTable, 0644);
             put(stale(s, "Ab12Cd"), "half a tab", 0600);
             ASSERT_EQ(symlink(s.victim().c_str(), stale(s, "Zz99Yy").c_str()), 0);
         },
         kPlayer, kPlayer, 0, 500.0, kSaved, untouched, "scores.ini scores.ini.Zz99Yy.tmp | victim", "missing",
         kScores},
        {"stale temporary files of the settings go at start",
         [](const Scene& s) {
             put(s.file(), kVictimSettings, 0644);
             put(stale(s, "Ab12Cd"), "half", 0600);
         },
         kPlayer, kPlayer, 0, 1234.0, kSaved, untouched, "settings.ini | victim", "missing", kSettings},
        {"prefs.raw a link: its target is saved, in its mode, and the link stays",
         linkToVictim<0640>,
         kPlayer, kPlayer, 0, kOldBest, linkTo + "/victim, " + regular(0640, player, kNew),
         regular(0640, player, kNew), "prefs.raw | victim", "missing"},
        {"prefs.raw a link to a device: never read, never replaced",
         [](const Scene& s) { ASSERT_EQ(symlink("/dev/zero", s.file().c_str()), 0); }, kPlayer, kPlayer, 0,
         50.0, "link to /dev/zero, device", untouched, "prefs.raw | victim", kept(kFirst)},
        {"prefs.raw a link to nothing: nothing is made where it points",
         [](const Scene& s) { ASSERT_EQ(symlink((s.elsewhere + "/nothing").c_str(), s.file().c_str()), 0); },
         kPlayer, kPlayer, 0, 50.0, linkTo + "/nothing, missing", untouched, "prefs.raw | victim",
         kept(kFirst)},
        {"prefs.raw a FIFO: never opened, never replaced",
         [](const Scene& s) { ASSERT_EQ(mkfifo(s.file().c_str(), 0644), 0); }, kPlayer, kPlayer, 0, 50.0,
         "FIFO", untouched, "prefs.raw | victim", kept(kFirst)},
        {"prefs.raw a directory: never replaced",
         [](const Scene& s) { ASSERT_EQ(mkdir(s.file().c_str(), 0755), 0); }, kPlayer, kPlayer, 0, 50.0,
         "directory", untouched, "prefs.raw | victim", kept(kFirst)},
        {"prefs.raw read-only: unchanged, the record kept in the player's data directory",
         [](const Scene& s) { put(s.file(), kOld, 0444); }, kPlayer, kPlayer, 0, kOldBest,
         regular(0444, player, kOld), untouched, "prefs.raw | victim", kept(kNew)},
        {"prefs.raw another user's: unchanged", oldPrefs, kRoot, kPlayer, 0, kOldBest, regular(0644, 0, kOld),
         untouched, "prefs.raw | victim", kept(kNew)},
        {"prefs.raw another user's that anyone may write: saved, and still theirs",
         [](const Scene& s) { put(s.file(), kOld, 0666); }, kRoot, kPlayer, 0, kOldBest,
         regular(0666, 0, kNew), untouched, "prefs.raw | victim", "missing"},
        {"root playing in its own folder leaves a prefs.raw of the player's there the player's", oldPrefs,
         kPlayer, kRoot, 0, kOldBest, regular(0644, player, kNew), untouched, "prefs.raw | victim", "missing",
         kBesideTheProgram, kRoot},
        {"root playing a game in the player's folder neither reads nor writes its prefs.raw", oldPrefs,
         kPlayer, kRoot, 0, 50.0, regular(0644, player, kOld), untouched, "prefs.raw | victim",
         regular(0644, 0, kFirst)},
        {"the game's folder open to all (1777): not read, nothing saved there", sharedFolder<01777>, kPlayer,
         kPlayer, 0, 50.0, regular(0644, player, kOld), untouched, "prefs.raw | victim", kept(kFirst),
         kBesideTheProgram, kRoot},
        {"the game's folder writable by its group: not read, nothing saved there", sharedFolder<0770>,
         kPlayer, kPlayer, 0, 50.0, regular(0644, player, kOld), untouched, "prefs.raw | victim",
         kept(kFirst)},
        {"root playing: prefs.raw another user's link to root's file, neither read nor followed",
         linkToVictim<0644>,
         kPlayer, kRoot, 0, 50.0, linkTo + "/victim, " + regular(0644, 0, kOld), regular(0644, 0, kOld),
         "prefs.raw | victim", regular(0644, 0, kFirst), kBesideTheProgram, kRoot, kRoot},
        {"prefs.raw the player's link to another user's file the player may write: not followed",
         linkToVictim<0666>,
         kPlayer, kPlayer, 0, kOldBest, linkTo + "/victim, " + regular(0666, 0, kOld), regular(0666, 0, kOld),
         "prefs.raw | victim", kept(kNew), kBesideTheProgram, kPlayer, kRoot},
        {"prefs.raw in the data folder another user's link: read and saved beside the program instead",
         linkToVictim<0644>,
         kPlayer, kRoot, 0, 50.0, linkTo + "/victim, " + regular(0644, 0, kOld), regular(0644, 0, kOld),
         "prefs.raw | victim", regular(0644, 0, kFirst), kInTheDataFolder, kRoot, kRoot},
        {"root playing: scores.ini another user's link in a shared data folder (1777), root's file unchanged",
         [](const Scene& s) {
             linkToVictim<0644>(s);
             ASSERT_EQ(chmod(s.folder.c_str(), 01777), 0);
         },
         kPlayer, kRoot, 0, 0.0, linkTo + "/victim, " + regular(0644, 0, kVictimScores),
         regular(0644, 0, kVictimScores), "scores.ini | victim", "missing", kScores, kRoot, kRoot},
        {"the data folder the player's link into their own dotfiles: read and saved through it", dotfiles,
         kPlayer, kPlayer, 0, 500.0, kSaved, untouched, "scores.ini | dotfiles victim", "missing", kScores},
        {"the data folder another user's link into the player's dotfiles: never saved through", dotfiles,
         kPlayer, kPlayer, 0, 500.0, regular(0644, player, kTable), untouched, "scores.ini | dotfiles victim",
         "missing", kScores, kRoot},
        {"scores.ini in a data folder anyone may write (0777): neither read nor saved", sharedFolder<0777>,
         kPlayer, kPlayer, 0, 0.0, regular(0644, player, kVictimScores), untouched, "scores.ini | victim",
         "missing", kScores},
        {"root playing: settings.ini another user's link in root's own folder, root's file unchanged",
         linkToVictim<0644>,
         kPlayer, kRoot, 0, 0.0, linkTo + "/victim, " + regular(0644, 0, kVictimSettings),
         regular(0644, 0, kVictimSettings), "settings.ini | victim", "missing", kSettings, kRoot, kRoot},
        {"the mode of prefs.raw is kept", [](const Scene& s) { put(s.file(), kOld, 0600); }, kPlayer, kPlayer,
         0, kOldBest, regular(0600, player, kNew), untouched, "prefs.raw | victim", "missing"},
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
        {"without HOME, the account's home from the password database is tried and named",
         [](const Scene& s) {
             oldPrefs(s);
             readOnlyGameDirectory(s);
         },
         kPlayer, kPlayer, 0, kOldBest, regular(0644, player, kOld), untouched, "prefs.raw | victim",
         "missing", kBesideTheProgram, kPlayer, kPlayer, false, true, "{home}/.local/share/vumo/prefs.raw"},
        {"a file-size limit below the record: the old file stays", oldPrefs, kPlayer, kPlayer, 4, kOldBest,
         regular(0644, player, kOld), untouched, "prefs.raw | victim", "missing"},
        {"a file-size limit and no prefs.raw: nothing made", nothing, kPlayer, kPlayer, 4, 50.0, "missing",
         untouched, " | victim", "missing"},
        {"a file-size limit and a hard link: both names unchanged", hardLinkedPrefs, kPlayer, kPlayer, 4,
         kOldBest, regular(0644, player, kOld), regular(0644, player, kOld), "prefs.raw | victim", "missing"},
    };
    const char* const names[] = {"prefs.raw", "prefs.raw", "scores.ini", "settings.ini"};
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only root can give a file to another user, or play as root; and only "nobody" has a home
        // from the password database that a test may try to save in.
        if (!root && (c.prefsOwner == kRoot || c.plays == kRoot || c.folderOwner == kRoot ||
                      c.victimOwner == kRoot || c.homeUnset))
            continue;
        const uid_t playing = c.plays == kRoot ? 0 : player;
        // `one` holds the case's file, or its folder "vumo" as a player's data or configuration
        // directory; `two` is the player's data directory, or the game's beside the case's data folder.
        const TempDir one, elsewhere, two;
        const bool inFolder = c.kind != kBesideTheProgram;
        const Scene scene{inFolder ? one.file("vumo") : one.path(), elsewhere.path(), names[c.kind]};
        if (inFolder) {
            ASSERT_EQ(mkdir(scene.folder.c_str(), 0700), 0);
        }
        setenv(c.kind == kSettings ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME",
               inFolder ? one.path().c_str() : two.path().c_str(), 1);
        if (c.kind == kSettings) setenv("XDG_DATA_HOME", two.path().c_str(), 1);
        std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                      c.kind == kBesideTheProgram ? scene.folder.c_str() : two.path().c_str());
        if (root) {
            ASSERT_EQ(chown(two.path().c_str(), playing, playing), 0);
            ASSERT_EQ(chown(one.path().c_str(), player, player), 0);
        }
        put(scene.victim(), kVictim, 0644);
        c.plant(scene);
        if (root) handOver(scene, player);
        if (c.prefsOwner == kRoot) {
            ASSERT_EQ(lchown(scene.file().c_str(), 0, 0), 0);
        }
        if (c.folderOwner == kRoot) {
            ASSERT_EQ(lchown(scene.folder.c_str(), 0, 0), 0);
        }
        if (c.victimOwner == kRoot) {
            ASSERT_EQ(lchown(scene.victim().c_str(), 0, 0), 0);
        }

        int status = -1;
        std::string told;
        const double loaded = playAndQuit(c, scene, &status, &told);
        gPlantedLinkTo[0] = '\0';
        chmod(scene.folder.c_str(), 0700); // so that it can be removed
        EXPECT_EQ(status, 0) << "the game did not end by itself";
        EXPECT_EQ(loaded, c.loaded);
        const std::string now = describe(scene.file());
        if (c.prefs == kSaved) {
            EXPECT_EQ(now.rfind(regular(0644, player, ""), 0), 0u) << now;
            EXPECT_NE(now.find(c.kind == kScores ? "900" : "800"), std::string::npos) << now;
        } else {
            EXPECT_EQ(now, replaced(c.prefs, kElsewhere, scene.elsewhere));
        }
        EXPECT_EQ(describe(scene.victim()), c.victim);
        EXPECT_EQ(listing(scene.folder) + " | " + listing(scene.elsewhere), c.left);
        EXPECT_EQ(describe(c.kind == kInTheDataFolder ? two.file("prefs.raw") : two.file("vumo/prefs.raw")),
                  c.kept);
        if (!c.told.empty()) {
            EXPECT_NE(told.find(replaced(c.told, "{home}", nobodysHome)), std::string::npos) << told;
        }
    }
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    platform::setMessageBoxHandler(nullptr);
    KMiscTools::initMiscTools();
}

} // namespace

// The save's replacement opened with a name planted at it just then, when a case asks for it; every
// other call as the C library makes it. A test's own stand-in, so that the race is no matter of timing.
extern "C" int openat(int directory, const char* name, int flags, ...) {
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    using Real = int (*)(int, const char*, int, ...);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "openat"));
    const std::size_t length = std::strlen(name);
    const bool plant = gPlantedLinkTo[0] != '\0' && (flags & O_CREAT) && length > 4 &&
                       std::strcmp(name + length - 4, ".tmp") == 0;
    if (plant) (void)linkat(AT_FDCWD, gPlantedLinkTo, directory, name, 0);
    const int fd = real(directory, name, flags, mode);
    if (plant) {
        unlinkat(directory, name, 0);
        gPlantedLinkTo[0] = '\0';
    }
    return fd;
}
