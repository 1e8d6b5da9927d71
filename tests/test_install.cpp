// SPDX-License-Identifier: MIT
// The game as a player gets it: installed by `cmake --install` into a temporary prefix, and as the
// two Debian packages, checked by lintian and installed by dpkg into a temporary root. Each tree is
// read as a desktop reads it (the menu entry, the AppStream file, the manual page), every place that
// names the project's identity is held to the build's, the tree is made root's and read-only, and it
// is played end to end (tests/play_once.sh: dialog, Play, a throw, Quit) by a player who may write
// only a home of its own, where the best score must be kept.
#include "child_process.h"
#include "layout/effects.h"
#include "layout/identity.h"
#include "player.h"
#include "player_scripts.h"
#include "run_command.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace identity = layout::identity;

const std::string kDesktopEntry = "/share/applications/" + std::string(identity::appId) + ".desktop";
const std::string kMetainfo = "/share/metainfo/" + std::string(identity::appId) + ".metainfo.xml";

// What the vumo package holds below its prefix: the program and what the desktop reads of it.
std::set<std::string> programFiles() {
    std::set<std::string> files = {"/games/vumo",
                                   kDesktopEntry,
                                   kMetainfo,
                                   "/share/man/man6/vumo.6.gz",
                                   "/share/doc/vumo/copyright",
                                   "/share/doc/vumo/changelog.gz",
                                   "/share/icons/hicolor/scalable/apps/vumo.svg"};
    for (const char* size : {"16", "24", "32", "48", "64", "128", "256", "512"})
        files.insert(std::string("/share/icons/hicolor/") + size + "x" + size + "/apps/vumo.png");
    // The program's words in each language.
    std::istringstream languages(VUMO_LANGUAGES);
    for (std::string language; languages >> language;)
        files.insert("/share/locale/" + language + "/LC_MESSAGES/vumo.mo");
    return files;
}

// What vumo-data holds: everything under share/games/vumo.
std::set<std::string> dataFiles() {
    std::set<std::string> files = {"/share/doc/vumo-data/copyright", "/share/doc/vumo-data/changelog.gz",
                                   "/share/games/vumo/url.ini", "/share/games/vumo/help/help.html"};
    for (const char* picture : {"fond.tga", "mouse.tga", "sprites.tga", "page1.jpg"})
        files.insert(std::string("/share/games/vumo/data/") + picture);
    files.insert("/share/games/vumo/data/audio/willbe.ogg");
    // Each language's pictures with words and help page beside the English ones.
    std::istringstream languages(VUMO_LANGUAGES);
    for (std::string language; languages >> language;) {
        for (const char* picture : {"fond.tga", "sprites.tga", "page1.jpg"})
            files.insert("/share/games/vumo/data/" + language + "/" + picture);
        files.insert("/share/games/vumo/help/" + language + "/help.html");
    }
    for (const layout::effects::sEffect& effect : layout::effects::table)
        files.insert(std::string("/share/games/vumo/") + effect.file);
    return files;
}

// Every file of the installed game, below its prefix.
std::set<std::string> expectedFiles() {
    std::set<std::string> files = programFiles();
    const std::set<std::string> data = dataFiles();
    files.insert(data.begin(), data.end());
    return files;
}

// The lines of `text`, each below `prefix` cut off.
std::set<std::string> linesBelow(const std::string& text, const std::string& prefix) {
    std::set<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        if (text.compare(at, prefix.size(), prefix) == 0)
            lines.insert(text.substr(at + prefix.size(), end - at - prefix.size()));
    return lines;
}

