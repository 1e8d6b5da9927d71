// SPDX-License-Identifier: MIT
// The page shown on a renderer without acceleration: the game's own page picture in a real window,
// answered with the real pointer (xdotool on Xvfb).
#include "game/game.h"
#include "srcs/KInput.h"
#include "srcs/KMiscTools.h"
#include "srcs/KWindow.h"

#include "temp_dir.h"
#include "tests/x11_client.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class NoAccelerationPage : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        fenetre = new KWindow;
        ASSERT_TRUE(fenetre->createGameWindow(640, 480, 32, true, "Vumo! page test"));
        windowId = commandOutput("xdotool search --sync --name '^Vumo! page test$' | head -n 1");
    }
    static void TearDownTestSuite() {
        delete fenetre;
        fenetre = nullptr;
    }

protected:
    void SetUp() override {
        ASSERT_FALSE(windowId.empty());
        // The page picture is the game's own, beside the program in the build tree.
        std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                      VUMO_RUNTIME_DIR);
        std::snprintf(urlDriver, sizeof urlDriver, "https://drivers.example/page");
        opener.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opener.file("opened") + "'\n");
        chmod(opener.file("xdg-open").c_str(), 0755);
        savedPath = getenv("PATH");
        setenv("PATH", (opener.path() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        commandOutput("xdotool mouseup 1");
        setenv("PATH", savedPath.c_str(), 1);
    }

    // The pointer at (x, y) of the window with the button held, as the page starts waiting.
    static void pressAt(int x, int y) {
        commandOutput("xdotool mousemove --window " + windowId + " " + std::to_string(x) + " " +
                      std::to_string(y) + " mousedown 1");
        for (int i = 0; i < 200 && !(KInput::getLeftButtonState() && KInput::getMouseX() == x); ++i) {
            usleep(1000);
            KInput::takeInput();
        }
    }

    std::string opened() {
        usleep(200000); // the opener runs on its own
        return opener.read("opened");
    }

    static std::string windowId;
    TempDir opener;
    std::string savedPath;
};

std::string NoAccelerationPage::windowId;

TEST_F(NoAccelerationPage, ThePressDecidesBetweenContinuingAndFetchingADriver) {
    struct Case {
        const char* name;
        int x, y;
        bool fetch;
    };
    const Case cases[] = {
        {"continue button", 400, 420, false},
        {"continue button's top-left corner, bounds included", 334, 362, false},
        {"driver button", 570, 420, true},
        {"driver button's bottom-right corner, bounds included", 638, 479, true},
        {"just right of the driver button", 639, 420, false},
        {"anywhere else", 100, 100, false},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressAt(c.x, c.y);
        EXPECT_EQ(NoAcceleration(), c.fetch);
        commandOutput("xdotool mouseup 1");
        if (c.fetch) expected += "https://drivers.example/page\n";
        EXPECT_EQ(opened(), expected);
    }
}

// Last: once closed, the window stays quitting. The hit test then takes the pointer where it is, here
// outside both buttons.
TEST_F(NoAccelerationPage, ClosingTheWindowEndsTheWaitAndContinues) {
    commandOutput("xdotool mousemove --window " + windowId + " 100 100");
    std::thread closer([] {
        usleep(300000);
        X11Client().askToClose(std::stoul(windowId));
    });
    EXPECT_FALSE(NoAcceleration());
    closer.join();
    EXPECT_TRUE(KWindow::isQuit());
    EXPECT_EQ(opened(), "");
}

} // namespace
