// SPDX-License-Identifier: MIT
// Drawing read back from a real window: the world view, lines and the three blits.
#include "tests/gl_screen.h"
#include "tests/picture_files.h"
#include "tests/temp_dir.h"

#include "srcs/K3D.h"
#include "srcs/KFrameComposer.h"

#include <GL/gl.h>
#include <cmath>
#include <functional>

namespace {

// Initialising this variable registers the environment before main runs the tests, so the window
// is open by the time the first suite is set up. GoogleTest owns the object and deletes it;
// nothing here may.
GameWindowEnvironment* const gWindow =
    static_cast<GameWindowEnvironment*>(::testing::AddGlobalTestEnvironment(new GameWindowEnvironment));

// Texel (x, y) of the sheet is (x mod 256, y mod 256, 128 + its 256-block): no two texels of the
// 512 x 512 sheet alike, none black.
uint32_t sheetColour(int x, int y) {
    // For example, texel (300, 10) is red 44, green 10 and blue 128 + 4 = 132. The 128 keeps even
    // texel (0, 0) lit, so that a box of lit pixels takes in the whole of a drawn rectangle.
    return rgbaColour(x & 255, y & 255, 128 | (x >> 8) << 2 | (y >> 8));
}
Rgb sheetTexel(int x, int y) {
    // The colour is packed with red in the top byte; the lowest byte is dropped because the screen
    // is compared by red, green and blue only.
    const uint32_t c = sheetColour(x, y);
    return {static_cast<int>(c >> 24), static_cast<int>(c >> 16 & 255), static_cast<int>(c >> 8 & 255)};
}

// The sheet is loaded once and shared by the suite, so a test may draw from it but must not reload
// or change it.
class Drawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        dir->write("sheet.tga", targaFile(TestPicture::made(512, 512, sheetColour), 32));
        sheet = new KGraphic;
        // Loading needs the window, which is why the sheet is a pointer filled in here and not a
        // static object, whose constructor would run before the window exists.
        ASSERT_TRUE(sheet->loadPicture(dir->file("sheet.tga").c_str(), true, true));
    }
    static void TearDownTestSuite() {
        delete sheet;
        delete dir;
    }
    // Each test starts on a black screen, so the lit pixels it finds are its own.
    void SetUp() override { clearScreen(); }

    static TempDir* dir;
    static KGraphic* sheet;
};
TempDir* Drawing::dir = nullptr;
KGraphic* Drawing::sheet = nullptr;

using Box = std::vector<int>;

// The suite runs three times: with OpenGL on the driver as it is, composed off screen; on one that hides
// its framebuffer objects, drawn straight into the window; and with the software renderer, whose frame
// is always there.
TEST_F(Drawing, ComposesOffScreenWhereTheDriverHasFramebufferObjects) {
    // The extension string below can only be asked of an OpenGL context, so the software renderer
    // is settled first.
    if (!drawnWithOpenGL()) {
        EXPECT_TRUE(KWindow::composer()->isOpen());
        return;
    }
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    EXPECT_EQ(KWindow::composer()->isOpen(),
              extensions.find("GL_ARB_framebuffer_object") != std::string::npos);
}