// The installed tree `root`, whose files a player finds under `prefix`, as a desktop reads it.
void expectADesktopCitizen(const std::string& root, const std::string& prefix) {
    const std::string installed = root + prefix;
    EXPECT_EQ(linesBelow(run("cd '" + installed + "' && find . -type f").output, "."), expectedFiles());
    EXPECT_EQ(run("test -x '" + installed + "/games/vumo'").status, 0);

    const std::string entry = installed + kDesktopEntry;
    const Ran desktop = run("desktop-file-validate '" + entry + "'");
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    // The menu starts the program where the player's system has it, not where it was staged.
    EXPECT_EQ(run("grep -x 'Exec=" + prefix + "/games/vumo' '" + entry + "'").status, 0);
    // The menu offers the game in the player's language.
    EXPECT_EQ(run("grep -x 'Comment\\[fr\\]=Lancez la balle comme une catapulte.*' '" + entry + "'").status,
              0);

    const Ran metainfo = run("appstreamcli validate --no-net '" + installed + kMetainfo + "'");
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
    EXPECT_EQ(
        run("grep -q '<summary xml:lang=\"de\">Schleudere den Katapultball' '" + installed + kMetainfo + "'")
            .status,
        0);

    // The manual page formatted as man-db formats it, which reports every roff fault it meets.
    const std::string page = installed + "/share/man/man6/vumo.6.gz";
    const Ran manual =
        run("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z '" + page + "' >/dev/null");
    EXPECT_EQ(manual.status, 0);
    EXPECT_EQ(manual.output, "");

    // One identity: every file that names the desktop id, the home page, the maintainer or the other
    // addresses names the build's. The manual is read as the player reads it, its lines justified.
    const std::string appId = identity::appId, homePage = identity::homePage;
    const std::string maintainer = identity::maintainer;
    const std::string address =
        maintainer.substr(maintainer.find('<') + 1, maintainer.size() - maintainer.find('<') - 2);
    const std::string shown = "LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l '" + page + "'";
    struct Named {
        const char* what;
        std::string read; // the command that prints the file
        std::string text; // a line of it holds this
    };
    const Named named[] = {
        {"the menu entry's window class", "cat '" + entry + "'", "StartupWMClass=" + appId},
        {"the AppStream id", "cat '" + installed + kMetainfo + "'", "<id>" + appId + "</id>"},
        {"the entry AppStream launches", "cat '" + installed + kMetainfo + "'",
         ">" + appId + ".desktop</launchable>"},
        {"the AppStream home page", "cat '" + installed + kMetainfo + "'",
         "<url type=\"homepage\">" + homePage + "</url>"},
        {"the manual's home page", shown, homePage},
        {"the manual's maintainer", shown, address},
        {"the copyright's contact", "cat '" + installed + "/share/doc/vumo/copyright'",
         "Upstream-Contact: " + maintainer},
        {"the copyright's source", "cat '" + installed + "/share/doc/vumo-data/copyright'",
         "Source: " + homePage},
        {"the changelog's maintainer", "zcat '" + installed + "/share/doc/vumo/changelog.gz'",
         " -- " + maintainer + "  "},
        {"the page of more games", "cat '" + installed + "/share/games/vumo/url.ini'",
         "urlsite=" + std::string(identity::moreGames) + "\r"},
        {"the drivers page", "cat '" + installed + "/share/games/vumo/url.ini'",
         "urldriver=" + std::string(identity::driversPage) + "\r"},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.what);
        const Ran printed = run(n.read);
        EXPECT_EQ(printed.status, 0) << printed.output;
        bool held = false;
        for (const std::string& line : linesBelow(printed.output, ""))
            held = held || line.find(n.text) != std::string::npos;
        EXPECT_TRUE(held) << n.text << " in:\n" << printed.output;
    }
}

// The record a game starts from when the player has none: a best score of 0 that a throw beats, music
// off, effects on, reserved bytes that must come back.
std::string seedRecord() {
    std::string record(8, '\0');
    record += std::string{0, 1} + "SEEDED";
    return record;
}

