// SPDX-License-Identifier: MIT
// scores.ini through the real reader and writer: files of every kind of damage read row by row and
// key by key, games entered where their scores belong, saves that come back as they went.
#include "game/game.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes scores.ini by hand or through SaveScoreEntry, loads it with LoadScores, and compares the
// resulting table with the rows expected. The game keeps the table in view in the globals gScores
// and gScoreCount, and gScoreTable chooses which table a load or save concerns, so it has to be
// set first. Row is a copy of one entry that can be compared and printed, and table() takes such
// copies so that they outlast the next load. The fixture points XDG_DATA_HOME at a temporary
// directory, which keeps the player's own scores out of the tests. The last test also follows the
// recordings that are saved beside the table.
struct Row {
    double score;
    std::string name, date;
    long seconds;
    bool operator==(const Row& o) const {
        return score == o.score && name == o.name && date == o.date && seconds == o.seconds;
    }
};
// Lets a failed comparison print the rows readably, with the name in quotes so that leading blanks
// show.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.score << " '" << r.name << "' " << r.date << " " << r.seconds << "s";
}

// Copies only the first gScoreCount entries, as whatever lies beyond them in gScores is not part
// of the table.
std::vector<Row> table() {
    std::vector<Row> rows;
    for (int i = 0; i < gScoreCount; ++i)
        rows.push_back({gScores[i].score, gScores[i].name, gScores[i].date, gScores[i].seconds});
    return rows;
}

// Writes the values raw, without escaping, so that a case can put damaged text in any of them.
// row(1, "7", "Ann", "", "") gives score1=7, name1=Ann, and date1= and seconds1= with nothing
// after them.
std::string row(int n, const std::string& score, const std::string& name, const std::string& date,
                const std::string& seconds) {
    const std::string k = std::to_string(n);
    return "score" + k + "=" + score + "\nname" + k + "=" + name + "\ndate" + k + "=" + date + "\nseconds" +
           k + "=" + seconds + "\n";
}

// An empty day means the table of a pace; a table with a date in it is that day's own.
const sScoreTable kClassic{EPace::classic, ""};
const sScoreTable kRelaxed{EPace::relaxed, ""};
const sScoreTable kFast{EPace::fast, ""};
sScoreTable day(const char* date) {
    sScoreTable table{EPace::classic, ""};
    std::snprintf(table.day, sizeof table.day, "%s", date);
    return table;
}

// The rows of `table` as scores.ini holds them now.
std::vector<Row> tableInFile(const sScoreTable& which) {
    // The choice stays in force after the call, and the load replaces the rows in view. A test
    // that then saves into another table must set gScoreTable again.
    gScoreTable = which;
    LoadScores();
    return table();
}

class ScoresFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any load or save, since the path of scores.ini follows from it. The directory
        // itself is not made here: a save has to manage without it.
        setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
        // The table is global and would otherwise carry rows over from an earlier test in the same
        // process.
        gScoreCount = 0;
        gScoreTable = kClassic;
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }
    void writeScores(const std::string& text) {
        // mkdir makes one level at a time, so the parent comes first. The results are ignored
        // because the directories already exist from the second call on.
        mkdir(dir.file("share").c_str(), 0700);
        mkdir(dir.file("share/vumo").c_str(), 0700);
        dir.write("share/vumo/scores.ini", text);
    }
    // The raw text, for checks that the reader's view of the file cannot make, such as section
    // order or size.
    std::string saved() { return dir.read("share/vumo/scores.ini"); }

    TempDir dir;
};

