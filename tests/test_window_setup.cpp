// SPDX-License-Identifier: MIT
// Making the game window: the context, what the driver offers, and the boxes that report failures.
#include "tests/x11_client.h"

#include "platform/system.h"
#include "srcs/K3D.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KGraphic.h"
#include "srcs/KRenderer.h"
#include "srcs/KWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gBoxes;
void collect(const char* title, const char* text) {
    gBoxes.push_back(std::string(title) + " / " + text);
}

class WindowSetup : public ::testing::Test {
protected:
    void SetUp() override {
        gBoxes.clear();
        platform::setMessageBoxHandler(collect);
    }
    void TearDown() override {
        unsetenv("SDL_VIDEO_GL_DRIVER");
        unsetenv("SDL_OPENGL_LIBRARY");
        platform::setMessageBoxHandler(nullptr);
    }
};

TEST_F(WindowSetup, MakesAWindowWithItsRendererAndFrame) {
    KWindow window;
    ASSERT_TRUE(window.createGameWindow(640, 480, 16, true, "Vumo test"));
    EXPECT_TRUE(gBoxes.empty());
    ASSERT_NE(KWindow::renderer(), nullptr);
    EXPECT_TRUE(KWindow::composer()->isOpen());
    EXPECT_TRUE(KWindow::getRectangleTexCap());
    EXPECT_FALSE(KWindow::isQuit());
    // The window leaves the perspective of its set-up behind: 45 degrees halved, taken as radians.
    EXPECT_NEAR(K3D::frustum().top, 0.1 * std::tan(22.5), 1e-6);
    EXPECT_NEAR(K3D::frustum().right, K3D::frustum().top * 640 / 480, 1e-6);
    if (std::string(KWindow::renderer()->name()) != "gl") return;
    // OpenGL's context is current, drawing one unit per frame pixel.
    EXPECT_NE(glGetString(GL_RENDERER), nullptr);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 640, 480}));
}

// The test display has one mode, its own size: the game covers it at that size instead.
TEST_F(WindowSetup, FullScreenWithoutTheModeCoversTheDesktop) {
    KWindow window;
    ASSERT_TRUE(window.createGameWindow(640, 480, 16, false, "Vumo full screen test"));
    const std::string geometry =
        commandOutput("xdotool search --name '^Vumo full screen test$' getwindowgeometry | tail -2");
    EXPECT_EQ(geometry, "  Position: 0,0 (screen: 0)\n  Geometry: 1024x768");
}

TEST_F(WindowSetup, StartsAtTheWindowedSizeGivenWhenTheDesktopHoldsIt) {
    struct Case {
        const char* name;
        int width, height;
        std::string geometry;
    };
    // The display is 1024 x 768, or 1280 x 1000; a window keeps 64 pixels for its title bar, which on
    // either leaves no room for twice the frame.
    const Case cases[] = {
        {"a size of the settings", 800, 600, "800x600"},
        {"smaller than the frame", 320, 200, "640x480"},
        {"larger than the desktop", 2000, 1500, "640x480"},
        {"nothing given", 0, 0, "640x480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KWindow::setWindowedSize(c.width, c.height);
        KWindow window;
        ASSERT_TRUE(window.createGameWindow(640, 480, 16, true, "Vumo sized test"));
        for (int i = 0; i < 3; ++i) KWindow::flipBackBuffer(false);
        const std::string geometry =
            commandOutput("xdotool search --name '^Vumo sized test$' getwindowgeometry | tail -1");
        EXPECT_EQ(geometry, "  Geometry: " + c.geometry);
        int width = 0, height = 0;
        KWindow::getWindowedSize(&width, &height);
        EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), c.geometry);
    }
    KWindow::setWindowedSize(0, 0);
}

// Without any OpenGL the software renderer draws and the game runs; only where OpenGL is asked for do
// two boxes say why nothing can be drawn.
TEST_F(WindowSetup, WithoutAnOpenGLDriverTheSoftwareRendererDrawsUnlessOpenGLIsAskedFor) {
    setenv("SDL_VIDEO_GL_DRIVER", "/nonexistent/libGL.so.1", 1);
    setenv("SDL_OPENGL_LIBRARY", "/nonexistent/libGL.so.1", 1);
    const char* const asked = std::getenv("VUMO_RENDERER");
    const std::string kept = asked ? asked : "";
    struct Case {
        const char* name;
        const char* renderer; // VUMO_RENDERER, nullptr for none
        bool drawable;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"nothing asked for", nullptr, true, {}},
        {"the software renderer asked for", "software", true, {}},
        {"OpenGL asked for",
         "gl",
         false,
         {
             "Could not initialize openGL / Please install your video drivers",
             "Could not select fixel format / OpenGl error : video drivers probably missing.",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.renderer) {
            setenv("VUMO_RENDERER", c.renderer, 1);
        } else {
            unsetenv("VUMO_RENDERER");
        }
        gBoxes.clear();
        KWindow window;
        EXPECT_EQ(window.createGameWindow(640, 480, 16, true, "Vumo test"), c.drawable);
        EXPECT_EQ(gBoxes, c.boxes);
        EXPECT_EQ(KWindow::renderer() != nullptr, c.drawable);
        if (KWindow::renderer()) {
            EXPECT_STREQ(KWindow::renderer()->name(), "software");
            EXPECT_TRUE(KWindow::composer()->isOpen());
        }
        // The page that says the game runs slowly here has its own rule: the window's visual.
        EXPECT_FALSE(KWindow::getAccelerationCap());
    }
    if (asked) {
        setenv("VUMO_RENDERER", kept.c_str(), 1);
    } else {
        unsetenv("VUMO_RENDERER");
    }
}

} // namespace
