// SPDX-License-Identifier: MIT
// settings.ini through the real reader and writer: files of every kind of damage read key by key,
// saves that come back as they went, the player's folders found by the desktop's convention.
#include "game/game.h"
#include "sound/KSound.h"
#include "srcs/KPlayerFiles.h"
#include "srcs/KWindow.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compares the settings the game holds in globals with expected values, after they have passed
// through settings.ini in a temporary folder. A test writes the file by hand or through
// SaveSettings; loaded() then resets the globals, reads the file and gathers the result into one
// Settings value. The reset matters, because a key that is ignored then shows as its default and
// not as a leftover. Two further tests need no settings file: one follows the folder lookup
// through environment variables, the other checks how a player's volume combines with a sound's
// level.
struct Settings {
    int width, height;
    bool windowed, landing;
    EPace pace = EPace::classic;
    bool todaysGame = false;
    int musicVolume = 100, effectsVolume = 100;
};
// A setting left out of this comparison would never fail a test, so a new field has to be added
// here too.
bool operator==(const Settings& a, const Settings& b) {
    return a.width == b.width && a.height == b.height && a.windowed == b.windowed && a.landing == b.landing &&
           a.pace == b.pace && a.todaysGame == b.todaysGame && a.musicVolume == b.musicVolume &&
           a.effectsVolume == b.effectsVolume;
}
// GoogleTest prints both values of a failed comparison through this operator. It finds it by
// argument-dependent lookup, so it has to stay in the namespace of Settings.
std::ostream& operator<<(std::ostream& out, const Settings& s) {
    return out << s.width << "x" << s.height << (s.windowed ? " windowed" : " full screen")
               << (s.landing ? ", marker on" : ", marker off") << ", pace " << PaceName(s.pace)
               << (s.todaysGame ? ", today's game" : "") << ", music " << s.musicVolume << ", effects "
               << s.effectsVolume;
}
// The first four values are given here, the others come from the member initialisers. Together
// they have to equal what reset() puts into the globals, since an ignored key leaves the reset
// value in place.
const Settings kDefaults{0, 0, true, true};

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Sends reads and writes of the configuration to the temporary folder, so the settings of
        // whoever runs the tests stay untouched.
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        reset();
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    // Puts the globals to the values of kDefaults. A new setting needs a line here, or one case
    // would carry its value into the next.
    static void reset() {
        KWindow::setWindowedSize(0, 0);
        isWindowed = true;
        gShowLanding = true;
        gPace = EPace::classic;
        gTodaysGame = false;
        gMusicVolume = gEffectsVolume = 100;
    }
    static Settings loaded() {
        reset();
        LoadSettings();
        // Width and height start at 0 and are filled in by the next call; the other fields are
        // copied from the globals in the order Settings declares them.
        Settings s{0, 0, isWindowed, gShowLanding, gPace, gTodaysGame, gMusicVolume, gEffectsVolume};
        KWindow::getWindowedSize(&s.width, &s.height);
        return s;
    }
    void writeSettings(const std::string& text) {
        // From the second case on both folders exist already and mkdir fails, which does no harm,
        // so the results are not checked.
        mkdir(dir.file("config").c_str(), 0700);
        mkdir(dir.file("config/vumo").c_str(), 0700);
        dir.write("config/vumo/settings.ini", text);
    }

    TempDir dir;
};

