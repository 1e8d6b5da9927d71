// SPDX-License-Identifier: MIT
// A surface's members after construction, and the warning when no screen size was given.
#include "srcs/KGraphic.h"

#include "platform/system.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The handler is given only the title and the text, so what it collects has to live in a global.
std::vector<std::string> gBoxes;
void collect(const char* title, const char* text) {
    gBoxes.push_back(std::string(title) + " / " + text);
}

// Has to come before any test that calls setScreenSize, because the size is shared by all surfaces
// and stays set. GoogleTest runs the tests in the order they are written.
TEST(Surface, WarnsOncePerConstructionUntilTheScreenSizeIsSet) {
    platform::setMessageBoxHandler(collect);
    {
        KGraphic first;
        KGraphic second;
    }
    const std::string warning =
        "Screen Dimensions not specified, you will not see anything / KGraphic::SetScreenSize Not Called!";
    EXPECT_EQ(gBoxes, (std::vector<std::string>{warning, warning}));

    KGraphic::setScreenSize(640, 480, 16); // without a context the GL calls do nothing
    gBoxes.clear();
    KGraphic third;
    EXPECT_TRUE(gBoxes.empty());
    // Detaches collect, so that later tests do not add to gBoxes.
    platform::setMessageBoxHandler(nullptr);
}

TEST(Surface, StartsEmptyWithOrdinaryTransparency) {
    KGraphic::setScreenSize(640, 480, 16);
    KGraphic s;
    EXPECT_EQ(s.texture, 0u);
    EXPECT_EQ(s._pixels, nullptr);
    EXPECT_EQ(s._sourceAlpha, GL_SRC_ALPHA);
    // With this pair a pixel of alpha 0.25 is a quarter picture and three quarters background.
    EXPECT_EQ(s._destAlpha, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(s._glEnum, static_cast<uint32_t>(GL_TEXTURE_2D));
    EXPECT_EQ(s._ftextureWIDTH + s._ftextureHEIGHT + s.fimageWidth + s.fimageHeight, 0);
    EXPECT_FALSE(s._textureWrap || s._ckActive);
    EXPECT_EQ(s._ckr + s._ckg + s._ckb, 0);

    // Only the destination factor changes between the modes; the source factor stays GL_SRC_ALPHA.
    s.setAlphaMode(false);
    EXPECT_EQ(s._sourceAlpha, GL_SRC_ALPHA);
    EXPECT_EQ(s._destAlpha, GL_DST_ALPHA);
    s.setAlphaMode(true);
    EXPECT_EQ(s._destAlpha, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace
