// SPDX-License-Identifier: MIT
// Aiming and drawing the ball in a real window: the pointer and its button are driven through the X
// server with xdotool, the ball and the aiming line are read back from the frame.
#include "game/game.h"
#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KWindow.h"

#include "frame_read.h"
#include "game_effects.h"
#include "game_field_picture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
const Rgb kBackground{0, 0, 255};
const Rgb kBall{255, 0, 0};
const Rgb kShadow{0, 255, 0};
const Rgb kYellow{255, 255, 0};

// A 512 x 256 sprite sheet: the ball's rectangle opaque red, its shadow's opaque green, the rest clear.
std::string spriteSheet() {
    const int width = 512, height = 256;
    std::string tga(18, '\0');
    tga[2] = 2; // uncompressed true colour
    tga[12] = static_cast<char>(width & 0xff);
    tga[13] = static_cast<char>(width >> 8);
    tga[14] = static_cast<char>(height & 0xff);
    tga[15] = static_cast<char>(height >> 8);
    tga[16] = 32;
    tga[17] = 0x28; // top-left origin, 8 alpha bits
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool ball = x < 126 && y >= 67 && y < 205;
            const bool shadow = x >= 155 && x < 288 && y >= 67 && y < 205;
            const char bgra[4] = {0, static_cast<char>(shadow ? 255 : 0), static_cast<char>(ball ? 255 : 0),
                                  static_cast<char>(ball || shadow ? 255 : 0)};
            tga.append(bgra, 4);
        }
    }
    return tga;
}

std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe)) output += chunk;
        pclose(pipe);
    }
    return output;
}

class Aiming : public GameRules {
protected:
    static void SetUpTestSuite() {
        GameRules::SetUpTestSuite();
        window = new KWindow;
        ASSERT_TRUE(window->createGameWindow(640, 480, 16, true, "Vumo!"));
        fenetre = window;
        sheetDir = new TempDir;
        sheetDir->write("sprites.tga", spriteSheet());
        surf_sprites = new KGraphic;
        ASSERT_TRUE(surf_sprites->loadPicture(sheetDir->file("sprites.tga").c_str(), true, true));
        windowId = run("xdotool search --sync --name '^Vumo!$' | head -n 1");
        windowId.erase(windowId.find_last_not_of("\n") + 1);
        ASSERT_FALSE(windowId.empty());
    }
    static void TearDownTestSuite() {
        delete surf_sprites;
        surf_sprites = nullptr;
        delete window;
        fenetre = nullptr;
        window = nullptr;
        delete sheetDir;
        GameRules::TearDownTestSuite();
    }
    void SetUp() override {
        GameRules::SetUp();
        release();
        InitBoule();
        KGraphic::setDefaultWorldView();
    }

    // The pointer and its button, moved and pressed through the X server as a person would.
    static void pointAt(int x, int y) {
        run("xdotool mousemove --sync --window " + windowId + " " + std::to_string(x) + " " +
            std::to_string(y));
    }
    // Each held until a take has seen it, as a hand holds a button for a frame at least.
    static void press() {
        run("xdotool mousedown 1");
        KInput::takeInput();
    }
    static void release() {
        run("xdotool mouseup 1");
        KInput::takeInput();
    }

    static void blueScreen() { fillScreen(0, 0, 1); }

    // One frame of aiming, as the frame loop runs it while the ball rests, over a blue screen.
    static void aimingFrame() {
        KInput::takeInput();
        blueScreen();
        DoUserInput();
        DrawThrowingLine();
    }

