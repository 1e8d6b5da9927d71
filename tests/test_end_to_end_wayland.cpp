// SPDX-License-Identifier: MIT
// The real program under Weston (tests/run_with_weston.sh), natively on Wayland and on X through
// Xwayland: F11 makes it full screen with the frame's shape kept, black bars beside it on a 16:9
// output, and a desktop that can draw no title bar for the window is said once, naming the package
// that brings one, as is one that cannot let the dialogs belong to the window; the window's
// application id is the desktop file's name. The screen is read back from the X window that shows
// Weston's output.
#include "end_to_end.h"
#include "layout/identity.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

const char kAdvice[] = "libdecor-0-plugin-1-cairo";
const char kNoForeign[] = "(no xdg-foreign)";
const std::string kAppId = layout::identity::appId;

std::size_t countOf(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// What the program printed, less the Wayland protocol's trace (WAYLAND_DEBUG), whose lines start with
// their time in brackets.
std::string ownLines(const std::string& printed) {
    std::string own;
    for (std::size_t at = 0, end; at < printed.size(); at = end + 1) {
        end = printed.find('\n', at);
        if (end == std::string::npos) end = printed.size();
        if (printed[at] != '[') own += printed.substr(at, end - at + 1);
    }
    return own;
}

bool black(const unsigned char* p) {
    return p[0] < 8 && p[1] < 8 && p[2] < 8;
}

// Full screen with the frame's shape: the frame's largest 4:3 area shows it (an empty cell of the field
// over the background), and every column beside that area is black.
bool fullScreenWithBars(const WindowShot& shot, const Screen& background) {
    const FrameArea area = frameArea(shot.width, shot.height);
    if (area.left < 8 ||
        !frameOf(shot).sameAs(background, layout::screen::cellX(0) + 15, layout::screen::cellY(1) + 15)) {
        return false;
    }
    for (int y = 0; y < shot.height; y += 7) {
        for (int x : {0, area.left / 2, area.left - 1, area.left + area.width, shot.width - 1}) {
            if (!black(shot.at(x, y))) return false;
        }
    }
    return true;
}

// The game window at the frame's own size anywhere on the screen: the centres of the field's corner
// cells, empty over the background, at their places in the frame.
bool windowShown(const WindowShot& shot, const Screen& background) {
    const int cells[][2] = {{0, 1}, {8, 1}, {0, 8}, {8, 8}};
    for (int top = 0; top + kFrameHeight <= shot.height; ++top) {
        for (int left = 0; left + kFrameWidth <= shot.width; ++left) {
            bool all = true;
            for (const auto& cell : cells) {
                const int x = layout::screen::cellX(cell[0]) + 15, y = layout::screen::cellY(cell[1]) + 15;
                const unsigned char* p = shot.at(left + x, top + y);
                const unsigned char* q = background.at(x, y);
                if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
    }
    return false;
}

class Wayland : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        window = getenv("WESTON_OUTPUT_WINDOW") ? getenv("WESTON_OUTPUT_WINDOW") : "";
        ASSERT_FALSE(window.empty()) << "run under tests/run_with_weston.sh";
        mkdir(dir.file("no-plugins").c_str(), 0755);
        // Under AddressSanitizer the program's leaks go unchecked here: SDL's Wayland driver leaves
        // memory in the libraries it loads for Wayland and unloads before the check, which can then
        // name neither them nor the program's own code. The X suites check the same game for leaks.
        // The build's own options stand; these add to them for the program's run.
        const char* options = getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
    }
};

TEST_F(Wayland, FullScreenKeepsTheFrameShapeAndMissingDecorationsAreSaidOnce) {
    struct Case {
        const char* name;
        const char* driver;
        bool onXwayland;
        bool withPlugin;
        std::size_t advice;
        std::size_t untiedDialogs; // the notes that the dialogs cannot belong to the window
    };
    const Case cases[] = {
        {"Wayland, libdecor without a plugin", "wayland", false, false, 1, 1},
        {"Wayland, libdecor's cairo plugin", "wayland", false, true, 0, 1},
        {"Xwayland", "x11", true, false, 0, 0},
    };
    const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
    const std::string hostDisplay = getenv("DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_VIDEODRIVER", c.driver, 1);
        // Each case starts in a window: the last one left full screen in its settings.
        setenv("XDG_CONFIG_HOME", dir.file("config-" + std::to_string(&c - cases)).c_str(), 1);
        if (c.withPlugin) {
            unsetenv("LIBDECOR_PLUGIN_DIR");
        } else {
            setenv("LIBDECOR_PLUGIN_DIR", dir.file("no-plugins").c_str(), 1);
        }
        if (c.onXwayland) setenv("DISPLAY", getenv("XWAYLAND_DISPLAY"), 1);
        setenv("WAYLAND_DEBUG", "client", 1);
        start();
        unsetenv("WAYLAND_DEBUG");
        setenv("DISPLAY", hostDisplay.c_str(), 1);
        ASSERT_TRUE(answerDialog("press:Ok"));
        WindowShot shot = shoot();
        for (int i = 0; i < 150 && !windowShown(shot, background); ++i) {
            usleep(100000);
            shot = shoot();
        }
        ASSERT_TRUE(windowShown(shot, background));
        // A key typed before the window had the focus went elsewhere: typed again while the window
        // still shows the frame at its own size, long after a taken key would have changed that.
        for (int i = 0; i < 150 && !fullScreenWithBars(shot, background); ++i) {
            if (i % 50 == 0 && windowShown(shot, background)) commandOutput("xdotool key F11");
            usleep(100000);
            shot = shoot();
        }
        EXPECT_TRUE(fullScreenWithBars(shot, background));
        kill(program, SIGTERM);
        expectCleanEnd();
        const std::string printed = dir.read("stderr");
        EXPECT_EQ(countOf(printed, kAdvice), c.advice) << ownLines(printed);
        // Weston has no xdg-foreign, to export the window by for the dialogs: said once, in the log.
        EXPECT_EQ(countOf(printed, kNoForeign), c.untiedDialogs) << ownLines(printed);
        // The application id docks group the window by, as the client asked the compositor for it.
        if (!c.onXwayland) {
            EXPECT_NE(printed.find("set_app_id(\"" + std::string(layout::identity::appId) + "\")"),
                      std::string::npos);
        }
    }
}

} // namespace