TEST_F(Drawing, BlitsCoverTheirRectangles) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        Box box;       // left, top, right, bottom, inclusive
        int tolerance; // pixels of slack on each edge, for the zoomed and turned cases
    };
    // The source's right and bottom edges are exclusive: 13 to 97 is 84 columns, drawn from 380 to
    // 463, and 396 to 435 is 39 rows, drawn from 420 to 458. Zoom works about the rectangle's
    // centre: half of 84 times 1.1 is 46.2, so the left edge falls at 422 - 46.2 = 375.8. A turn
    // keeps the centre as well: 40 x 20 at (100, 100) has it at (120, 110), which gives columns
    // 110 to 129 and rows 90 to 129.
    const Case cases[] = {
        {"blitAlphaRect",
         [] { sheet->blitAlphaRect(13, 396, 97, 435, 380, 420, false, false); },
         {380, 420, 463, 458},
         0},
        {"blitRect",
         [] { sheet->blitRect(13, 396, 97, 435, 380, 420, false, false); },
         {380, 420, 463, 458},
         0},
        {"zoom 1.1 about (422, 439.5)",
         [] { sheet->blitAlphaRectFx(13, 396, 97, 435, 380, 420, 0, 1.1f, 1, false, false); },
         {376, 419, 467, 461},
         1},
        {"angle 90 turns 40 x 20 into 20 x 40",
         [] { sheet->blitAlphaRectFx(0, 0, 40, 20, 100, 100, 90, 1, 1, false, false); },
         {110, 90, 129, 129},
         1},
        {"fractional corners make a 9 x 8 quad",
         [] { sheet->blitAlphaRect(0.5f, 0, 10.25f, 8, 200, 50, false, false); },
         {200, 50, 208, 57},
         0},
        {"zoom 0 draws nothing",
         [] { sheet->blitAlphaRectFx(0, 0, 40, 20, 100, 100, 0, 0, 1, false, false); },
         {-1, -1, -1, -1},
         0},
        {"blend 0 draws nothing",
         [] { sheet->blitAlphaRectFx(0, 0, 40, 20, 100, 100, 0, 1, 0, false, false); },
         {-1, -1, -1, -1},
         0},
        {"negative blend draws nothing",
         [] { sheet->blitAlphaRectFx(0, 0, 40, 20, 100, 100, 0, 1, -0.5f, false, false); },
         {-1, -1, -1, -1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        c.draw();
        // A screen with nothing lit gives -1 for all four edges, the box expected where zoom or
        // blend rules out drawing.
        const Box box = Screen().litBox();
        for (int edge = 0; edge < 4; ++edge)
            EXPECT_NEAR(box[edge], c.box[edge], c.tolerance) << "edge " << edge;
    }
}

TEST_F(Drawing, BlitsMapSourceTexelsAndMirror) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        int screenX, screenY; // a pixel of the destination
        int sourceX, sourceY; // the texel it must show
    };
    // The sheet's texels all differ, so one pixel proves the mapping. Screen column 463 is 83
    // columns into the blit and shows texel 13 + 83 = 96. Flipped, column 0 of a 32 wide source
    // shows texel 31. From a corner at 0.5, the first pixel's centre lies half a pixel further on,
    // in texel 1. After a quarter turn counter-clockwise the source's top left corner is at the
    // bottom left, (110, 129).
    const Case cases[] = {
        {"top-left corner", [] { sheet->blitAlphaRect(13, 396, 97, 435, 380, 420, false, false); }, 380, 420,
         13, 396},
        {"bottom-right corner", [] { sheet->blitAlphaRect(13, 396, 97, 435, 380, 420, false, false); }, 463,
         458, 96, 434},
        {"flipx mirrors left to right", [] { sheet->blitAlphaRect(0, 0, 32, 32, 10, 10, true, false); }, 10,
         12, 31, 2},
        {"flipy mirrors top to bottom", [] { sheet->blitAlphaRect(0, 0, 32, 32, 10, 10, false, true); }, 12,
         10, 2, 31},
        {"both flips turn 180 degrees", [] { sheet->blitAlphaRect(0, 0, 32, 32, 10, 10, true, true); }, 10,
         10, 31, 31},
        {"fractional corner starts half a texel in",
         [] { sheet->blitAlphaRect(0.5f, 0, 10.25f, 8, 200, 50, false, false); }, 200, 50, 1, 0},
        {"angle 0, zoom 1 is blitAlphaRect",
         [] { sheet->blitAlphaRectFx(13, 396, 97, 435, 380, 420, 0, 1, 1, false, false); }, 463, 458, 96,
         434},
        {"angle 90 turns counter-clockwise",
         [] { sheet->blitAlphaRectFx(0, 0, 40, 20, 100, 100, 90, 1, 1, false, false); }, 110, 129, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        c.draw();
        EXPECT_EQ(Screen().at(c.screenX, c.screenY), sheetTexel(c.sourceX, c.sourceY));
    }
}

TEST_F(Drawing, BlendHalvesTheOpacityAndRestoresWhite) {
    sheet->blitAlphaRectFx(13, 396, 97, 435, 380, 420, 0, 1, 0.5f, false, false);
    // Pixel (400, 430) is 20 right of and 10 below the blit's corner, hence texel (33, 406). Over
    // black, half opacity leaves half of each channel: green 150 becomes 75. The slack of 1 covers
    // rounding.
    const Rgb drawn = Screen().at(400, 430);
    const Rgb texel = sheetTexel(33, 406);
    EXPECT_NEAR(drawn.r, texel.r / 2.0, 1);
    EXPECT_NEAR(drawn.g, texel.g / 2.0, 1);
    EXPECT_NEAR(drawn.b, texel.b / 2.0, 1);
    // The current colour is OpenGL state, which the software renderer has no use for.
    if (!drawnWithOpenGL()) return;
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Four channels of 1 add up to 4. A leftover alpha of 0.5 would give 3.5 and fade whatever is
    // drawn next.
    EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
}

