// SPDX-License-Identifier: MIT
// The real program under Xvfb: its dialog answered through the accessibility tree, its window driven
// by xdotool with the real pointer and read back from the screen. With VUMO_SCREENSHOTS set to a
// directory, the dialog, the game over and a game in progress are saved there as pictures.
#include "end_to_end.h"

#include "layout/sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST_F(EndToEnd, APlayerStartsAGameScoresAndQuits) {
    start();
    if (getenv("VUMO_SCREENSHOTS")) {
        const std::string dialog =
            commandOutput("xdotool search --sync --onlyvisible --name '^Welcome to Vumo!$' | head -n 1");
        usleep(500000);
        saveScreenshot(dialog.substr(0, dialog.find('\n')), "dialog.png");
    }
    ASSERT_TRUE(answerDialog("press:Ok"));
    findWindow();
    point(300, 470); // away from every button

    // The first frames: the empty field over the background, the game-over picture over it, no cube.
    const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
    const Screen over = firstFrame();
    saveScreenshot(window, "game_over.png");
    for (int r = 1; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int x = 22 + 33 * c + 15, y = 23 + 31 * r + 15;
            const bool underGameOver = 100 <= x && x < 227 && 140 <= y && y < 171;
            EXPECT_EQ(over.sameAs(background, x, y), !underGameOver) << c << ", " << r;
        }
    }

    // Shown once, the still start screen is left alone: nothing on it moves, so no frame is presented
    // again; the pointer moving over it is. The pointer is put down anew, so that the frame showing it
    // has been presented before the count begins, however late a loaded machine drew the first ones.
    point(310, 470);
    X11Client display;
    EXPECT_EQ(display.presentsOver(std::stoul(window), 1500), 0)
        << "frames presented on the still start screen";

    // Live menus: Play swells under the pointer.
    EXPECT_GT(display.presentsOver(std::stoul(window), 0, [&] { point(420, 440); }), 0);
    captureUntil([&](const Screen& s) { return s.differs(over, 375, 416, 470, 462); });

    // Play fills the entry row at once, nine cubes that fall together to the bottom of the field.
    click(420, 440);
    point(300, 470);
    captureUntil([&](const Screen& s) { return bottomRowFull(s, background); });
    usleep(300000); // the ball comes back once the field has settled
    const Screen settled = capture();
    EXPECT_FALSE(settled.differs(over, 384, 321, 440, 343)); // the score still reads 0

    throwBall();
    captureUntil([&](const Screen& s) { return s.differs(settled, 384, 321, 440, 343); });
    saveScreenshot(window, "game.png");

    // Quit ends the program cleanly, leaving its preferences beside it.
    click(580, 440);
    expectCleanEnd();
    struct stat prefs {};
    ASSERT_EQ(stat(dir.file("prefs.raw").c_str(), &prefs), 0);
    EXPECT_EQ(prefs.st_size, 16);
}

// The frame's Play button as the game draws it from `folder`'s pictures ("" for English, "fr/"...): the
// sheet's button over the background, through its alpha.
std::string playButtonOf(const std::string& folder) {
    const Screen background = picture((VUMO_RUNTIME_DIR "/data/" + folder + "fond.tga").c_str());
    SDL_Surface* loaded = IMG_Load((VUMO_RUNTIME_DIR "/data/" + folder + "sprites.tga").c_str());
    SDL_Surface* sheet = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    std::string button;
    const layout::sRect& play = layout::sheet::play;
    for (int y = 0; sheet && y < play.height(); ++y)
        for (int x = 0; x < play.width(); ++x) {
            const auto* s = static_cast<const unsigned char*>(sheet->pixels) + (play.y1 + y) * sheet->pitch +
                            (play.x1 + x) * 4;
            const unsigned char* b = background.at(layout::screen::playX + x, layout::screen::playY + y);
            for (int c = 0; c < 3; ++c) button += char((s[c] * s[3] + b[c] * (255 - s[3]) + 127) / 255);
        }
    SDL_FreeSurface(sheet);
    SDL_FreeSurface(loaded);
    return button;
}

// How far the frame's Play button lies from `button`, summed over its pixels' channels.
long distance(const Screen& frame, const std::string& button) {
    long apart = 0;
    const layout::sRect& play = layout::sheet::play;
    for (int y = 0, i = 0; y < play.height(); ++y)
        for (int x = 0; x < play.width(); ++x)
            for (int c = 0; c < 3; ++c, ++i)
                apart += std::abs(frame.at(layout::screen::playX + x, layout::screen::playY + y)[c] -
                                  static_cast<unsigned char>(button[i]));
    return apart;
}