TEST_F(SettingsFile, BadContentIsIgnoredKeyByKey) {
    const std::string good = "[window]\nwidth=1280\nheight=960\nfullscreen=1\n[play]\nlanding=0\n";
    struct Case {
        const char* name;
        // A std::string, because some cases contain NUL bytes. Those are built with an explicit
        // length, as a plain literal would end at the first NUL: "x\0y=1\n" counts 6 bytes.
        std::string text;
        Settings expected;
    };
    // Rules the cases fix: width and height stand or fall together, so width=big also drops a good
    // height=960. fullscreen=1 becomes windowed=false. Of a repeated key the last counts. The 30
    // bytes of the cut file end right after height=960, so a last line without a line end is still
    // read. A broken header such as "[play" ends the section before it, and the fullscreen=1 below
    // it is not taken. Values out of range are dropped, not clamped: a volume of -1 gives 100, not
    // 0.
    const Case cases[] = {
        {"whole", good, {1280, 960, false, false}},
        {"empty", "", kDefaults},
        {"garbage", std::string("\x01\xff[[=\n\0==", 10), kDefaults},
        {"cut in the middle", good.substr(0, 30), {1280, 960, true, true}},
        {"Windows line ends",
         "[window]\r\nwidth=800\r\nheight=600\r\nfullscreen=0\r\n",
         {800, 600, true, true}},
        {"a width that is no number", "[window]\nwidth=big\nheight=960\nfullscreen=1\n", {0, 0, false, true}},
        {"a number with more after it",
         "[window]\nwidth=1280px\nheight=960\n[play]\nlanding=0\n",
         {0, 0, true, false}},
        {"a size beyond any desktop", "[window]\nwidth=99999999999\nheight=960\n", kDefaults},
        {"a negative size", "[window]\nwidth=-640\nheight=480\n", kDefaults},
        {"switches other than 0 and 1", "[window]\nfullscreen=2\n[play]\nlanding=yes\n", kDefaults},
        {"keys outside their section", "width=1280\nheight=960\nlanding=0\n", kDefaults},
        {"a NUL loses only its own line",
         "[window]\nwidth=1280\nheight=960\n" + std::string("x\0y=1\n", 6) +
             "fullscreen=1\n[play]\nlanding=0\n",
         {1280, 960, false, false}},
        {"a line that is no key loses only itself",
         "[window]\nwidth=1280\n!!!\nheight=960\n[play\nfullscreen=1\n",
         {1280, 960, true, true}},
        {"a key that only ends in a wanted one is not it",
         "[window]\nmaxwidth=99\nwidth=1280\nheight=960\n",
         {1280, 960, true, true}},
        {"keys under a header that is none, however it is indented, are not the window's",
         "[window]\n\f[pl\x01y]\nfullscreen=1\n", kDefaults},
        {"a key of another section is not the window's", "[window]\n[play]\nfullscreen=1\n", kDefaults},
        {"each pace by its word", "[play]\npace=relaxed\n", {0, 0, true, true, EPace::relaxed}},
        {"fast", "[play]\npace=fast\n", {0, 0, true, true, EPace::fast}},
        {"classic", "[play]\npace=fast\npace=classic\n", kDefaults},
        {"a pace that is no word of ours", "[play]\npace=Fast\nlanding=0\n", {0, 0, true, false}},
        {"a pace outside its section", "[window]\npace=fast\n", kDefaults},
        {"pace, today's game and volumes",
         "[play]\npace=fast\ntodays_game=1\n[sound]\nmusic_volume=0\neffects_volume=55\n",
         {0, 0, true, true, EPace::fast, true, 0, 55}},
        {"a pace by its name only, as written", "[play]\npace=Relaxed\n", kDefaults},
        {"a pace by number", "[play]\npace=0\n", kDefaults},
        {"a pace with more after it", "[play]\npace=fast!\n", kDefaults},
        {"volumes beyond 0 to 100", "[sound]\nmusic_volume=101\neffects_volume=-1\n", kDefaults},
        {"volumes of another section", "[play]\nmusic_volume=20\n[window]\neffects_volume=20\n", kDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.text);
        EXPECT_EQ(loaded(), c.expected);
    }
}

// No folder is made either, so the reader meets a path whose parents are missing too.
TEST_F(SettingsFile, AMissingFileLeavesTheDefaults) {
    EXPECT_EQ(loaded(), kDefaults);
}

// loaded() resets the globals before it reads, so a value that comes back can only have come from
// the file. The first two cases take opposite switches and both ends of the volume range; the
// third keeps the defaults apart from the size.
TEST_F(SettingsFile, ASaveComesBackAsItWentAndLeavesNothingBeside) {
    struct Case {
        Settings saved;
    };
    const Case cases[] = {{{1920, 1440, true, false, EPace::relaxed, true, 0, 100}},
                          {{640, 480, false, true, EPace::fast, false, 100, 37}},
                          {{800, 600, true, true}}};
    for (const Case& c : cases) {
        KWindow::setWindowedSize(c.saved.width, c.saved.height);
        isWindowed = c.saved.windowed;
        gShowLanding = c.saved.landing;
        gPace = c.saved.pace;
        gTodaysGame = c.saved.todaysGame;
        gMusicVolume = c.saved.musicVolume;
        gEffectsVolume = c.saved.effectsVolume;
        SaveSettings();
        EXPECT_EQ(loaded(), c.saved);
    }
    // ls -A lists hidden entries too, so a temporary file left by the save would raise the count
    // above 1. The shell's test then fails and system() returns something other than 0.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.file("config/vumo") + "' | wc -l) = 1").c_str()), 0)
        << "only settings.ini, nothing of the save beside it";
}

