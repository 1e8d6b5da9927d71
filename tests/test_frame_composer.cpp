// SPDX-License-Identifier: MIT
// The frame composed off screen against the same frame drawn whole: a scripted game played frame by
// frame with the real pictures and the real pointer, and frames made for what the composer must
// notice (pictures loaded and freed, a list run out of room, draws off the frame or on pixel edges),
// every frame composed from what changed and then drawn again whole with the partial path off, the
// two read back and compared pixel for pixel. Each frame drawn whole is also held to the frame the
// software renderer draws beside the window's from the same pictures and draws: the same pixels where
// the draws are unturned, and within two levels, but for a count bounded by their outlines, where
// they are turned, zoomed or lines.
#include "game_effects.h"
#include "paired_renderer.h"
#include "x11_client.h"

#include "layout/screen.h"
#include "srcs/KDrawRecord.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KRenderer.h"
#include "srcs/KSoftwareRenderer.h"
#include "srcs/KWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kWidth = layout::screen::width, kHeight = layout::screen::height;

std::vector<unsigned char> framePixels() {
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    EXPECT_TRUE(KWindow::renderer()->readFrame(0, 0, kWidth, kHeight, rgb.data()));
    return rgb;
}

int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); i += 3) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++count;
    }
    return count;
}

KGraphic* picture(const char* name) {
    KGraphic* surface = new KGraphic;
    EXPECT_TRUE(surface->loadPicture((std::string(VUMO_RUNTIME_DIR "/data/") + name).c_str(), true, true));
    return surface;
}

class FrameComposer : public GameRules {
protected:
    static void SetUpTestSuite() {
        GameRules::SetUpTestSuite();
        KWindow::setRendererWrap([](std::unique_ptr<KRenderer> chosen) -> std::unique_ptr<KRenderer> {
            auto pair = std::make_unique<PairedRenderer>(std::move(chosen),
                                                         std::make_unique<KSoftwareRenderer>(nullptr));
            paired = pair.get();
            return pair;
        });
        window = new KWindow;
        const bool made = window->createGameWindow(kWidth, kHeight, 32, true, "Vumo! composer test");
        KWindow::setRendererWrap(nullptr);
        ASSERT_TRUE(made);
        ASSERT_NE(paired, nullptr);
        ASSERT_TRUE(KWindow::composer()->isOpen());
        KGraphic::setGraphicQuality(true);
        surf_mouse = picture("mouse.tga");
        surf_fond = picture("fond.tga");
        surf_sprites = picture("sprites.tga");
        windowId = commandOutput("xdotool search --name '^Vumo! composer test$' | head -1");
    }
    static void TearDownTestSuite() {
        release();
        for (KGraphic** surface : {&surf_mouse, &surf_fond, &surf_sprites}) {
            delete *surface;
            *surface = nullptr;
        }
        delete window;
        window = nullptr;
        paired = nullptr;
        GameRules::TearDownTestSuite();
    }
    void SetUp() override {
        GameRules::SetUp();
        gGameSeed = 7;
        StartGame();
        fall = BeginFrameLoop();
        pointAt(600, 300);
    }

    // xdotool's --sync waits for the pointer to move, so a move to where it already is is not made.
    static void pointAt(int x, int y) {
        if (x == pointerX && y == pointerY) return;
        commandOutput("xdotool mousemove --sync --window " + windowId + " " + std::to_string(x) + " " +
                      std::to_string(y));
        pointerX = x;
        pointerY = y;
    }
    static void press() { commandOutput("xdotool mousedown 1"); }
    static void release() { commandOutput("xdotool mouseup 1"); }

    struct Composed {
        bool changed;
        int32_t redrawn;
    };

