// The game as a player gets it: installed by `cmake --install` into a temporary prefix, and as the
// Debian package, checked by lintian and unpacked into a temporary root. Each tree is read as a
// desktop reads it (the menu entry, the AppStream file, the manual page), made root's and read-only,
// and played end to end (tests/play_once.sh: dialog, Play, a throw, Quit) by a player who may write
// only a home of its own, where the best score must be kept.
#include "child_process.h"
#include "layout/effects.h"
#include "player.h"
#include "player_scripts.h"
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

namespace {

struct Ran {
    int status;
    std::string output; // standard output and standard error
};

Ran run(const std::string& command) {
    Ran ran{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return ran;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) ran.output += buffer;
    const int status = pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

const char kAppId[] = "example.vumo.vumo";

// Every file of the installed game, below its prefix.
std::set<std::string> expectedFiles() {
    std::set<std::string> files = {"/games/vumo",
                                   "/share/applications/" + std::string(kAppId) + ".desktop",
                                   "/share/metainfo/" + std::string(kAppId) + ".metainfo.xml",
                                   "/share/man/man6/vumo.6.gz",
                                   "/share/doc/vumo/copyright",
                                   "/share/doc/vumo/changelog.gz",
                                   "/share/icons/hicolor/scalable/apps/vumo.svg",
                                   "/share/games/vumo/url.ini",
                                   "/share/games/vumo/help/help.html"};
    for (const char* size : {"16", "24", "32", "48", "64", "128", "256", "512"})
        files.insert(std::string("/share/icons/hicolor/") + size + "x" + size + "/apps/vumo.png");
    for (const char* picture : {"fond.tga", "mouse.tga", "sprites.tga", "page1.jpg"})
        files.insert(std::string("/share/games/vumo/data/") + picture);
    files.insert("/share/games/vumo/data/audio/willbe.ogg");
    // Each language's catalogue, and its pictures with words and help page beside the English ones.
    std::istringstream languages(VUMO_LANGUAGES);
    for (std::string language; languages >> language;) {
        files.insert("/share/locale/" + language + "/LC_MESSAGES/vumo.mo");
        for (const char* picture : {"fond.tga", "sprites.tga", "page1.jpg"})
            files.insert("/share/games/vumo/data/" + language + "/" + picture);
        files.insert("/share/games/vumo/help/" + language + "/help.html");
    }
    for (const layout::effects::sEffect& effect : layout::effects::table)
        files.insert(std::string("/share/games/vumo/") + effect.file);
    return files;
}

// The window class the installed menu entry tells docks to group its windows by.
std::string startupWmClass(const std::string& installed) {
    const Ran found =
        run("sed -n 's/^StartupWMClass=//p' '" + installed + "/share/applications/" + kAppId + ".desktop'");
    return found.output.empty() ? "" : found.output.substr(0, found.output.size() - 1);
}

// The installed tree `root`, whose files a player finds under `prefix`, as a desktop reads it.
void expectADesktopCitizen(const std::string& root, const std::string& prefix) {
    const std::string installed = root + prefix;
    const Ran found = run("cd '" + installed + "' && find . -type f | cut -c2-");
    std::set<std::string> files;
    for (std::size_t at = 0, end; (end = found.output.find('\n', at)) != std::string::npos; at = end + 1)
        files.insert(found.output.substr(at, end - at));
    EXPECT_EQ(files, expectedFiles());
    EXPECT_EQ(run("test -x '" + installed + "/games/vumo'").status, 0);

    const std::string entry = installed + "/share/applications/" + kAppId + ".desktop";
    const Ran desktop = run("desktop-file-validate '" + entry + "'");
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    // The menu starts the program where the player's system has it, not where it was staged.
    EXPECT_EQ(run("grep -x 'Exec=" + prefix + "/games/vumo' '" + entry + "'").status, 0);
    EXPECT_EQ(startupWmClass(installed), kAppId);
    // The menu offers the game in the player's language.
    EXPECT_EQ(run("grep -x 'Comment\\[fr\\]=Lancez la balle comme une catapulte.*' '" + entry + "'").status,
              0);

    const Ran metainfo =
        run("appstreamcli validate --no-net '" + installed + "/share/metainfo/" + kAppId + ".metainfo.xml'");
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
    EXPECT_EQ(run("grep -q '<summary xml:lang=\"de\">Schleudere den Katapultball' '" + installed +
                  "/share/metainfo/" + kAppId + ".metainfo.xml'")
                  .status,
              0);

    // The manual page formatted as man-db formats it, which reports every roff fault it meets.
    const Ran manual = run("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z '" + installed +
                           "/share/man/man6/vumo.6.gz' >/dev/null");
    EXPECT_EQ(manual.status, 0);
    EXPECT_EQ(manual.output, "");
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

TEST(Install, IntoAPrefixForTheDesktopAndPlaysFromAReadOnlyTree) {
    TempDir stage;
    const Ran installed =
        run("DESTDIR='" + stage.path() + "' cmake --install '" VUMO_BUILD_DIR "' --prefix /usr");
    ASSERT_EQ(installed.status, 0) << installed.output;
    expectADesktopCitizen(stage.path(), "/usr");
    expectPlayedReadOnly(stage.path(), stage.path() + "/usr/share/games/vumo",
                         stage.path() + "/usr/games/vumo", startupWmClass(stage.path() + "/usr"));
}

TEST(Package, HasNoLintianErrorAndPlaysUnpacked) {
    TempDir out, root;
    const Ran packaged =
        run("VUMO_BUILD_DIR='" VUMO_BUILD_DIR "' VUMO_PACKAGE_DIR='" + out.path() + "' '" PACKAGE_SCRIPT "'");
    ASSERT_EQ(packaged.status, 0) << packaged.output;
    const std::string deb =
        packaged.output.substr(packaged.output.rfind('\n', packaged.output.size() - 2) + 1);
    const std::string package = deb.substr(0, deb.size() - 1);

    const Ran lintian = run("lintian --fail-on error '" + package + "'");
    std::printf("lintian:\n%s", lintian.output.c_str());
    EXPECT_EQ(lintian.status, 0) << lintian.output;

    ASSERT_EQ(run("dpkg-deb -x '" + package + "' '" + root.path() + "'").status, 0);
    expectADesktopCitizen(root.path(), "/usr");
    expectPlayedReadOnly(root.path(), root.path() + "/usr/share/games/vumo", root.path() + "/usr/games/vumo",
                         startupWmClass(root.path() + "/usr"));
}

} // namespace