// The language the environment asks for, in the dialog and in the pictures: the Play button on screen is
// the language's own picture, not another's; a language the game lacks is English.
TEST_F(EndToEnd, TheGameSpeaksTheLanguageTheEnvironmentAsksFor) {
    struct Case {
        const char* name;
        const char* variable;
        const char* value;
        const char* caption;
        const char* ok;
        const char* quit;
        const char* folder; // of the pictures expected
    };
    const Case cases[] = {
        {"LANGUAGE=fr", "LANGUAGE", "fr", "Bienvenue dans Vumo!", "Valider", "Quitter", "fr/"},
        {"LANG of a French locale the system lacks", "LANG", "fr_FR.UTF-8", "Bienvenue dans Vumo!", "Valider",
         "Quitter", "fr/"},
        {"an unknown language, then German", "LANGUAGE", "tlh:de", "Willkommen bei Vumo!", "OK", "Beenden",
         "de/"},
        {"an unknown language", "LANGUAGE", "tlh", "Welcome to Vumo!", "Ok", "Quit", ""},
    };
    const char* folders[] = {"", "fr/", "de/", "es/"};
    const char* suites = getenv("LANGUAGE");
    const std::string suiteLanguage = suites ? suites : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's variable alone chooses.
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(variable);
        setenv(c.variable, c.value, 1);
        setenv("CANCEL_LABEL", c.quit, 1);
        start();
        const pid_t driver = spawnProcess({DIALOG_DRIVER, c.caption, std::string("press:") + c.ok});
        EXPECT_EQ(waitForExit(driver), 0);
        findWindow();
        point(300, 470); // away from every button
        const Screen frame = firstFrame();
        const long own = distance(frame, playButtonOf(c.folder));
        for (const char* other : folders) {
            if (std::string(other) == c.folder) continue;
            EXPECT_LT(own * 4, distance(frame, playButtonOf(other)))
                << "the Play button is " << (*other ? other : "English") << "'s";
        }
        click(580, 440);
        expectCleanEnd();
        unsetenv(c.variable);
        window.clear();
    }
    setenv("LANGUAGE", suiteLanguage.c_str(), 1);
}

TEST_F(EndToEnd, QuitInTheDialogEndsBeforeAnyWindow) {
    start();
    ASSERT_TRUE(answerDialog("press:Quit"));
    expectCleanEnd();
    EXPECT_NE(access(dir.file("prefs.raw").c_str(), F_OK), 0);
}

// The command line as a desktop program answers it, and a run that cannot open its window: the status,
// and words of what it printed on standard output and standard error.
TEST_F(EndToEnd, CommandLinesEndWithTheirStatus) {
    struct Case {
        const char* name;
        const char* arguments;
        bool withDisplay;
        int status;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {"help", "--help", true, 0, "Usage: vumo [--help | --version | --replay FILE]", ""},
        {"version", "--version", true, 0, "vumo " VUMO_VERSION "\n", ""},
        {"the first option answered", "--version --help", true, 0, "vumo " VUMO_VERSION, ""},
        {"an unknown option", "--fullscreen", true, 2, "",
         "unknown option '--fullscreen'\nTry 'vumo --help'"},
        {"an argument", "scores.ini", true, 2, "", "unknown argument 'scores.ini'"},
        {"no display", "", false, 1, "", "no display"},
        {"a replay without its file", "--replay", true, 2, "", "--replay needs the file of a recorded game"},
        {"a replay of no file", "--replay nowhere.vumogame", false, 1, "", "nowhere.vumogame\n\nThere is no"},
        {"a garbled replay", "--replay garbled.vumogame", false, 1, "", "cut short or damaged"},
        {"a replay of another version", "--replay other.vumogame", false, 1, "", "another version of Vumo!"},
    };
    // Refused before any window opens, the box's words on standard error where no display shows it.
    std::string header("VUMOGAME\x01\x01" VUMO_VERSION, 10 + sizeof VUMO_VERSION - 1);
    header.resize(59, '\0');
    header[58] = 72; // the drain's first cell
    dir.write("garbled.vumogame", header + "\x80");
    header[10] = '0';
    dir.write("other.vumogame", header);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string status = commandOutput("cd '" + dir.path() + "' && " +
                                                 (c.withDisplay ? "" : "env -u DISPLAY -u WAYLAND_DISPLAY ") +
                                                 "./vumo " + c.arguments + " >out 2>err; echo $?");
        EXPECT_EQ(status, std::to_string(c.status));
        EXPECT_NE(dir.read("out").find(c.out), std::string::npos) << dir.read("out");
        EXPECT_NE(dir.read("err").find(c.err), std::string::npos) << dir.read("err");
        if (*c.out == '\0') {
            EXPECT_EQ(dir.read("out"), "");
        }
    }
    EXPECT_NE(access(dir.file("prefs.raw").c_str(), F_OK), 0) << "no run got as far as the game";
}

} // namespace