    // Composes the frame drawn so far from what changed, reads it, draws it again whole with the
    // partial path off, reads it, compares the two and ends the frame. Returns what the partial
    // compose found changed and redrew.
    static Composed composedAsWhole(const std::string& stage) {
        const bool changed = KWindow::composer()->compose(false);
        const int32_t redrawn = KWindow::composer()->lastRedrawnPixels();
        const std::vector<unsigned char> partial = framePixels();
        KWindow::composer()->setPartialRedraw(false);
        KWindow::composer()->compose(false);
        KWindow::composer()->setPartialRedraw(true);
        const std::vector<unsigned char> whole = framePixels();
        EXPECT_EQ(differingPixels(partial, whole), 0) << stage << ": " << redrawn << " pixels redrawn";
        heldToTheSoftwareFrame(stage, whole);
        KWindow::composer()->compose(true);
        return {changed, redrawn};
    }

    static void heldToTheSoftwareFrame(const std::string& stage, const std::vector<unsigned char>& frame) {
        std::vector<unsigned char> software(frame.size());
        ASSERT_TRUE(paired->second().readFrame(0, 0, kWidth, kHeight, software.data()));
        const std::vector<bool>& loose = paired->loosePixels();
        int exactOff = 0, looseFar = 0;
        for (std::size_t p = 0; p < loose.size(); ++p) {
            int off = 0;
            for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(frame[p * 3 + c] - software[p * 3 + c]));
            if (off > 0 && !loose[p]) ++exactOff;
            if (off > 2 && loose[p]) ++looseFar;
        }
        EXPECT_EQ(exactOff, 0) << stage << ": pixels of unturned draws the software renderer drew otherwise";
        EXPECT_LE(looseFar, paired->looseEdges())
            << stage << ": pixels of turned or zoomed draws or lines more than two levels off";
    }

    // Plays `count` frames, each composed from what changed and held to the frame drawn whole. Returns
    // the pixels the partial compose redrew in the last frame.
    int32_t play(int count, const char* stage) {
        int32_t redrawn = 0;
        for (int i = 0; i < count; ++i) {
            KInput::takeInput();
            DoOneFrame(fall);
            redrawn = composedAsWhole(std::string(stage) + ", frame " + std::to_string(i)).redrawn;
            ++frames;
            if (redrawn == 0) ++stillFrames;
            if (redrawn > 0 && redrawn < kWidth * kHeight / 10) ++smallFrames;
        }
        return redrawn;
    }

    static inline KWindow* window = nullptr;
    static inline PairedRenderer* paired = nullptr;
    static inline std::string windowId;
    static inline int pointerX = -1, pointerY = -1;
    long fall = 0;
    int frames = 0, stillFrames = 0, smallFrames = 0;
};

TEST_F(FrameComposer, EveryFrameOfAGameIsTheFrameDrawnWhole) {
    play(120, "rows coming in and falling");

    // Pulled straight down from the ball's rest and let go: it flies up the field, shrinks as it falls
    // and smashes what it lands on.
    pointAt(171, 323);
    press();
    play(3, "ball grabbed");
    pointAt(171, 370);
    play(3, "the aim line");
    release();
    play(150, "the flight, the landing, the group shrinking, the statistics gliding");

    pointAt(425, 442);
    play(6, "Play swollen under the pointer");
    pointAt(600, 300);
    play(3, "Play back to its size");

    gPrefs.music = 0;
    play(3, "the music switch struck out");
    gPrefs.music = 1;

    gPaused = true;
    play(3, "paused, the field hidden");
    gPaused = false;
    play(3, "the field shown again");

    gGameover = true;
    play(200, "game over and the drain");

    std::printf("%d frames: %d redrew nothing, %d less than a tenth of the screen\n", frames, stillFrames,
                smallFrames);
    EXPECT_GT(stillFrames, 20) << "frames in which nothing changed redraw nothing";
    EXPECT_GT(smallFrames, frames / 3) << "most frames redraw a small part of the screen";
}

