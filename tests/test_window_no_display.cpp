// SPDX-License-Identifier: MIT
// With no display to show it on, no window is made and nothing blocks.
#include "platform/system.h"
#include "srcs/KWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int gBoxes = 0;
void count(const char*, const char*) {
    ++gBoxes;
}

TEST(WindowWithoutDisplay, IsNotMade) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    platform::setMessageBoxHandler(count);
    KWindow window;
    EXPECT_FALSE(window.createGameWindow(640, 480, 16, true, "Vumo test"));
    EXPECT_EQ(gBoxes, 0) << "the caller says so; the window makes no box of its own";
    platform::setMessageBoxHandler(nullptr);
}

} // namespace
