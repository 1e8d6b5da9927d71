// The frame composed off screen against the same frame drawn whole: a scripted game played frame by
// frame with the real pictures and the real pointer, every frame composed from what changed and then
// drawn again from nothing, the two read back and compared pixel for pixel.
#include "game_effects.h"
#include "x11_client.h"

#include "layout/screen.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kWidth = layout::screen::width, kHeight = layout::screen::height;

std::vector<unsigned char> framePixels() {
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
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
        window = new KWindow;
        ASSERT_TRUE(window->createGameWindow(kWidth, kHeight, 32, true, "Vumo! composer test"));
        ASSERT_TRUE(KFrameComposer::isOpen());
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
        GameRules::TearDownTestSuite();
    }
    void SetUp() override {
        GameRules::SetUp();
        std::srand(7);
        StartGame();
        fall = BeginFrameLoop();
        std::srand(7);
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

    // Plays `count` frames; each is composed from what changed, read, drawn again whole, read, and the
    // two compared. Returns the pixels the partial compose redrew in the last frame.
    int32_t play(int count, const char* stage) {
        int32_t redrawn = 0;
        for (int i = 0; i < count; ++i) {
            KInput::takeInput();
            DoOneFrame(fall);
            KFrameComposer::compose(false);
            redrawn = KFrameComposer::lastRedrawnPixels();
            const std::vector<unsigned char> partial = framePixels();
            KFrameComposer::invalidate();
            KFrameComposer::compose(false);
            const int differing = differingPixels(partial, framePixels());
            EXPECT_EQ(differing, 0) << stage << ", frame " << i << ": " << redrawn << " pixels redrawn";
            KFrameComposer::compose(true);
            ++frames;
            if (redrawn == 0) ++stillFrames;
            if (redrawn > 0 && redrawn < kWidth * kHeight / 10) ++smallFrames;
        }
        return redrawn;
    }

    static inline KWindow* window = nullptr;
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

} // namespace
