// SPDX-License-Identifier: MIT
// The running game's dialogs when it is a native Wayland client, under sway (tests/run_with_sway.sh),
// whose xdg-foreign lets them belong to the game window: with the game full screen, the table of best
// games, the box that says the help page cannot be opened and the settings window are shown over it
// (sway keeps a window that does not belong to the full-screen one behind it), in its middle; the
// screen shows each there.
#include "end_to_end.h"
#include "layout/identity.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string kAppId = layout::identity::appId;

// A window as sway's tree tells it.
struct sView {
    std::string appId;
    bool visible = false;
    bool fullScreen = false;
    int x = 0, y = 0, width = 0, height = 0;
};

// Every window sway manages, one line each: its application id, whether sway shows it, whether it is
// full screen, and its place on the output.
std::vector<sView> views() {
    const std::string lines = commandOutput(
        "swaymsg -r -t get_tree | python3 -c 'import json, sys\n"
        "def walk(n):\n"
        "    if n.get(\"app_id\"):\n"
        "        r = n[\"rect\"]\n"
        "        print(n[\"app_id\"], int(bool(n[\"visible\"])), int(n[\"fullscreen_mode\"] != 0),"
        " r[\"x\"], r[\"y\"], r[\"width\"], r[\"height\"])\n"
        "    for c in n[\"nodes\"] + n[\"floating_nodes\"]: walk(c)\n"
        "walk(json.load(sys.stdin))'");
    std::vector<sView> found;
    std::istringstream stream(lines);
    sView view;
    while (stream >> view.appId >> view.visible >> view.fullScreen >> view.x >> view.y >> view.width >>
           view.height) {
        found.push_back(view);
    }
    return found;
}

bool light(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

class WaylandDialogs : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        ASSERT_NE(getenv("SWAYSOCK"), nullptr) << "run under tests/run_with_sway.sh";
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        // SDL's Wayland driver leaves memory in the libraries it unloads before the leak check, as
        // the Wayland suite explains; the X suites check the same game for leaks.
        const char* options = getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
        // The help page's opener fails, so that F1 brings its box.
        dir.write("bin/xdg-open", "#!/bin/sh\nexit 4\n");
    }

    // The game's window once sway shows it full screen; false when it is not so within 15 s.
    bool fullScreenGame(sView* game) {
        for (int i = 0; i < 150; ++i) {
            for (const sView& view : views()) {
                if (view.appId == kAppId && view.fullScreen) {
                    *game = view;
                    return true;
                }
            }
            usleep(100000);
        }
        return false;
    }
    // The first window that is not the game's, `key` typed at the game every five seconds until it
    // comes (one typed before the game had the focus went elsewhere); false when none comes in 15 s.
    bool dialogOpenedBy(const char* key, sView* dialog) {
        for (int i = 0; i < 150; ++i) {
            if (i % 50 == 0) commandOutput(std::string("xdotool key ") + key);
            for (const sView& view : views()) {
                if (view.appId != kAppId) {
                    *dialog = view;
                    return true;
                }
            }
            usleep(100000);
        }
        return false;
    }
    // The screen shows GTK's light window in the dialog's middle, where the game's frame is dark.
    static bool shownOnScreen(const sView& dialog) {
        WindowShot shot;
        X11Client display;
        const unsigned long root =
            std::stoul(commandOutput("xwininfo -root | awk '/Window id/ {print $4}'"), nullptr, 0);
        if (!display.windowPixels(root, &shot.width, &shot.height, &shot.rgb)) return false;
        int lit = 0, all = 0;
        for (int y = dialog.y + dialog.height / 4; y < dialog.y + dialog.height * 3 / 4; y += 9) {
            for (int x = dialog.x + dialog.width / 4; x < dialog.x + dialog.width * 3 / 4; x += 9) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return false;
                lit += light(shot.at(x, y));
                ++all;
            }
        }
        return all > 0 && lit * 2 > all;
    }
};

TEST_F(WaylandDialogs, DialogsAreShownOverTheFullScreenGame) {
    struct Case {
        const char* name;
        const char* key;
        std::vector<std::string> answer; // the dialog driver's words
    };
    const Case cases[] = {
        {"the table of best games, by S", "s", {DIALOG_DRIVER, "Best games", "press:Ok"}},
        {"the help page's box, by F1", "F1", {DIALOG_DRIVER, "--box", "press:OK"}},
        {"the settings window, by F2", "F2", {DIALOG_DRIVER, "Settings", "press:Close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts as a player's first game: the settings the last one left stay its own.
        setenv("XDG_CONFIG_HOME", dir.file("config-" + std::to_string(&c - cases)).c_str(), 1);
        start();
        ASSERT_TRUE(answerDialog("press:Play Full Screen", "press:Ok"));
        sView game, dialog;
        ASSERT_TRUE(fullScreenGame(&game));
        ASSERT_TRUE(dialogOpenedBy(c.key, &dialog));
        // A window that does not belong to the full-screen one opens behind it, out of sight.
        for (int i = 0; i < 50 && !dialog.visible; ++i) {
            usleep(100000);
            for (const sView& view : views()) {
                if (view.appId != kAppId) dialog = view;
            }
        }
        EXPECT_TRUE(dialog.visible) << "sway shows the dialog over the game";
        EXPECT_NEAR(2 * dialog.x + dialog.width, 2 * game.x + game.width, 4) << "across";
        EXPECT_NEAR(2 * dialog.y + dialog.height, 2 * game.y + game.height, 4) << "down";
        EXPECT_TRUE(shownOnScreen(dialog));
        EXPECT_EQ(waitForExit(spawnProcess(c.answer)), 0);
        kill(program, SIGTERM);
        expectCleanEnd();
        EXPECT_EQ(dir.read("stderr").find("xdg-foreign"), std::string::npos) << "the export worked";
    }
}

} // namespace
