// SPDX-License-Identifier: MIT
// The frame read back from whichever renderer draws the test's window, and a background of one colour.
#pragma once

#include "srcs/KGraphic.h"
#include "srcs/KRenderer.h"
#include "srcs/KWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// The window is drawn by OpenGL, whose own state a suite may look at too.
inline bool drawnWithOpenGL() {
    return KWindow::renderer() && std::strcmp(KWindow::renderer()->name(), "gl") == 0;
}

// Lands everything drawn so far and reads the frame's w x h pixels from (x, y), rows counted from the
// bottom, as RGB rows, bottom first.
inline void readFrame(int x, int y, int w, int h, uint8_t* rgb) {
    KWindow::composeFrame();
    KRenderer* renderer = KWindow::renderer();
    EXPECT_TRUE(renderer && renderer->readFrame(x, y, w, h, rgb)) << "the frame cannot be read";
}

// The whole screen cleared and filled with one opaque colour, under the default world view.
inline void fillScreen(float r, float g, float b) {
    KGraphic::setWorldView(0, 0, 0, 1, true);
    KGraphic::drawRect(0, 0, 640, 480, r, g, b, 1);
}
