// The ball's flight and landing. A flight lasts a fixed number of frames: every position, speed and
// progress value is a 32-bit float stored after each operation, and the frame count and the landing
// point depend on that rounding.
#include "game/game.h"

#include <cmath>

namespace {

const float kStepPerMove = 0.01f;
const float kThrowSoundStep = 0.02f;
const float kLandingStep = 0.93f;

void moveOnce() {
    laBoule.x -= laBoule.spx;
    laBoule.y -= laBoule.spy;
}

} // namespace

void MoveTheBoule() {
    if (gspeedTimer == 1) PlayEffect(snd_spddn, gVolumeSfx / 3);
    if (gspeedTimer > 0) laBoule.step += kStepPerMove;
    laBoule.step += kStepPerMove;
    if (laBoule.step == kThrowSoundStep && laBoule.alive) PlayEffect(snd_throw, gVolumeSfx);
    if (laBoule.step >= kLandingStep) {
        BouleDropped();
        InitBoule();
        // Hidden until the field has settled; the frame loop brings it back.
        laBoule.alive = false;
        return;
    }
    laBoule.z = static_cast<float>(std::sin(laBoule.step * 3.14) * 80.0);
    if (gspeedTimer > 0) {
        moveOnce();
        --gspeedTimer;
    }
    moveOnce();
}

void BouleDropped() {
    // Truncation toward zero: ground points up to 33 pixels left of the field still count as column 0.
    const long cx = static_cast<long>(laBoule.x - 22.0f) / 33;
    const long cy = static_cast<long>(laBoule.y - 23.0f) / 31;
    // Beside, above or below the field, or in the entry row: nothing happens.
    if (cx < 0 || cx >= kFieldSize || cy < 1 || cy >= kFieldSize) return;

    gScoreToAdd = 0;
    DestroyBrick(cx, cy, fieldCell(cx, cy).color);
    if (gScoreToAdd > 0) {
        // The points are whole numbers; fmod keeps the choice exact even past the 64-bit range.
        const int k = static_cast<int>(std::fmod(std::trunc(gScoreToAdd), 3.0));
        PlayEffect(snd_good[k], gVolumeSfx);
    } else {
        PlayEffect(snd_bad, gVolumeSfx);
    }
    gScore += gScoreToAdd;
    gScoreToAdd = 0;
    if (gScore > gPrefs.hiscore) gPrefs.hiscore = gScore;
}
