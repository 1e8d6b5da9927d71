// SPDX-License-Identifier: MIT
// The rules' test: games a scripted player plays through the real frame loop with chosen inputs, in
// each pace and on a day's seed, are recorded, then replayed from their files; both runs must pass
// through the score, field and colour counts that the traces in tests/replays/ hold for every 100th
// frame, and the replay must end on its recorded result. A change to the rules that is meant changes
// these traces; re-record them from the build directory with
//     VUMO_RERECORD=1 ctest -R test_replays
// and commit the changed tests/replays/*.trace with the change, where review sees what it did.
#include "game_effects.h"
#include "game_field_picture.h"
#include "temp_dir.h"

#include "layout/screen.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace screen = layout::screen;

// How the scripted player holds the ball: by the mouse, by the arrows with Shift and Space, or by
// the gamepad's stick and its button A.
enum class Hand { mouse, keys, pad };

struct Script {
    const char* name;
    EPace pace;
    uint32_t seed;
    Hand hand;
    // The frame at which P is pressed, and 60 frames later again: a pause and its end (0: none).
    uint32_t pauseAt;
    // The player's last throw, so that a slow game still fills up soon (0: throws to the end).
    uint32_t throwsUntil;
};

const Script kScripts[] = {
    {"relaxed_mouse", EPace::relaxed, 11, Hand::mouse, 0, 4000},
    {"classic_keys", EPace::classic, 12, Hand::keys, 700, 0},
    {"fast_pad", EPace::fast, 13, Hand::pad, 0, 0},
    // Today's game of 21 December 2026, played as it always is at the classic pace.
    {"daily_mouse", EPace::classic, DaySeed("2026-12-21"), Hand::mouse, 1500, 0},
};

// Bits of sFrameInput: keys in the recorder's order (arrows left, right, up, down, the shifts, space,
// Enter, Escape, P, Pause, A), then the button, the focus, a pad attached and its buttons A, B, Start.
const uint32_t kLeft = 1u << 0, kRight = 1u << 1, kDown = 1u << 3, kShift = 1u << 4, kSpace = 1u << 6,
               kEnter = 1u << 7, kP = 1u << 9, kA = 1u << 11, kButton = 1u << 16, kFocus = 1u << 17,
               kPad = 1u << 18, kPadA = 1u << 20;
const uint32_t kThrowsFrom = 40, kLongestGame = 40000;

uint32_t mixed(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    return n ^ (n >> 15);
}

void press(sFrameInput& in, uint32_t bits) {
    in.held |= bits;
    in.pressed |= bits;
}

// The player's input in `frame`: Play pressed in frame 1, then a throw every cycle, whatever the
// ball is doing; a throw tried while it flies is simply not taken.
sFrameInput scriptedInput(const Script& script, uint32_t frame) {
    sFrameInput in{};
    in.x = 600;
    in.y = 300;
    in.held = kFocus | (script.hand == Hand::pad ? kPad : 0);
    if (frame == 1) press(in, kEnter);
    if (script.pauseAt && (frame == script.pauseAt || frame == script.pauseAt + 60)) press(in, kP);
    // The landing marker switched off by the player who paused, which the watcher's switch must not be.
    if (script.pauseAt && frame == script.pauseAt + 200) press(in, kA);
    if (frame < kThrowsFrom || (script.throwsUntil && frame > script.throwsUntil)) return in;
    const uint32_t cycle = script.hand == Hand::mouse ? 50 : 60;
    const uint32_t step = (frame - kThrowsFrom) % cycle;
    const uint32_t h = mixed((frame - kThrowsFrom) / cycle + script.seed);
    const int dx = -50 + static_cast<int>(h % 101), dy = 20 + static_cast<int>((h / 101) % 80);
    switch (script.hand) {
    case Hand::mouse:
        if (step <= 10) {
            const int along = step < 9 ? static_cast<int>(step) : 9;
            in.x = static_cast<int16_t>(screen::anchorX + dx * along / 9);
            in.y = static_cast<int16_t>(screen::anchorY + dy * along / 9);
            if (step < 10) in.held |= kButton;
        }
        break;
    case Hand::keys:
        if (step < 30) {
            in.held |= kShift;
            if (step < static_cast<uint32_t>(dy / 4)) in.held |= kDown;
            if (step < static_cast<uint32_t>(std::abs(dx) / 4)) in.held |= dx < 0 ? kLeft : kRight;
        } else if (step == 30) {
            press(in, kSpace);
        }
        break;
    case Hand::pad:
        if (step <= 20) {
            in.stickX = static_cast<int16_t>(dx * 300);
            in.stickY = static_cast<int16_t>(12000 + dy * 250);
        }
        if (step == 20) press(in, kPadA);
        break;
    }
    return in;
}