TEST_F(FrameComposer, PointerMotionRedrawsWhereThePointerWasAndIs) {
    gGameover = true;
    play(300, "game over until the field is empty");
    ASSERT_EQ(play(1, "the still screen"), 0);

    // Moved far, the pointer leaves one area and enters another; moved a little, the two overlap.
    const int w = static_cast<int>(surf_mouse->fimageWidth) + 2;
    const int h = static_cast<int>(surf_mouse->fimageHeight) + 2;
    struct Move {
        int x, y;
    };
    const Move moves[] = {{200, 200}, {203, 201}, {400, 150}, {100, 400}};
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << "pointer at " << move.x << ", " << move.y);
        pointAt(move.x, move.y);
        const int32_t redrawn = play(1, "pointer moved");
        EXPECT_GT(redrawn, 0);
        EXPECT_LE(redrawn, 2 * w * h);
        EXPECT_EQ(play(1, "pointer still"), 0);
    }
}

// Records name textures, and a driver may give a freed name to the next picture, whose draws would
// then be the same records showing other pixels: the frame after a picture is loaded or freed is
// composed from nothing, the one after it from what changed again.
TEST_F(FrameComposer, APictureLoadedOrFreedRedrawsTheNextFrameWhole) {
    struct Case {
        const char* name;
        void (*change)(KGraphic& surface);
    };
    const Case cases[] = {
        {"a picture loaded",
         [](KGraphic& surface) {
             EXPECT_TRUE(surface.loadPicture(VUMO_RUNTIME_DIR "/data/mouse.tga", true, true));
         }},
        {"a picture freed", [](KGraphic& surface) { surface.freePicture(); }},
    };
    const auto draw = [] {
        surf_fond->blitRect(0, 0, 640, 480, 0, 0, false, false);
        surf_sprites->blitRect(0, 0, 100, 100, 300, 200, false, false);
    };
    KGraphic surface;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw();
        composedAsWhole("before");
        draw();
        ASSERT_EQ(composedAsWhole("still").redrawn, 0);
        c.change(surface);
        draw();
        EXPECT_EQ(composedAsWhole(c.name).redrawn, kWidth * kHeight);
        draw();
        EXPECT_EQ(composedAsWhole("still again").redrawn, 0);
    }
}

// The list holds kCapacity draws; a frame of that many is followed by the same with a sprite past
// them, drawn as it comes. The next frame, the same draws but the sprite, has to be composed from
// nothing, and the one after it from what changed again.
TEST_F(FrameComposer, AFrameOverTheCapacityIsFollowedByFramesComposedRight) {
    const auto draw = [](bool sprite) {
        surf_fond->blitRect(0, 0, 640, 480, 0, 0, false, false);
        for (int i = 1; i < KFrameComposer::kCapacity; ++i) {
            surf_mouse->blitAlphaRect(0, 0, 8, 8, static_cast<short>(i % 80 * 8),
                                      static_cast<short>(i / 80 * 8), false, false);
        }
        if (sprite) surf_sprites->blitRect(0, 0, 100, 100, 300, 200, false, false);
    };
    draw(false);
    composedAsWhole("a frame at the capacity");
    draw(true);
    composedAsWhole("a draw past the capacity");
    draw(false);
    composedAsWhole("the next frame, at the capacity");
    draw(false);
    EXPECT_FALSE(composedAsWhole("the same again").changed);
}