TEST_F(ScoresFile, BadContentIsIgnoredRowByRowAndKeyByKey) {
    const std::string two =
        "[scores]\n" + row(1, "1200", "Ann", "2026-03-04", "95") + row(2, "800", "Bob", "2025-12-31", "61");
    // Scores run from 1999 down to 1989, already best first, so the row left out is the eleventh
    // by number as well as by score.
    std::string eleven = "[scores]\n";
    for (int i = 1; i <= 11; ++i)
        eleven += row(i, std::to_string(2000 - i), "P" + std::to_string(i), "", "1");
    std::vector<Row> tenOfEleven;
    for (int i = 1; i <= 10; ++i) tenOfEleven.push_back({2000.0 - i, "P" + std::to_string(i), "", 1});
    // A row's score across the 64 KiB that are read: cut there, it would be another score.
    std::string pastTheLimit = "[scores]\nscore2=5\n#";
    // The text so far is 19 bytes; 65506 more and a line end bring it to 65526, ten short of
    // 65536. Those ten hold "score1=123", which would pass for a whole line with a score of 123 if
    // the cut went unnoticed.
    pastTheLimit += std::string(64 * 1024 - 10 - pastTheLimit.size() - 1, 'x') + "\nscore1=123456789\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> expected;
    };
    // Texts with a NUL inside are built with an explicit length, as a plain literal would end
    // there. Among the expected rows, equal scores keep the file's order, an escaped line break
    // comes back as '?', and each byte that is not valid UTF-8 becomes one U+FFFD, so the three
    // bytes of a surrogate give three.
    const Case cases[] = {
        {"two whole rows", two, {{1200, "Ann", "2026-03-04", 95}, {800, "Bob", "2025-12-31", 61}}},
        {"empty", "", {}},
        {"only the section", "[scores]\n", {}},
        {"cut in the second row's name",
         two.substr(0, two.find("name2=") + 7),
         {{1200, "Ann", "2026-03-04", 95}, {800, "B", "", 0}}},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0score1=", 17), {}},
        {"eleven rows: the eleventh is not read", eleven, tenOfEleven},
        {"a row without a score is no row",
         "[scores]\n" + row(1, "", "Ann", "2026-03-04", "95") + row(2, "800", "Bob", "2025-12-31", "61"),
         {{800, "Bob", "2025-12-31", 61}}},
        {"scores that are no scores",
         "[scores]\n" + row(1, "-5", "a", "", "") + row(2, "nan", "b", "", "") +
             row(3, "1e300", "c", "", "") + row(4, "12abc", "d", "", "") + row(5, "0", "e", "", ""),
         {}},
        {"a score below 1, a row of 0 once whole", "[scores]\n" + row(1, "0.5", "a", "", ""), {}},
        {"bad date and length left blank",
         "[scores]\n" + row(1, "50", "Ann", "2026-13-01", "-3"),
         {{50, "Ann", "", 0}}},
        {"out of order, best first",
         "[scores]\n" + row(1, "10", "low", "", "") + row(2, "30", "high", "", "") +
             row(3, "10", "low too", "", ""),
         {{30, "high", "", 0}, {10, "low", "", 0}, {10, "low too", "", 0}}},
        {"names escaped", "[scores]\n" + row(1, "7", "a%3Db%0Ac%25", "", ""), {{7, "a=b?c%", "", 0}}},
        {"a raw '=' in a name ends nothing", "[scores]\n" + row(1, "7", "x=y", "", ""), {{7, "x=y", "", 0}}},
        {"UTF-8 names",
         "[scores]\n" + row(1, "9", "Zoë Ångström 東京", "", ""),
         {{9, "Zoë Ångström 東京", "", 0}}},
        {"bytes that are not UTF-8 mended",
         "[scores]\n" + row(1, "9",
                            "a\xff\xc3"
                            "b",
                            "", ""),
         {{9, "a\uFFFD\uFFFDb", "", 0}}},
        {"a surrogate, which GTK refuses, mended",
         "[scores]\n" + row(1, "9", "a%ED%A0%80z", "", ""),
         {{9, "a\uFFFD\uFFFD\uFFFDz", "", 0}}},
        {"a NUL loses only its own line",
         "[scores]\n" + row(1, "1200", std::string("A\0nn", 4), "2026-03-04", "95") +
             row(2, "800", "Bob", "2025-12-31", "61"),
         {{1200, "", "2026-03-04", 95}, {800, "Bob", "2025-12-31", 61}}},
        {"a line that is no key loses only itself",
         "[scores]\nscore1=1200\nthis is no key\nname1=Ann\n=1\n" + row(2, "800", "Bob", "", ""),
         {{1200, "Ann", "", 0}, {800, "Bob", "", 0}}},
        {"a name that poses as keys is a name",
         "[scores]\n" + row(1, "7", "a=b [scores] score2=5", "", "") + row(2, "3", "Bob", "", ""),
         {{7, "a=b [scores] score2=5", "", 0}, {3, "Bob", "", 0}}},
        {"a key that only ends in a row's key is not it",
         "[scores]\nhighscore1=999\nscore1=5\n",
         {{5, "", "", 0}}},
        {"keys of another section are not the table's",
         "[scores]\n" + row(1, "7", "Ann", "", "") + "[other]\n" + row(2, "3", "Bob", "", ""),
         {{7, "Ann", "", 0}}},
        {"a section header that is none ends the table's keys",
         "[scores]\n" + row(1, "7", "Ann", "", "") + "[scores] and more\n" + row(2, "3", "Bob", "", ""),
         {{7, "Ann", "", 0}}},
        {"a file past 64 KiB: the line the limit cuts is not read", pastTheLimit, {{5, "", "", 0}}},
        {"Windows line ends", "[scores]\r\nscore1=12\r\nname1=Ann\r\n", {{12, "Ann", "", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeScores(c.text);
        // The count is not reset between cases, so a load also has to clear the rows of the case
        // before.
        LoadScores();
        EXPECT_EQ(table(), c.expected);
    }
}

TEST_F(ScoresFile, AMissingFileIsAnEmptyTable) {
    // A stale count, so that the 0 below can only come from the load.
    gScoreCount = 3;
    LoadScores();
    EXPECT_EQ(gScoreCount, 0);
}

TEST_F(ScoresFile, GamesEnterWhereTheirScoresBelongAndOnlyTheTenBestStay) {
    // Each score beats those before it, so each enters at index 0 and the table ends as 190 down
    // to 100.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(EnterScore(100 + 10 * i, "p", "2026-01-01", 1), 0);
    // 190 down to 100: a tie goes after the equal game already there, and the last one drops out.
    EXPECT_EQ(EnterScore(150, "tie", "", 0), 5);
    // The tie came in at 5, behind the 150 at index 4 that was there first.
    EXPECT_EQ(gScores[4].name, std::string("p"));
    EXPECT_EQ(gScoreCount, 10);
    // The tie pushed out the 100, so 110 is now last; a game that only equals it does not get in.
    EXPECT_EQ(gScores[9].score, 110);
    EXPECT_EQ(EnterScore(110, "equal to the last", "", 0), -1);
    EXPECT_EQ(EnterScore(0, "nothing scored", "", 0), -1);
    EXPECT_EQ(EnterScore(1000, "best", "", 0), 0);
    // The 1000 pushed out the 110.
    EXPECT_EQ(gScores[9].score, 120);
}

TEST_F(ScoresFile, ASaveComesBackAsItWentWhateverTheNames) {
    // Ten names fill the table exactly, and all get the same score, so ties keep them in this
    // order and the indices below match the list. "%41" must not come back as "A", nor "\\s" as a
    // blank.
    const char* names[] = {"Ann",      "a=b",      "line\nbreak",    "[scores]",       "%41",
                           "Zoë 東京", "score2=5", " leading blank", "back\\slash\\s", "a\xed\xa0\x80z"};
    for (const char* name : names) {
        sScoreRow game{10, "", "2026-12-21", 42};
        // Names are cleaned here, before the save, so the table in memory already holds what the
        // file will give back.
        SetScoreName(game, name);
        ASSERT_TRUE(SaveScoreEntry(game));
    }
    const std::vector<Row> before = table();
    ASSERT_EQ(before.size(), 10u);
    EXPECT_EQ(before[2].name, "line?break"); // a name is one line
    EXPECT_EQ(before[7].name, " leading blank");
    EXPECT_EQ(before[9].name, "a\uFFFD\uFFFD\uFFFDz"); // and UTF-8
    // Emptied so that the rows compared next can only come from the file.
    gScoreCount = 0;
    LoadScores();
    EXPECT_EQ(table(), before);
}

// The save reads the file again under its lock, with the same reader.
TEST_F(ScoresFile, AGarbledFileLosesNothingGoodToASave) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> expected;
    };
    // In the first case the damaged row has no usable score and goes, while the good row before it
    // stays. In the second, a line holding only a NUL must not hide the row after it, or the save
    // would write the table back without that row.
    const Case cases[] = {
        {"a row without its score",
         "[scores]\n" + row(1, "1200", "Ann", "2026-03-04", "95") + "score2=##\nname2=\x01\x02",
         {{1200, "Ann", "2026-03-04", 95}, {500, "Cy", "2026-12-21", 30}}},
        {"a NUL before more rows",
         "[scores]\n" + row(1, "1200", "Ann", "2026-03-04", "95") + std::string("\0\n", 2) +
             row(2, "900", "Dee", "2026-01-02", "70"),
         {{1200, "Ann", "2026-03-04", 95}, {900, "Dee", "2026-01-02", 70}, {500, "Cy", "2026-12-21", 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeScores(c.text);
        // With nothing in memory, the old rows can survive only if the save itself reads them from
        // the file.
        gScoreCount = 0;
        ASSERT_TRUE(SaveScoreEntry(sScoreRow{500, "Cy", "2026-12-21", 30}));
        gScoreCount = 0;
        LoadScores();
        EXPECT_EQ(table(), c.expected);
    }
}

TEST_F(ScoresFile, ASaveKeepsTheGamesAnotherCopySavedMeanwhile) {
    LoadScores(); // this copy starts with an empty table
    // Written after this copy's load, so its table in memory knows nothing of the 900. Saving that
    // table as it stands would lose the other game.
    writeScores("[scores]\n" + row(1, "900", "Other copy", "2026-12-20", "50"));
    ASSERT_TRUE(SaveScoreEntry(sScoreRow{300, "This copy", "2026-12-21", 20}));
    gScoreCount = 0;
    LoadScores();
    EXPECT_EQ(table(), (std::vector<Row>{{900, "Other copy", "2026-12-20", 50},
                                         {300, "This copy", "2026-12-21", 20}}));
}

// A file of every earlier version holds one table, "[scores]": it is Classic's, and a save into any
// table keeps it.
TEST_F(ScoresFile, EachTableReadsAndSavesItsOwnSectionAndAnOldFileIsClassics) {
    const std::string old =
        "[scores]\n" + row(1, "1200", "Ann", "2026-03-04", "95") + row(2, "800", "Bob", "2025-12-31", "61");
    const std::vector<Row> oldRows = {{1200, "Ann", "2026-03-04", 95}, {800, "Bob", "2025-12-31", 61}};
    const sScoreTable today = day("2099-06-15");
    struct Case {
        const char* name;
        sScoreTable saved;
        std::vector<Row> classic, relaxed, fast, daily;
    };
    const Row game{500, "Cy", "2026-12-21", 30};
    const Case cases[] = {
        {"a Classic game", kClassic, {oldRows[0], oldRows[1], game}, {}, {}, {}},
        {"a Relaxed game", kRelaxed, oldRows, {game}, {}, {}},
        {"a Fast game", kFast, oldRows, {}, {game}, {}},
        {"today's game", today, oldRows, {}, {}, {game}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeScores(old);
        EXPECT_EQ(tableInFile(kClassic), oldRows);
        EXPECT_EQ(tableInFile(kFast), std::vector<Row>{});
        // Needed after the two reads above, which left Fast as the table in view.
        gScoreTable = c.saved;
        ASSERT_TRUE(SaveScoreEntry(sScoreRow{game.score, "Cy", "2026-12-21", game.seconds}));
        // Taken before the reads below replace the rows in view.
        const std::vector<Row> inView = table();
        EXPECT_EQ(inView, tableInFile(c.saved)) << "the table saved into is the one in view";
        EXPECT_EQ(tableInFile(kClassic), c.classic);
        EXPECT_EQ(tableInFile(kRelaxed), c.relaxed);
        EXPECT_EQ(tableInFile(kFast), c.fast);
        EXPECT_EQ(tableInFile(today), c.daily);
        // rfind with position 0 matches only at the very start, so this asks whether the file
        // begins with Classic's section and its best row.
        EXPECT_EQ(saved().rfind("[scores]\nscore1=1200\n", 0), 0u)
            << "Classic's first, as older copies read it";
    }
}

// Dated after any day the tests run on, so that the day saved ends the 30 days kept.
TEST_F(ScoresFile, TodaysGameKeepsTheLast30DaysAndDropsOlderDaysAtASave) {
    // The day saved counts as the first of the 30, so 2099-05-17, 29 days before it, is the last
    // one kept. Relaxed's table has no date and does not age.
    const std::string kept = "[scores relaxed]\n" + row(1, "70", "Relaxed", "", "") + "[today 2099-06-14]\n" +
                             row(1, "60", "Yesterday", "", "") + "[today 2099-05-17]\n" +
                             row(1, "50", "29 days before", "", "");
    // One day past the limit, and the same day and month a year earlier, which a comparison that
    // overlooked the year would keep.
    const std::string dropped = "[today 2099-05-16]\n" + row(1, "40", "30 days before", "", "") +
                                "[today 2098-06-15]\n" + row(1, "30", "a year before", "", "");
    writeScores(kept + dropped);
    gScoreTable = day("2099-06-15");
    ASSERT_TRUE(SaveScoreEntry(sScoreRow{10, "Today", "2099-06-15", 1}));
    struct Case {
        const char* day;
        std::vector<Row> expected;
    };
    const Case cases[] = {
        {"2099-06-15", {{10, "Today", "2099-06-15", 1}}},
        {"2099-06-14", {{60, "Yesterday", "", 0}}},
        {"2099-05-17", {{50, "29 days before", "", 0}}},
        {"2099-05-16", {}},
        {"2098-06-15", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(tableInFile(day(c.day)), c.expected);
    }
    EXPECT_EQ(tableInFile(kRelaxed), (std::vector<Row>{{70, "Relaxed", "", 0}}));
    // An empty table could also mean rows that are in the file but not read, so the text itself is
    // searched.
    EXPECT_EQ(saved().find("30 days before"), std::string::npos) << saved();
}

// Thirty days of ten games under the longest names would pass the 64 KiB that are read of the file:
// the oldest days give way, and the newest stay whole.
TEST_F(ScoresFile, ASaveNeverWritesMoreThanIsReadOfTheFile) {
    // The longest name that leaves room for the terminating NUL. It is all '%', a character the
    // file spells as %25, so each one can take three bytes once saved.
    const std::string longName(kNameBytes - 1, '%');
    std::string text;
    // Newest day first, so whatever falls past the limit when the file is read belongs to the
    // oldest days.
    for (int back = 0; back < 30; ++back) {
        // Ten characters of date and the terminating NUL.
        char date[11];
        ASSERT_TRUE(DaysBefore("2099-06-15", back, date));
        text += std::string("[today ") + date + "]\n";
        for (int i = 1; i <= 10; ++i) text += row(i, "100", longName, "2099-01-01", "1");
    }
    writeScores(text);
    gScoreTable = day("2099-06-15");
    ASSERT_TRUE(SaveScoreEntry(sScoreRow{500, "Today", "2099-06-15", 1}));
    EXPECT_LE(saved().size(), 64u * 1024);
    // The day already had ten games at 100, so the 500 goes in first and one of those drops out.
    EXPECT_EQ(tableInFile(day("2099-06-15")).size(), 10u);
    EXPECT_EQ(tableInFile(day("2099-06-15"))[0].name, "Today");
    EXPECT_EQ(tableInFile(day("2099-06-14")).size(), 10u);
    EXPECT_EQ(tableInFile(day("2099-05-17")), std::vector<Row>{}) << "the oldest day gave way";
}

TEST_F(ScoresFile, TheBestScoreOfPrefsRawIsNotTouched) {
    gPrefs.hiscore = 77;
    // Far above 77, so a save that also raised the old best score would show.
    ASSERT_TRUE(SaveScoreEntry(sScoreRow{5000, "Ann", "", 1}));
    LoadScores();
    EXPECT_EQ(gPrefs.hiscore, 77);
}

} // namespace

namespace {

// A game recorded as the frame loop records one: a few frames, then its end.
void recordAGame(double score) {
    // The score is set before the recording begins, and the test below finds it in the header. The
    // recording is ended before SaveScoreEntry, after which it is found in a file named for the
    // row's pace, score, date and seconds.
    gScore = score;
    BeginRecording();
    for (int frame = 0; frame < 5; ++frame) TakeTheFrameInput(72);
    EndRecording();
}

bool exists(const std::string& path) {
    struct stat s {};
    // lstat looks at the path itself, so a link counts as existing whatever it points to.
    return lstat(path.c_str(), &s) == 0;
}

TEST_F(ScoresFile, TheBestGamesKeepTheirRecordingsAndGamesOffTheTableLoseThem) {
    const std::string replays = dir.file("share/vumo/replays/");
    for (int i = 1; i <= 10; ++i) {
        // Each game is recorded just before its row is saved, which is how a row gets its own
        // recording.
        recordAGame(100 * i);
        ASSERT_TRUE(SaveScoreEntry(sScoreRow{100.0 * i, "p", "2026-12-21", i}));
    }
    const std::string lowest = replays + "classic-100-2026-12-21-1.vumogame";
    ASSERT_TRUE(exists(lowest));
    EXPECT_STREQ(ReplayPathOf(gScores[9]), lowest.c_str()) << "the table's row finds its file";
    // As large as a recording can be, so one read takes in the whole file.
    unsigned char bytes[kReplayBytes];
    std::FILE* file = std::fopen((replays + "classic-1000-2026-12-21-10.vumogame").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const std::size_t size = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    sReplayHeader header{};
    ASSERT_EQ(CheckReplay(bytes, size, &header), EReplayFault::none);
    EXPECT_EQ(header.score, 1000);
    EXPECT_EQ(header.frames, 2u + 5u) << "the frame before its start, its own, and five more";

    // A better game pushes the lowest off the table, and its recording goes.
    recordAGame(2000);
    ASSERT_TRUE(SaveScoreEntry(sScoreRow{2000, "p", "2026-12-21", 20}));
    EXPECT_TRUE(exists(replays + "classic-2000-2026-12-21-20.vumogame"));
    EXPECT_FALSE(exists(lowest));
    // The 200 is now the lowest of the ten, and only the game that left the table lost its file.
    EXPECT_TRUE(exists(replays + "classic-200-2026-12-21-2.vumogame"));

    // A link where the next one to go would be is not followed: what it names stays.
    const std::string next = replays + "classic-200-2026-12-21-2.vumogame";
    dir.write("elsewhere", "not a recording");
    // The real recording makes way first, as symlink fails when the name is already taken.
    std::remove(next.c_str());
    ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), next.c_str()), 0);
    recordAGame(3000);
    // This save pushes the 200 off the table, so the game now removes the recording at the link's
    // path. Only the link may go; the file it points to has to keep its text.
    ASSERT_TRUE(SaveScoreEntry(sScoreRow{3000, "p", "2026-12-21", 30}));
    EXPECT_EQ(dir.read("elsewhere"), "not a recording");
}

} // namespace
