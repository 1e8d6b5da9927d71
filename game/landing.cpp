// Where the ball will land: the flight that a release now would start, run through on a copy of the
// ball with the very steps of MoveTheBoule, so that the marked cell is the cell it comes down on.
#include "game/game.h"

#include "srcs/KGraphic.h"

#include <algorithm>

bool gShowLanding = true;

namespace {

// The outline frames a cube 3 pixels out; "out" is 44 x 20.
const short kOutlineMargin = 3;
const long kOutWidth = 44, kOutHeight = 20;

} // namespace

void DrawLandingMarker(long x, long y) {
    if (!gShowLanding) return;
    sBoule ball = laBoule;
    ball.x = static_cast<float>(x);
    ball.y = static_cast<float>(y);
    AimFrom(ball, x, y);
    int speedTimer = gspeedTimer;
    while (!AdvanceFlight(ball, speedTimer)) {
    }
    long cx = 0, cy = 0;
    if (LandingCell(ball.x, ball.y, &cx, &cy)) {
        surf_sprites->blitAlphaRect(300, 60, 336, 96, static_cast<short>(22 + 33 * cx - kOutlineMargin),
                                    static_cast<short>(23 + 31 * cy - kOutlineMargin), false, false);
        return;
    }
    // Centred on the landing point, kept inside the frame.
    const long outX = std::clamp(static_cast<long>(ball.x) - kOutWidth / 2, 0L, 640 - kOutWidth);
    const long outY = std::clamp(static_cast<long>(ball.y) - kOutHeight / 2, 0L, 480 - kOutHeight);
    surf_sprites->blitAlphaRect(345, 60, 389, 80, static_cast<short>(outX), static_cast<short>(outY), false,
                                false);
}