    static Rgb pixel(int x, int y) {
        uint8_t rgb[3] = {};
        readFrame(x, 479 - y, 1, 1, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    static inline KWindow* window = nullptr;
    static inline TempDir* sheetDir = nullptr;
    static inline std::string windowId;
};

TEST_F(Aiming, APressWithinTenPixelsOfTheAnchorGrabsTheBall) {
    struct Case {
        int x, y;
        bool grabs;
    };
    const Case cases[] = {
        {171, 323, true},  {181, 323, true},  {177, 331, true},
        {182, 323, false}, {171, 334, false}, {179, 330, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at " << c.x << ", " << c.y);
        release();
        toBeLaunched = false;
        pointAt(c.x, c.y);
        press();
        aimingFrame();
        EXPECT_EQ(toBeLaunched, c.grabs);
    }
    release();
}

TEST_F(Aiming, AReleaseNearTheAnchorThrowsNothing) {
    pointAt(171, 323);
    press();
    aimingFrame();
    ASSERT_TRUE(toBeLaunched);
    pointAt(177, 329);
    aimingFrame();
    EXPECT_EQ(laBoule.x, 177) << "the held ball follows the pointer";
    EXPECT_EQ(laBoule.y, 329);
    release();
    aimingFrame();
    EXPECT_FALSE(toBeLaunched);
    EXPECT_FALSE(laBoule.moving);
    aimingFrame();
    EXPECT_FALSE(laBoule.moving);
}

TEST_F(Aiming, APullDrawsTheAimingLineAndTheReleaseThrowsTheOtherWay) {
    pointAt(171, 323);
    press();
    aimingFrame();
    pointAt(221, 423);
    aimingFrame();
    EXPECT_EQ(laBoule.x, 221);
    EXPECT_EQ(laBoule.y, 423);
    EXPECT_EQ(laBoule.z, 0);
    // The line from (170, 322) to the pointer, yellow over its half-black shadow 3 pixels lower.
    bool yellowFound = false;
    for (int x = 193; x <= 199 && !yellowFound; ++x) yellowFound = pixel(x, 372) == kYellow;
    EXPECT_TRUE(yellowFound);
    EXPECT_EQ(pixel(140, 372), kBackground);
    EXPECT_EQ(pixel(221, 300), kBackground);

    pointAt(196, 373);
    release();
    aimingFrame();
    EXPECT_TRUE(laBoule.moving);
    EXPECT_FALSE(toBeLaunched);
    EXPECT_EQ(laBoule.x, 221) << "the flight starts from the last held position";
    EXPECT_EQ(laBoule.y, 423);
    EXPECT_EQ(laBoule.spx, 1.0f) << "the speed comes from the release point";
    EXPECT_EQ(laBoule.spy, 2.0f);
    EXPECT_FLOAT_EQ(laBoule.distance, std::sqrt(25.0f * 25 + 50 * 50));
}

TEST_F(Aiming, TheBallIsDrawnLargerAndFartherFromItsShadowWhenHigher) {
    struct Probe {
        int x, y;
        Rgb colour;
    };
    struct Case {
        const char* name;
        float z;
        Probe probes[5];
    };
    // Ball rectangle 126 x 138 with its top-left corner at (x - 60, y - 67), so centred on (x + 3, y + 2);
    // the shadow, 133 x 138, 2 pixels lower and moved by d = zoom x 20, centred on (x + d + 6.5, y + d + 4).
    const Case cases[] = {
        {"on the ground: scale 0.2, shadow under the ball",
         0,
         {{170, 321, kBall},
          {184, 321, kShadow},
          {170, 335, kShadow},
          {190, 321, kBackground},
          {170, 340, kBackground}}},
        {"80 high: scale 0.8, shadow moved 16 pixels right and down",
         80,
         {{170, 321, kBall},
          {125, 290, kBall},
          {235, 385, kShadow},
          {230, 300, kShadow},
          {125, 385, kBackground}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        blueScreen();
        AfficheBoule(167, 319, c.z);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << ", " << p.y);
            EXPECT_EQ(pixel(p.x, p.y), p.colour);
        }
    }
}

TEST_F(Aiming, TheBallIsNotDrawnDuringGameOverOrWhileHidden) {
    struct Case {
        const char* name;
        bool alive, over, drawn;
    };
    const Case cases[] = {
        {"at rest in a game", true, false, true},
        {"hidden", false, false, false},
        {"game over", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitBoule();
        laBoule.alive = c.alive;
        gGameover = c.over;
        blueScreen();
        DrawTheBall();
        EXPECT_EQ(pixel(170, 321), c.drawn ? kBall : kBackground);
    }
}

} // namespace
