// SPDX-License-Identifier: MIT
// Aiming and drawing the ball: grabbed near its anchor, pulled back and let go like a catapult, it
// flies the opposite way, faster the longer the pull.
#include "game/game.h"

#include "layout/screen.h"
#include "layout/sheet.h"

#include "srcs/KGraphic.h"
#include "srcs/KInput.h"

#include <cmath>

namespace {

namespace screen = layout::screen;
namespace sheet = layout::sheet;

// The pull is measured from the anchor; a press within kGrabRadius of it grabs the ball.
const float kGrabRadius = 10;
const float kPullToSpeed = 25.0f;

float distanceToAnchor(long x, long y) {
    const long long dx = screen::anchorX - x;
    const long long dy = screen::anchorY - y;
    return static_cast<float>(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
}

} // namespace

void DoUserInput() {
    const long x = KInput::getMouseX();
    const long y = KInput::getMouseY();
    const bool held = KInput::getLeftButtonState();
    if (distanceToAnchor(x, y) > kGrabRadius) return;
    // A release near the anchor lets go before DrawThrowingLine can throw.
    toBeLaunched = held;
}

void DrawThrowingLine() {
    if (!toBeLaunched) return;
    const long x = KInput::getMouseX();
    const long y = KInput::getMouseY();
    if (KInput::getLeftButtonState()) {
        HoldTheBall(x, y);
    } else {
        ThrowTheBall(x, y);
    }
}

void HoldTheBall(long x, long y) {
    DrawLandingMarker(x, y);
    KGraphic::drawLine(screen::aimingLineX, screen::aimingLineY, x + 3, y + 3, 0, 0, 0, 0.5f);
    KGraphic::drawLine(screen::aimingLineX, screen::aimingLineY, x, y, 1, 1, 0, 1);
    laBoule.x = x;
    laBoule.y = y;
    laBoule.z = 0;
}

void AimFrom(sBoule& ball, long x, long y) {
    ball.distance = distanceToAnchor(x, y);
    ball.spx = static_cast<float>(x - screen::anchorX) / kPullToSpeed;
    ball.spy = static_cast<float>(y - screen::anchorY) / kPullToSpeed;
}

void ThrowTheBall(long x, long y) {
    // The flight starts where the last held frame put the ball, with the speed of the release point.
    AimFrom(laBoule, x, y);
    laBoule.moving = true;
    toBeLaunched = false;
}

bool IsPullLongEnough(long x, long y) {
    return distanceToAnchor(x, y) > kGrabRadius;
}

void AfficheBoule(float x, float y, float z) {
    if (!surf_sprites) return;
    float zoom = z / 100;
    float d = 0;
    if (zoom < 0.2f) {
        zoom = 0.2f;
    } else {
        // Higher up, the shadow moves right and down, away from the ball.
        d = zoom * 20;
    }
    const short shadowX = static_cast<short>(static_cast<long>(x + d - screen::ballPictureLeft));
    const short shadowY =
        static_cast<short>(static_cast<long>(y + d + screen::shadowDrop - screen::ballPictureUp));
    const layout::sRect& shadow = sheet::ballShadow;
    surf_sprites->blitAlphaRectFx(shadow.x1, shadow.y1, shadow.x2, shadow.y2, shadowX, shadowY, 0, zoom, 1,
                                  false, false);
    const short ballX = static_cast<short>(static_cast<long>(x - screen::ballPictureLeft));
    const short ballY = static_cast<short>(static_cast<long>(y - screen::ballPictureUp));
    const layout::sRect& ball = sheet::ball;
    surf_sprites->blitAlphaRectFx(ball.x1, ball.y1, ball.x2, ball.y2, ballX, ballY, 0, zoom, 1, false, false);
}
