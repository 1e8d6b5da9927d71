// SPDX-License-Identifier: MIT
// The ball's flight and landing. A flight lasts a fixed number of frames: every position, speed and
// progress value is a 32-bit float stored after each operation, and the frame count and the landing
// point depend on that rounding.
#include "game/game.h"

#include "layout/screen.h"

#include <cmath>

namespace {

const float kStepPerMove = 0.01f;
const float kThrowSoundStep = 0.02f;
const float kLandingStep = 0.93f;

void moveOnce(sBoule& ball) {
    ball.x -= ball.spx;
    ball.y -= ball.spy;
}

} // namespace

bool AdvanceFlight(sBoule& ball, int& speedTimer) {
    if (speedTimer > 0) ball.step += kStepPerMove;
    ball.step += kStepPerMove;
    if (ball.step >= kLandingStep) return true;
    // kept: 3.14, not pi; the flight's heights, and so its look, are tuned to it.
    ball.z = static_cast<float>(std::sin(ball.step * 3.14) * 80.0);
    if (speedTimer > 0) {
        moveOnce(ball);
        --speedTimer;
    }
    moveOnce(ball);
    return false;
}

void MoveTheBoule() {
    if (gspeedTimer == 1) PlayEffect(snd_spddn, gVolumeSfx / 3);
    const bool landed = AdvanceFlight(laBoule, gspeedTimer);
    // kept: an exact float comparison; 0.01 added twice in 32-bit floats gives 0.02 exactly.
    if (laBoule.step == kThrowSoundStep && laBoule.alive) PlayEffect(snd_throw, gVolumeSfx);
    if (landed) {
        BouleDropped();
        InitBoule();
        // Hidden until the field has settled; the frame loop brings it back.
        laBoule.alive = false;
    }
}

bool LandingCell(float x, float y, long* cx, long* cy) {
    // kept: truncation toward zero: ground points up to 33 pixels left of the field still count as
    // column 0.
    *cx = static_cast<long>(x - layout::screen::fieldX) / layout::screen::cellWidth;
    *cy = static_cast<long>(y - layout::screen::fieldY) / layout::screen::cellHeight;
    // Beside, above or below the field, or in the entry row: nothing happens.
    return *cx >= 0 && *cx < kFieldSize && *cy >= 1 && *cy < kFieldSize;
}

void BouleDropped() {
    long cx = 0, cy = 0;
    if (!LandingCell(laBoule.x, laBoule.y, &cx, &cy)) return;

    gScoreToAdd = 0;
    DestroyBrick(cx, cy, fieldCell(cx, cy).color);
    if (gScoreToAdd > 0) {
        // The points are whole numbers; fmod keeps the choice exact even past the 64-bit range.
        // kept: points are powers of two, so good1.wav never plays; the landings sound as they always have.
        const int k = static_cast<int>(std::fmod(std::trunc(gScoreToAdd), 3.0));
        PlayEffect(snd_good[k], gVolumeSfx);
    } else {
        PlayEffect(snd_bad, gVolumeSfx);
    }
    gScore += gScoreToAdd;
    gScoreToAdd = 0;
    if (gScore > gPrefs.hiscore) gPrefs.hiscore = gScore;
}