// The tree made root's and read-only, with a first record among the game's data, then one scripted
// game of `program` in it by the player. The game must end well, having read that record and saved
// it, the best score raised, in the player's data directory, made for the player. Its window, asked in
// the middle of the game, has the class `wmClass` as both its name and class.
void expectPlayedReadOnly(const std::string& root, const std::string& dataDirectory,
                          const std::string& program, const std::string& wmClass) {
    { std::ofstream(dataDirectory + "/prefs.raw", std::ios::binary) << seedRecord(); }
    ASSERT_EQ(
        run("chmod -R a+rX,a-w '" + root + "'" + (playsAsNobody() ? " && chown -R 0:0 '" + root + "'" : ""))
            .status,
        0);
    TempDir home, output;
    output.write("stderr", "");
    ASSERT_TRUE(handOverToPlayer({home.path(), output.path(), output.file("stderr")}));
    const std::string askClass = "PLAY_ONCE_DURING=for w in $(xdotool search --onlyvisible --pid $VUMO_PID); "
                                 "do xprop -id $w WM_CLASS; done > '" +
                                 output.file("class") + "'";
    const pid_t game =
        spawnProcess(asPlayer(home.path(), {"env", "SDL_AUDIODRIVER=dummy", askClass,
                                            playerScript("run_with_accessibility.sh"),
                                            playerScript("play_once.sh"), output.path(), "7", program}),
                     output.file("log"));
    const int status = waitForExit(game, 120);
    EXPECT_EQ(status, 0) << "124: did not end in time, 125: no game window\nprogram: "
                         << output.read("stderr") << "\nharness: " << output.read("log");
    EXPECT_EQ(output.read("class"), "WM_CLASS(STRING) = \"" + wmClass + "\", \"" + wmClass + "\"\n");
    // So that the tree can be removed by a suite that is not root.
    run("chmod -R u+w '" + root + "'");
}

// The name of the one menu entry installed under `installed`, less its ".desktop": what docks match
// the window's class against to group it with the entry.
std::string desktopId(const std::string& installed) {
    const std::set<std::string> ids =
        linesBelow(run("cd '" + installed + "/share/applications' && ls *.desktop").output, "");
    EXPECT_EQ(ids.size(), 1u);
    const std::string id = ids.empty() ? "" : *ids.begin();
    return id.substr(0, id.rfind(".desktop"));
}

TEST(Install, IntoAPrefixForTheDesktopAndPlaysFromAReadOnlyTree) {
    TempDir stage;
    const Ran installed =
        run("DESTDIR='" + stage.path() + "' cmake --install '" VUMO_BUILD_DIR "' --prefix /usr");
    ASSERT_EQ(installed.status, 0) << installed.output;
    expectADesktopCitizen(stage.path(), "/usr");
    expectPlayedReadOnly(stage.path(), stage.path() + "/usr/share/games/vumo",
                         stage.path() + "/usr/games/vumo", desktopId(stage.path() + "/usr"));
}

// The files a package holds, below the prefix /usr.
std::set<std::string> filesOf(const std::string& package) {
    return linesBelow(run("dpkg-deb -c '" + package + "' | awk '$1 ~ /^-/ { print $6 }'").output, "./usr");
}

std::string field(const std::string& package, const char* name) {
    const Ran read = run("dpkg-deb -f '" + package + "' " + name);
    return read.output.empty() ? "" : read.output.substr(0, read.output.size() - 1);
}

// `packages` installed by dpkg into `root`, recorded in the administrative directory `admin`, which
// starts as a copy of the system's, so that dpkg checks the packages' dependencies against what the
// system has. The system's packages are given empty file lists there: none of their files is in the
// root.
Ran installWithDpkg(const std::string& admin, const std::string& root, const std::string& packages) {
    if (run("test -f '" + admin + "/status'").status != 0) {
        const Ran made = run("cd '" + admin +
                             "' && mkdir -p updates info triggers && touch available && "
                             "cp /var/lib/dpkg/status status && "
                             "dpkg-query -W -f '${binary:Package}.list\\n' | (cd info && xargs touch)");
        if (made.status != 0) return made;
    }
    return run("dpkg --force-not-root --log=/dev/null --no-triggers --admindir='" + admin + "' --instdir='" +
               root + "' --install " + packages);
}

