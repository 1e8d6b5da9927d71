// SPDX-License-Identifier: MIT
// The ball's flight over the real globals: its length in frames with and without the speed bonus,
// where it lands, its sounds, and flights that go on after the game has ended.
#include "game/game.h"

#include "game_effects.h"
#include "game_field_picture.h"

#include <gtest/gtest.h>

namespace {

using Flight = GameRules;

// The ball as the release of a pull to (x, y) leaves it, from the last held position (x, y).
void launchFrom(float x, float y) {
    // InitBoule runs first so that the values set below replace whatever it puts there.
    InitBoule();
    laBoule.x = x;
    laBoule.y = y;
    // The speed is a 25th of the pull from the anchor (171, 323): a release at (171, 373) gives
    // spx 0 and spy 2. Each move subtracts the speed, so a pull downwards sends the ball up.
    laBoule.spx = (x - 171) / 25.0f;
    laBoule.spy = (y - 323) / 25.0f;
    laBoule.moving = true;
}

TEST_F(Flight, AThrowTakes94FramesOr47WithTheSpeedBonus) {
    struct Case {
        const char* name;
        int speedTimer;
        int frames;
        int throwSoundFrame;
        int speedDownFrame; // 0: none
        int speedLeft;
        bool shown = true;
    };
    // A flight is 94 steps long, and a frame with the bonus takes two of them. With a timer of 3,
    // three double frames cover 6 steps and 88 single ones the rest: 91 frames. With 400, 47
    // double frames suffice and the landing frame leaves the timer alone, so 400 - 46 = 354
    // remain.
    const Case cases[] = {
        {"no speed bonus", 0, 94, 2, 0, 0},
        {"speed bonus for the whole flight", 400, 47, 1, 0, 354},
        {"speed bonus running out on the third frame", 3, 91, 1, 3, 0},
        {"a hidden ball flies unseen and silent", 0, 94, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        // Sounds of the case before would otherwise be taken for this flight's.
        effects->silence();
        // A pull of (0, +50) from the anchor: the ball flies straight up the middle column.
        setField({".........", ".........", ".........", ".........", ".........", "....1....", ".........",
                  ".........", "........."});
        launchFrom(171, 373);
        // Set after launchFrom, whose InitBoule starts the ball afresh.
        laBoule.alive = c.shown;
        gspeedTimer = c.speedTimer;
        int frames = 0;
        int throwSoundFrame = 0;
        int speedDownFrame = 0;
        // The limit of 200 ends the loop when a ball never lands; the frame count below then fails
        // instead of the test hanging.
        while (laBoule.moving && frames < 200) {
            ++frames;
            MoveTheBoule();
            const Effects now = effects->sounding();
            // Only the first frame with the sound is kept; 0 means it was never heard, which is
            // what the hidden ball expects.
            if (!throwSoundFrame && now.count("throw")) {
                throwSoundFrame = frames;
                EXPECT_EQ(now.at("throw"), 100);
            }
            if (!speedDownFrame && now.count("spddn")) {
                speedDownFrame = frames;
                EXPECT_EQ(now.at("spddn"), 33);
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(throwSoundFrame, c.throwSoundFrame);
        EXPECT_EQ(speedDownFrame, c.speedDownFrame);
        EXPECT_EQ(gspeedTimer, c.speedLeft);
        EXPECT_EQ(gScore, 1) << "every flight comes down on the cube of cell (4, 5)";
        EXPECT_EQ(fieldCell(4, 5).zoom, 0.99f);
        EXPECT_FALSE(laBoule.moving);
        EXPECT_EQ(laBoule.x, 167) << "back at rest, hidden until the field settles";
        EXPECT_EQ(laBoule.y, 319);
    }
}

TEST_F(Flight, TheBallMovesOppositeThePullAndPeaksInTheMiddle) {
    launchFrom(171 + 25, 323 + 50);
    float highest = 0;
    int moves = 0;
    while (laBoule.moving) {
        // Pulled 25 to the right, the ball has spx 1 and must lose exactly 1 in x on each move.
        const float x = laBoule.x;
        MoveTheBoule();
        // The landing frame puts the ball back at rest, so its jump in x must not be compared.
        // That leaves 93 moves of the 94 frames.
        if (!laBoule.moving) break;
        ++moves;
        EXPECT_FLOAT_EQ(x - laBoule.x, 1.0f);
        highest = std::max(highest, laBoule.z);
    }
    EXPECT_EQ(moves, 93);
    EXPECT_NEAR(highest, 80, 0.01);
}

TEST_F(Flight, AStraightUpPullOf100LandsInTheEntryRowAndDoesNothing) {
    setField({"012340123", "012340123", "012340123", "012340123", "012340123", "012340123", "012340123",
              "012340123", "012340123"});
    launchFrom(171, 423);
    // Stops one frame short of the landing, while y still shows the flight.
    for (int frame = 1; frame < 94; ++frame) MoveTheBoule();
    EXPECT_FLOAT_EQ(laBoule.y, 423 - 93 * 4.0f) << "372 pixels up, to y 51";
    // Clears the throw sound, so that anything heard afterwards comes from the landing frame
    // alone.
    effects->silence();
    MoveTheBoule();
    EXPECT_FALSE(laBoule.alive);
    EXPECT_EQ(gScore, 0);
    EXPECT_EQ(effects->sounding(), Effects{}) << "no landing sound in the entry row";
}

TEST_F(Flight, AGameThatEndsGoesOnFlyingTheBall) {
    const std::string field[kFieldSize] = {".........", ".........", ".........", ".........", ".........",
                                           "....1....", ".........", ".........", "........."};
    struct Case {
        const char* name;
        bool inFlight;
        double points;
    };
    const Case cases[] = {
        {"ball at rest: it flies in place and lands below the field", false, 0},
        {"ball in flight: it lands on its cube and scores", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        effects->silence();
        setField(field);
        InitBoule();
        if (c.inFlight) {
            launchFrom(171, 373);
            // Thirty frames put the ball in the air before the game is declared over; 64 of its 94
            // remain.
            for (int frame = 0; frame < 30; ++frame) PlayTheBall();
        }
        // Score and best score start level, so a single point must raise both to 51.
        gScore = 50;
        gPrefs.hiscore = 50;
        gGameover = true;
        int frames = 0;
        // Waits on alive rather than moving, because the first case begins with a ball at rest.
        while (laBoule.alive && frames < 200) {
            ++frames;
            PlayTheBall();
            // The resting ball is thrown too: its sound comes on the second frame, as in a flight
            // without the bonus.
            if (frames == 2 && !c.inFlight) {
                EXPECT_EQ(effects->sounding(), (Effects{{"throw", 100}}));
            }
        }
        EXPECT_EQ(frames, c.inFlight ? 94 - 30 : 94);
        EXPECT_EQ(gScore, 50 + c.points);
        EXPECT_EQ(gPrefs.hiscore, 50 + c.points) << "the best score rises even after the game has ended";
        EXPECT_EQ(fieldCell(4, 5).zoom, c.inFlight ? 0.99f : 1.0f);
    }
}

} // namespace
