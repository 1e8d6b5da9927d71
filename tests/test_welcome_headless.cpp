// SPDX-License-Identifier: MIT
// Without a display the start-up dialog cannot be shown: the game starts in the mode the settings
// left, a window unless they say full screen.
#include "game/game.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

TEST(WelcomeDialogWithoutDisplay, StartsTheGameInTheModeTheSettingsLeft) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    mkdir(config.file("vumo").c_str(), 0700);
    struct Case {
        const char* name;
        const char* settings; // nullptr: no settings file
        bool windowed;
    };
    // In this order, so that the first case sees the program's own start value.
    const Case cases[] = {
        {"no settings", nullptr, true},
        {"full screen", "[window]\nfullscreen=1\n", false},
        {"windowed", "[window]\nfullscreen=0\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.settings) config.write("vumo/settings.ini", c.settings);
        LoadSettings();
        EXPECT_TRUE(ShowWelcomeDialog());
        EXPECT_EQ(isWindowed, c.windowed);
    }
    unsetenv("XDG_CONFIG_HOME");
}