TEST_F(SettingsFile, TheFoldersFollowTheDesktopsConvention) {
    // Copied into a string before HOME is changed, because the pointer from getenv may not survive
    // setenv. The checks below are EXPECT and not ASSERT, so a failure still reaches the line that
    // restores HOME.
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", dir.path().c_str(), 1);
    struct Case {
        const char* name;
        const char* variable;
        std::string value; // empty: unset
        bool config;
        std::string expected;
    };
    // A relative value counts as unset and falls back to the folder under HOME. The value d/deeper
    // has two missing levels above vumo, so the lookup has to make the whole chain.
    const Case cases[] = {
        {"configuration, set", "XDG_CONFIG_HOME", dir.file("c"), true, dir.path() + "/c/vumo/settings.ini"},
        {"configuration, unset", "XDG_CONFIG_HOME", "", true, dir.path() + "/.config/vumo/settings.ini"},
        {"configuration, relative", "XDG_CONFIG_HOME", "relative", true,
         dir.path() + "/.config/vumo/settings.ini"},
        {"data, set, its parents missing", "XDG_DATA_HOME", dir.file("d/deeper"), false,
         dir.path() + "/d/deeper/vumo/settings.ini"},
        {"data, unset", "XDG_DATA_HOME", "", false, dir.path() + "/.local/share/vumo/settings.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.value.empty()) {
            setenv(c.variable, c.value.c_str(), 1);
        } else {
            unsetenv(c.variable);
        }
        const std::string path = c.config ? KPlayerFiles::configFilePath("settings.ini")
                                          : KPlayerFiles::dataFilePath("settings.ini");
        EXPECT_EQ(path, c.expected);
        struct stat folder {};
        // Asking for the path is expected to create its folder, not the file. Cutting at the last
        // slash turns .../c/vumo/settings.ini into .../c/vumo, which has to be a directory by now.
        const std::string made = c.expected.substr(0, c.expected.rfind('/'));
        EXPECT_EQ(stat(made.c_str(), &folder), 0);
        EXPECT_TRUE(S_ISDIR(folder.st_mode));
        unsetenv(c.variable);
    }
    // A folder that cannot be made: a file stands where it would go.
    dir.write("blocked", "");
    setenv("XDG_DATA_HOME", dir.file("blocked").c_str(), 1);
    // A regular file cannot hold a folder, so vumo cannot be made below it. The failure is
    // reported as an empty path, which a caller has to check for before opening a file.
    EXPECT_STREQ(KPlayerFiles::dataFilePath("scores.ini"), "");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", home.c_str(), 1);
}

// The player's volume over the levels the game plays its sounds at, through the engine's own law
// (hundredths of a decibel for each percent): 100 leaves a sound as it is, 50 is 10 dB softer (heard as
// half as loud), 25 is 20 dB softer, and 0 is silence, whatever the sound's own level.
TEST(PlayerVolume, EachHalvingIsTenDecibelsSofterAndNoneIsSilence) {
    struct Case {
        const char* name;
        int level, playerVolume;
        double softerBy; // dB below the sound's own level; negative: silence
    };
    const Case cases[] = {
        {"effects, full", 100, 100, 0},       {"effects, half", 100, 50, 10},
        {"effects, quarter", 100, 25, 20},    {"music, full", 50, 100, 0},
        {"music, half", 50, 50, 10},          {"music, quarter", 50, 25, 20},
        {"paused music, half", 25, 50, 10},   {"a third, half", 33, 50, 10},
        {"effects, none", 100, 0, -1},        {"music, none", 50, 0, -1},
        {"a silent sound, full", 0, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int volume = HeardVolume(c.level, c.playerVolume);
        // The result is used as an index into fechnerTable below, so a value out of range has to
        // stop the test here.
        ASSERT_GE(volume, 0);
        ASSERT_LE(volume, 100);
        // Silence is checked as exactly 0, since a difference in decibels within a tolerance would
        // also accept a very soft sound.
        if (c.softerBy < 0) {
            EXPECT_EQ(volume, 0) << "the engine's silence";
            continue;
        }
        // The table grows as the volume falls, so a softer sound gives a positive difference. At
        // level 100 and player volume 50, the entries have to lie about 1000 apart, which divided
        // by 100 is the expected 10 dB.
        const double softer = (fechnerTable[volume] - fechnerTable[c.level]) / 100.0;
        // The engine's table has no finer steps than this around these levels.
        EXPECT_NEAR(softer, c.softerBy, 1.5);
    }
}

} // namespace