TEST(Package, TwoPackagesLintianCleanThatInstallWithDpkgAndPlay) {
    TempDir out, admin, root;
    const Ran packaged =
        run("VUMO_BUILD_DIR='" VUMO_BUILD_DIR "' VUMO_PACKAGE_DIR='" + out.path() + "' '" PACKAGE_SCRIPT "'");
    ASSERT_EQ(packaged.status, 0) << packaged.output;
    const Ran architecture = run("dpkg --print-architecture");
    ASSERT_EQ(architecture.status, 0);
    const std::string arch = architecture.output.substr(0, architecture.output.size() - 1);
    const std::string program = out.path() + "/vumo_" VUMO_VERSION "_" + arch + ".deb";
    const std::string data = out.path() + "/vumo-data_" VUMO_VERSION "_all.deb";
    // The script's last two lines name them, the program's first.
    EXPECT_NE(packaged.output.find("\n" + program + "\n" + data + "\n"), std::string::npos)
        << packaged.output;

    const Ran lintian =
        run("lintian --pedantic --display-info --fail-on error,warning '" + program + "' '" + data + "'");
    std::printf("lintian:\n%s", lintian.output.c_str());
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    for (const char* level : {"E: ", "W: "})
        EXPECT_TRUE(linesBelow(lintian.output, level).empty()) << lintian.output;

    // The data is the same on every architecture; the program needs its own version of it.
    EXPECT_EQ(filesOf(program), programFiles());
    EXPECT_EQ(filesOf(data), dataFiles());
    struct Field {
        std::string package;
        const char* name;
        std::string value;
    };
    const Field fields[] = {
        {program, "Package", "vumo"},
        {program, "Architecture", arch},
        {data, "Package", "vumo-data"},
        {data, "Architecture", "all"},
        {program, "Maintainer", identity::maintainer},
        {data, "Maintainer", identity::maintainer},
        {program, "Homepage", identity::homePage},
        {data, "Homepage", identity::homePage},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.package + " " + f.name);
        EXPECT_EQ(field(f.package, f.name), f.value);
    }
    EXPECT_EQ(field(program, "Depends").rfind("vumo-data (= " VUMO_VERSION "), ", 0), 0u)
        << field(program, "Depends");

    // Stripped as Debian strips: no symbols, no debugging data, no compilers' names.
    TempDir unpacked;
    ASSERT_EQ(run("dpkg-deb -x '" + program + "' '" + unpacked.path() + "'").status, 0);
    const Ran sections = run("readelf -SW '" + unpacked.path() + "/usr/games/vumo'");
    ASSERT_EQ(sections.status, 0) << sections.output;
    for (const char* section : {" .symtab ", " .debug_info ", " .comment "})
        EXPECT_EQ(sections.output.find(section), std::string::npos) << section << " kept";

    const Ran alone = installWithDpkg(admin.path(), root.path(), "'" + program + "'");
    EXPECT_NE(alone.status, 0) << alone.output;
    EXPECT_NE(alone.output.find("vumo depends on vumo-data (= " VUMO_VERSION ")"), std::string::npos)
        << alone.output;
    const Ran both = installWithDpkg(admin.path(), root.path(), "'" + data + "' '" + program + "'");
    ASSERT_EQ(both.status, 0) << both.output;
    for (const char* name : {"vumo", "vumo-data"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run("dpkg-query --admindir='" + admin.path() + "' -W -f '${Status}' " + name).output,
                  "install ok installed");
    }
    expectADesktopCitizen(root.path(), "/usr");
    expectPlayedReadOnly(root.path(), root.path() + "/usr/share/games/vumo", root.path() + "/usr/games/vumo",
                         desktopId(root.path() + "/usr"));
}

} // namespace