// A draw wholly off the frame touches no pixel, whichever side it moves on.
TEST_F(FrameComposer, DrawsOffTheFrameRedrawNothing) {
    struct Case {
        const char* name;
        short x, y;
    };
    const Case cases[] = {
        {"left of the frame", -130, 200},
        {"right of the frame", 660, 200},
        {"above the frame", 300, -130},
        {"below the frame", 300, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (short step = 0; step < 3; ++step) {
            surf_fond->blitRect(0, 0, 640, 480, 0, 0, false, false);
            surf_sprites->blitRect(0, 0, 100, 100, c.x + 4 * step, c.y + 4 * step, false, false);
            const Composed composed = composedAsWhole(c.name);
            if (step == 0) continue;
            EXPECT_FALSE(composed.changed) << "step " << step;
            EXPECT_EQ(composed.redrawn, 0) << "step " << step;
        }
    }
}

// Each draw shown, taken away and shown again over the background: every pixel it lights must be
// within the bounds the composer gives it, or it stays behind or is missed.
TEST_F(FrameComposer, DrawsComeAndGoWithEveryPixelTheyLight) {
    struct Case {
        const char* name;
        void (*draw)();
    };
    const Case cases[] = {
        {"a vertical line on a pixel edge", [] { KGraphic::drawLine(300, 100, 300, 200, 1, 1, 0, 1); }},
        {"a vertical line through pixel centres",
         [] { KGraphic::drawLine(300.5f, 100, 300.5f, 200, 1, 1, 0, 1); }},
        {"a horizontal line on a pixel edge", [] { KGraphic::drawLine(100, 300, 250, 300, 1, 0, 1, 1); }},
        {"a slanting line", [] { KGraphic::drawLine(100, 100, 231, 157, 0, 1, 1, 1); }},
        {"a slanting line upwards",
         [] { KGraphic::drawLine(100.25f, 400.75f, 231.75f, 310.25f, 0, 1, 1, 1); }},
        {"a sprite turned and enlarged",
         [] { surf_sprites->blitAlphaRectFx(0, 0, 64, 64, 400, 200, 30, 1.37f, 1, false, false); }},
        {"a sprite at the frame's right edge",
         [] { surf_sprites->blitRect(0, 0, 64, 64, 576, 100, false, false); }},
        {"a sprite flipped both ways",
         [] { surf_sprites->blitAlphaRect(0, 0, 64, 64, 200, 100, true, true); }},
        {"a sprite at a third of its opacity",
         [] { surf_sprites->blitAlphaRectFx(0, 0, 64, 64, 200, 100, 0, 1, 0.33f, false, false); }},
        {"a sprite turned a quarter",
         [] { surf_sprites->blitAlphaRectFx(0, 0, 64, 48, 200, 100, 90, 1, 1, false, false); }},
        {"a sprite added to what is under it",
         [] {
             surf_sprites->setAlphaMode(false);
             surf_sprites->blitAlphaRect(0, 0, 64, 64, 200, 100, false, false);
             surf_sprites->setAlphaMode(true);
         }},
        {"a rectangle half see-through",
         [] { KGraphic::drawRect(150, 120, 260, 170, 1, 0.5f, 0.25f, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool shown : {true, false, true}) {
            surf_fond->blitRect(0, 0, 640, 480, 0, 0, false, false);
            if (shown) c.draw();
            composedAsWhole(shown ? "shown" : "taken away");
        }
    }
}

// Where a line runs along a pixel edge or ends on one, which side lights is the driver's choice: the
// bounds hold every pixel the line touches, even at an edge or a corner.
TEST(DrawBounds, HoldEveryPixelALineTouches) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        int pixelX, pixelY;
    };
    const Case cases[] = {
        {"left of a vertical line on a pixel edge", 300, 100, 300, 200, 299, 150},
        {"right of a vertical line on a pixel edge", 300, 100, 300, 200, 300, 150},
        {"below a horizontal line on a pixel edge", 100, 300, 250, 300, 150, 299},
        {"above a horizontal line on a pixel edge", 100, 300, 250, 300, 150, 300},
        {"past a line's right end", 100, 300.5f, 250, 300.5f, 250, 300},
        {"past a line's left end", 250, 300.5f, 100, 300.5f, 99, 300},
        {"past a slanting line's top end", 100, 100, 150, 250, 150, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sDrawRecord line{};
        line.kind = EDrawKind::line;
        line.x[0] = c.x0;
        line.y[0] = c.y0;
        line.x[1] = c.x1;
        line.y[1] = c.y1;
        const sFrameRect bounds = drawBounds(line, kWidth, kHeight);
        EXPECT_TRUE(bounds.overlaps({static_cast<int16_t>(c.pixelX), static_cast<int16_t>(c.pixelY),
                                     static_cast<int16_t>(c.pixelX + 1), static_cast<int16_t>(c.pixelY + 1)}))
            << "bounds " << bounds.left << ", " << bounds.bottom << " to " << bounds.right << ", "
            << bounds.top;
    }
}

} // namespace
