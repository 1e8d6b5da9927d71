// Without a display the start-up dialog cannot be shown, and the game starts in a window.
#include "game/game.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(WelcomeDialogWithoutDisplay, StartsTheGameWindowed) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    isWindowed = true;
    EXPECT_TRUE(ShowWelcomeDialog());
    EXPECT_TRUE(isWindowed);
}