TEST_F(Drawing, FxThatDrawsNothingChangesNoState) {
    // Blending is turned off first so that a blit that set up its state before finding nothing to
    // draw would show. The first call has zoom 0, the second blend 0.
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    sheet->blitAlphaRectFx(0, 0, 40, 20, 100, 100, 0, 0, 1, false, false);
    sheet->blitAlphaRectFx(0, 0, 40, 20, 100, 100, 0, 1, 0, false, false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(Drawing, OperationsLeaveTheStateTheNextOneRelies) {
    if (KWindow::composer()->isOpen())
        GTEST_SKIP() << "a composed frame's draws rely on no state left between them";
    struct Case {
        const char* name;
        std::function<void()> draw;
        bool blending, texture2D;
    };
    const Case cases[] = {
        {"drawLine", [] { KGraphic::drawLine(0, 0, 10, 10, 1, 0, 0, 0.5f); }, false, false},
        {"blitAlphaRect", [] { sheet->blitAlphaRect(0, 0, 8, 8, 0, 0, false, false); }, true, true},
        {"blitRect after blitAlphaRect", [] { sheet->blitRect(0, 0, 8, 8, 0, 0, false, false); }, false,
         true},
        {"blitAlphaRectFx", [] { sheet->blitAlphaRectFx(0, 0, 8, 8, 0, 0, 30, 2, 0.5f, false, false); }, true,
         true},
    };
    // The screen and state are left as they are between cases, so the order counts: blitRect
    // follows a blit that left blending on and has to turn it off itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw();
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, c.texture2D);
        // An enabled rectangle target takes precedence over GL_TEXTURE_2D, so leaving it on would
        // make later 2D blits sample the wrong texture.
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_NV));
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f) << "current colour opaque white";
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        // A depth of 1 means every push was popped. One lost pop per blit would soon overflow the
        // stack, and its transform would move later drawing.
        EXPECT_EQ(depth, 1) << "model-view matrix restored";
    }
}

TEST_F(Drawing, LineFromLeftToRightLightsRow10) {
    KGraphic::drawLine(0, 10, 640, 10, 1, 1, 1, 1);
    const Screen screen;
    // Covers columns 0 to 639, both ends included, and checks that the line is one pixel thick.
    // The assertions stop at the first bad column rather than report hundreds.
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(screen.at(x, 10), (Rgb{255, 255, 255})) << "column " << x;
        ASSERT_FALSE(screen.lit(x, 9) || screen.lit(x, 11)) << "column " << x;
    }
}

TEST_F(Drawing, HalfTransparentLineLeavesBlitsUnaffected) {
    KGraphic::drawLine(0, 10, 640, 10, 1, 1, 1, 0.5f);
    sheet->blitRect(0, 0, 8, 8, 300, 300, false, false);
    const Screen screen;
    // White at half opacity over black is 127.5, which may round either way.
    EXPECT_NEAR(screen.at(320, 10).r, 128, 1);
    // The blit starts at (300, 300), so this pixel is texel (3, 4). It must have its full colour,
    // untouched by the line's alpha.
    EXPECT_EQ(screen.at(303, 304), sheetTexel(3, 4));
}

TEST_F(Drawing, WorldViewTurnsAndMovesTheWorld) {
    struct Case {
        const char* name;
        float translateX, translateY, rotation, zoom;
        Box box;
    };
    // A 20 x 10 rectangle drawn at (400, 235): 80 pixels right of the centre (320, 240).
    const Case cases[] = {
        {"identity", 0, 0, 0, 1, {400, 235, 419, 244}},
        {"moved 10 right and 10 up", 10, 10, 0, 1, {410, 225, 429, 234}},
        {"turned 90 degrees about the centre", 0, 0, 90, 1, {315, 140, 324, 159}},
        {"zoom 2 about the centre", 0, 0, 0, 2, {480, 230, 519, 249}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        // The last argument leaves the screen uncleared, so clearScreen above has to do it.
        KGraphic::setWorldView(c.translateX, c.translateY, c.rotation, c.zoom, false);
        sheet->blitRect(0, 0, 20, 10, 400, 235, false, false);
        EXPECT_EQ(Screen().litBox(), c.box);
    }
}

TEST_F(Drawing, WorldViewClearsOnlyWhenAsked) {
    sheet->blitRect(0, 0, 20, 10, 400, 235, false, false);
    KGraphic::setWorldView(0, 0, 0, 1, false);
    // The point lies inside the drawn rectangle, columns 400 to 419 and rows 235 to 244, so it
    // stays lit unless setWorldView wiped it.
    EXPECT_TRUE(Screen().lit(405, 240));
    KGraphic::setWorldView(0, 0, 0, 1, true);
    EXPECT_EQ(Screen().litBox(), (Box{-1, -1, -1, -1}));
}

TEST_F(Drawing, PerspectiveTakesTheHalfAngleAsRadians) {
    K3D::setPerspective(45.0, 4.0 / 3.0, 0.1, 100.0);
    // Half of 45 goes into tan as it is, which makes top about 0.0558; 22.5 converted from degrees
    // would give 0.0414, far outside the slack of the next check. The right edge is top times the
    // aspect ratio, about 0.0744.
    EXPECT_NEAR(K3D::frustum().top, 0.1 * std::tan(22.5), 1e-6);
    EXPECT_NEAR(K3D::frustum().top, 0.0560, 1e-3);
    EXPECT_NEAR(K3D::frustum().right, K3D::frustum().top * 4 / 3, 1e-9);
}

} // namespace
