// SPDX-License-Identifier: MIT
// The pull by keys and by gamepad, as a drag would make it: a pull point that starts at the anchor
// (the ball at rest, no pull yet) and that the arrows move a pixel a frame (four with Shift), or that
// the left stick's deflection sets, up to the longest throw. Letting go throws by the same rule and
// arithmetic as the mouse; dropping puts the ball back at rest.
#include "game/game.h"

#include "layout/screen.h"

#include "srcs/KInput.h"

#include <algorithm>
#include <cmath>

namespace {

namespace screen = layout::screen;

// A pull that sends the ball from its anchor to the field's farthest corner: landings come down
// 2.72 pulls from the anchor, and the far corners are 308 pixels away.
const double kLongestPull = 113;
const int kStickFull = 32767;
// Below this deflection the stick is taken as resting, and starts no pull.
const int kStickRest = 8000;

enum class PullBy { nobody, keys, pad };
PullBy pullBy = PullBy::nobody;
long pullX = screen::anchorX, pullY = screen::anchorY;
// After a throw or a drop by the pad, a new pull waits for the stick to come back to rest, so that a
// stick still held does not grab the ball again at once.
bool stickMustRest = false;

bool heldOrTapped(EKeyboardLayout key) {
    return KInput::isKeyDown(key) || KInput::isKeyPressed(key);
}

// The arrows' move this frame, in pixels along each axis.
void arrowMove(long* dx, long* dy) {
    const int tappedWith = KInput::getPressModifiers(K_VK_LEFT) | KInput::getPressModifiers(K_VK_RIGHT) |
                           KInput::getPressModifiers(K_VK_UP) | KInput::getPressModifiers(K_VK_DOWN);
    const bool shift =
        KInput::isKeyDown(K_VK_L_SHIFT) || KInput::isKeyDown(K_VK_R_SHIFT) || (tappedWith & K_MOD_SHIFT) != 0;
    const long step = shift ? 4 : 1;
    *dx = (heldOrTapped(K_VK_RIGHT) - heldOrTapped(K_VK_LEFT)) * step;
    *dy = (heldOrTapped(K_VK_DOWN) - heldOrTapped(K_VK_UP)) * step;
}

bool stickDeflected() {
    return KInput::hasGamepad() &&
           std::max(std::abs(KInput::getStickX()), std::abs(KInput::getStickY())) > kStickRest;
}

// The stick's deflection as a pull, its length at most the longest throw.
void stickPull() {
    double x = static_cast<double>(KInput::getStickX()) / kStickFull;
    double y = static_cast<double>(KInput::getStickY()) / kStickFull;
    const double length = std::sqrt(x * x + y * y);
    if (length > 1) {
        x /= length;
        y /= length;
    }
    pullX = screen::anchorX + std::lround(x * kLongestPull);
    pullY = screen::anchorY + std::lround(y * kLongestPull);
}

bool letGoAsked() {
    if (pullBy == PullBy::keys) return KInput::isKeyPressed(K_VK_SPACE) || IsEnterPressed();
    return KInput::isPadButtonPressed(K_PAD_A);
}

bool dropAsked() {
    if (pullBy == PullBy::keys) return KInput::isKeyPressed(K_VK_ESCAPE);
    return KInput::isPadButtonPressed(K_PAD_B) || !KInput::hasGamepad();
}

void backToRest() {
    laBoule.x = screen::ballRestX;
    laBoule.y = screen::ballRestY;
    laBoule.z = 0;
}

} // namespace

bool AimWithKeysOrPad() {
    long dx = 0, dy = 0;
    arrowMove(&dx, &dy);
    if (!stickDeflected()) stickMustRest = false;
    if (pullBy == PullBy::nobody) {
        if (dx != 0 || dy != 0) {
            pullBy = PullBy::keys;
        } else if (stickDeflected() && !stickMustRest) {
            pullBy = PullBy::pad;
        } else {
            return false;
        }
        pullX = screen::anchorX;
        pullY = screen::anchorY;
    }
    // Let go where the last held frame put the ball, as a mouse release is.
    if (letGoAsked()) {
        stickMustRest = pullBy == PullBy::pad;
        pullBy = PullBy::nobody;
        if (IsPullLongEnough(pullX, pullY)) {
            ThrowTheBall(pullX, pullY);
        } else {
            backToRest();
        }
        return true;
    }
    if (dropAsked()) {
        stickMustRest = pullBy == PullBy::pad;
        pullBy = PullBy::nobody;
        backToRest();
        return true;
    }
    if (pullBy == PullBy::keys) {
        pullX = std::clamp(pullX + dx, 0L, 639L);
        pullY = std::clamp(pullY + dy, 0L, 479L);
    } else {
        stickPull();
    }
    HoldTheBall(pullX, pullY);
    return true;
}

void DropKeyOrPadPull() {
    pullBy = PullBy::nobody;
}