// The frame, the score, the field (rows joined by '/'), the colours' counts and the bonus marks
// (cell:kind).
std::string traceLine(uint32_t frame) {
    std::string field = fieldPicture();
    for (char& c : field)
        if (c == '\n') c = '/';
    char line[320];
    int length =
        std::snprintf(line, sizeof line, "%u %.0f %s %d %d %d %d %d", frame, gScore, field.c_str(),
                      stats[0].count, stats[1].count, stats[2].count, stats[3].count, stats[4].count);
    for (int cell = 0; cell < kFieldCells; ++cell) {
        if (gameField[cell].bonusID < kNoBonusKinds)
            length +=
                std::snprintf(line + length, sizeof line - length, " %d:%d", cell, gameField[cell].bonusID);
    }
    return std::string(line) + "\n";
}

KGraphic* picture(const char* name) {
    KGraphic* surface = new KGraphic;
    EXPECT_TRUE(surface->loadPicture((std::string(VUMO_RUNTIME_DIR "/data/") + name).c_str(), true, true));
    return surface;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Replays : public GameRules {
protected:
    static void SetUpTestSuite() {
        GameRules::SetUpTestSuite();
        window = new KWindow;
        ASSERT_TRUE(window->createGameWindow(screen::width, screen::height, 32, true, "Vumo! replay test"));
        surf_mouse = picture("mouse.tga");
        surf_fond = picture("fond.tga");
        surf_sprites = picture("sprites.tga");
    }
    static void TearDownTestSuite() {
        for (KGraphic** surface : {&surf_mouse, &surf_fond, &surf_sprites}) {
            delete *surface;
            *surface = nullptr;
        }
        delete window;
        window = nullptr;
        GameRules::TearDownTestSuite();
    }

    // Writes `frames` of the script as a recording with the given result, to `path`.
    static void record(const Script& script, uint32_t frames, double score, uint32_t result,
                       const std::string& path) {
        static unsigned char image[kReplayBytes];
        KReplayWriter writer(image);
        writer.begin(script.pace, script.seed, 0, kFieldCells - kFieldSize);
        for (uint32_t frame = 0; frame < frames; ++frame)
            ASSERT_TRUE(writer.add(scriptedInput(script, frame)));
        const std::size_t size = writer.finish(score, result);
        ASSERT_GT(size, 0u);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(image, 1, size, file), size);
        std::fclose(file);
    }

    // Plays the recording at `path` through the frame loop: its trace, the frames it took to end,
    // and whether it ended as recorded.
    static std::string play(const std::string& path, uint32_t* frames, bool* asRecorded) {
        std::string trace;
        *frames = 0;
        *asRecorded = false;
        if (!LoadReplay(path.c_str())) {
            ADD_FAILURE() << "refused " << path;
            return trace;
        }
        long fall = BeginWatching();
        bool going = true;
        while (going) {
            KInput::takeInput();
            going = WatchOneFrame(fall);
            KWindow::composer()->compose(true);
            ++*frames;
            if (*frames % 100 == 0 || !going) trace += traceLine(*frames);
        }
        *asRecorded = EndWatching();
        return trace;
    }

    static inline KWindow* window = nullptr;
};

TEST_F(Replays, ScriptedGamesReplayThroughTheirRecordedTraces) {
    TempDir dir;
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        resetGameState();
        gGameover = true;
        // The scripted player's game, played from a recording longer than any game it could play.
        record(script, kLongestGame, 0, 0, dir.file("long"));
        uint32_t frames = 0;
        bool asRecorded = false;
        const std::string played = play(dir.file("long"), &frames, &asRecorded);
        ASSERT_LT(frames, kLongestGame) << "the scripted game never ended";
        EXPECT_FALSE(asRecorded) << "a recording that goes on past its game's end is not that game";
        const double score = gScore;
        const uint32_t result = GameResult();
        EXPECT_GT(score, 0) << "the scripted player scored nothing: its throws do not reach the field";

        // The game's own recording, as long as the game, replayed from its file.
        record(script, frames, score, result, dir.file("game"));
        resetGameState();
        uint32_t replayedFrames = 0;
        const std::string replayed = play(dir.file("game"), &replayedFrames, &asRecorded);
        EXPECT_TRUE(asRecorded);
        EXPECT_EQ(replayedFrames, frames);
        EXPECT_EQ(replayed, played);
        EXPECT_TRUE(gShowLanding) << "the watcher's landing marker as it was";
        EXPECT_FALSE(gReplaying);
        // Kept for the suite that watches one from the table of the real program.
        std::ofstream(std::string(VUMO_REPLAYS_OUT "/") + script.name + ".vumogame", std::ios::binary)
            << fileText(dir.file("game"));

        const std::string tracePath = std::string(VUMO_SOURCE_DIR "/tests/replays/") + script.name + ".trace";
        if (std::getenv("VUMO_RERECORD")) {
            std::ofstream(tracePath, std::ios::binary) << played;
            continue;
        }
        EXPECT_EQ(played, fileText(tracePath))
            << "the rules play " << script.name << " differently; if that is meant, re-record (see above)";
    }
}

} // namespace
