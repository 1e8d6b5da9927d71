// Aiming and drawing the ball: grabbed near its anchor, pulled back and let go like a catapult, it
// flies the opposite way, faster the longer the pull.
#include "game/game.h"

#include "srcs/KGraphic.h"
#include "srcs/KInput.h"

#include <cmath>

namespace {

// The pull is measured from this point; a press within kGrabRadius of it grabs the ball.
const long kAnchorX = 171;
const long kAnchorY = 323;
const float kGrabRadius = 10;
const float kPullToSpeed = 25.0f;

float distanceToAnchor(long x, long y) {
    const long long dx = kAnchorX - x;
    const long long dy = kAnchorY - y;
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
    KGraphic::drawLine(170, 322, x + 3, y + 3, 0, 0, 0, 0.5f);
    KGraphic::drawLine(170, 322, x, y, 1, 1, 0, 1);
    laBoule.x = x;
    laBoule.y = y;
    laBoule.z = 0;
}

void AimFrom(sBoule& ball, long x, long y) {
    ball.distance = distanceToAnchor(x, y);
    ball.spx = static_cast<float>(x - kAnchorX) / kPullToSpeed;
    ball.spy = static_cast<float>(y - kAnchorY) / kPullToSpeed;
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
    const short shadowX = static_cast<short>(static_cast<long>(x + d - 60));
    const short shadowY = static_cast<short>(static_cast<long>(y + d + 2 - 67));
    surf_sprites->blitAlphaRectFx(155, 67, 288, 205, shadowX, shadowY, 0, zoom, 1, false, false);
    const short ballX = static_cast<short>(static_cast<long>(x - 60));
    const short ballY = static_cast<short>(static_cast<long>(y - 67));
    surf_sprites->blitAlphaRectFx(0, 67, 126, 205, ballX, ballY, 0, zoom, 1, false, false);
}
