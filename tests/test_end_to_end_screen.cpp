// The real program's screen as the display allows it: full screen chosen in the dialog, and the page
// for a display whose visuals are all without acceleration (the system's GL library replaced by
// tests/slow_visuals_gl.cpp, which reports every visual as slow).
#include "end_to_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

struct Size {
    int width = 0, height = 0;
};

Size displaySize() {
    Size size;
    std::sscanf(commandOutput("xdotool getdisplaygeometry").c_str(), "%d %d", &size.width, &size.height);
    return size;
}

// The value of `key` in the build's url.ini, up to its line end.
std::string urlIniValue(const std::string& key) {
    std::ifstream file(VUMO_RUNTIME_DIR "/url.ini", std::ios::binary);
    const std::string ini{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 2;
    return ini.substr(start, ini.find_first_of("\r\n", start) - start);
}

class Screens : public EndToEnd {
protected:
    bool answerDialogWith(const std::string& first, const std::string& second) {
        const pid_t driver = spawnProcess({DIALOG_DRIVER, "Welcome to Vumo!", first, second});
        return waitForExit(driver) == 0;
    }
    void windowOrigin(int* x, int* y) {
        *x = *y = -1;
        const std::string geometry = commandOutput("xdotool getwindowgeometry " + window);
        const std::size_t at = geometry.find("Position: ");
        if (at != std::string::npos) std::sscanf(geometry.c_str() + at, "Position: %d,%d", x, y);
    }
    // Whether the window asks the desktop for no decorations (the Motif hints' third field).
    bool borderless() {
        const std::string hints = commandOutput("xprop -id " + window + " _MOTIF_WM_HINTS");
        unsigned flags = 0, functions = 0, decorations = 1;
        const std::size_t at = hints.find("= ");
        return at != std::string::npos &&
               std::sscanf(hints.c_str() + at, "= %x, %x, %x", &flags, &functions, &decorations) == 3 &&
               (flags & 2) != 0 && decorations == 0;
    }
    // The opener's recorded addresses, once it has had a moment: it runs on its own.
    std::string opened() {
        for (int i = 0; i < 50 && access(dir.file("opened").c_str(), F_OK) != 0; ++i) usleep(100000);
        return dir.read("opened");
    }

    const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
};

// Run on two displays: one whose only mode is the game's 640 x 480, where full screen is that mode
// and the window covers it, and a larger one without that mode, where the window goes borderless in
// its middle.
TEST_F(Screens, FullScreenFromTheDialogCoversTheScreenAndPlays) {
    const Size before = displaySize();
    start();
    ASSERT_TRUE(answerDialogWith("press:Play Full Screen", "press:Ok"));
    findWindow();

    int x = 0, y = 0;
    windowOrigin(&x, &y);
    EXPECT_EQ(x, (before.width - 640) / 2);
    EXPECT_EQ(y, (before.height - 480) / 2);
    if (before.width != 640 || before.height != 480) {
        EXPECT_TRUE(borderless());
    }

    // Play swells under the pointer once the game runs, and a click on it starts a game.
    const Screen idle = firstFrame();
    point(420, 440);
    captureUntil([&](const Screen& s) { return s.differs(idle, 375, 416, 470, 462); });
    click(420, 440);
    point(300, 470);
    captureUntil([&](const Screen& s) { return bottomRowFull(s, background); });

    click(580, 440); // Quit
    expectCleanEnd();
    const Size after = displaySize();
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
}

struct PagePress {
    const char* name;
    int x, y;
    bool fetchesDriver;
};

void PrintTo(const PagePress& press, std::ostream* out) {
    *out << press.name;
}

class NoAccelerationPage : public Screens, public ::testing::WithParamInterface<PagePress> {
protected:
    void SetUp() override {
        Screens::SetUp();
        setenv("SDL_OPENGL_LIBRARY", SLOW_VISUALS_GL, 1);
    }
    void TearDown() override {
        unsetenv("SDL_OPENGL_LIBRARY");
        Screens::TearDown();
    }
};

TEST_P(NoAccelerationPage, ThePressFetchesADriverOrContinuesToTheGame) {
    const PagePress& press = GetParam();
    start();
    ASSERT_TRUE(answerDialog("press:Ok"));
    findWindow();
    point(10, 10); // away from both buttons while the page comes up
    const Screen page = picture(VUMO_RUNTIME_DIR "/data/page1.jpg");
    captureUntil([&](const Screen& s) { return !s.differs(page, 0, 0, 640, 480); });

    click(press.x, press.y);
    if (press.fetchesDriver) {
        expectCleanEnd();
        EXPECT_EQ(opened(), urlIniValue("urldriver") + "\n");
        // The game never ran: it saves its preferences when it ends.
        EXPECT_NE(access(dir.file("prefs.raw").c_str(), F_OK), 0);
        return;
    }
    point(300, 470);
    firstFrame();
    click(580, 440); // Quit
    expectCleanEnd();
    EXPECT_NE(access(dir.file("opened").c_str(), F_OK), 0);
    EXPECT_EQ(access(dir.file("prefs.raw").c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, NoAccelerationPage,
                         ::testing::Values(PagePress{"driver_button", 570, 420, true},
                                           PagePress{"continue_button", 400, 420, false},
                                           PagePress{"outside_both_buttons", 100, 100, false}),
                         [](const ::testing::TestParamInfo<PagePress>& info) { return info.param.name; });

} // namespace
