// SPDX-License-Identifier: MIT
// Where the ball will land: the flight that a release now would start, run through on a copy of the
// ball with the very steps of MoveTheBoule, so that the marked cell is the cell it comes down on.
#include "game/game.h"

#include "layout/screen.h"
#include "layout/sheet.h"

#include "srcs/KGraphic.h"

#include <algorithm>

bool gShowLanding = true;

namespace {

namespace screen = layout::screen;
namespace sheet = layout::sheet;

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
        // The outline frames the cube a few pixels out.
        const layout::sRect& outline = sheet::landing;
        surf_sprites->blitAlphaRect(outline.x1, outline.y1, outline.x2, outline.y2,
                                    static_cast<short>(screen::cellX(cx) - sheet::landingMargin),
                                    static_cast<short>(screen::cellY(cy) - sheet::landingMargin), false,
                                    false);
        return;
    }
    // Centred on the landing point, kept inside the frame.
    const layout::sRect& out = sheet::landingOut;
    const long outWidth = out.width(), outHeight = out.height();
    const long outX = std::clamp(static_cast<long>(ball.x) - outWidth / 2, 0L, screen::width - outWidth);
    const long outY = std::clamp(static_cast<long>(ball.y) - outHeight / 2, 0L, screen::height - outHeight);
    surf_sprites->blitAlphaRect(out.x1, out.y1, out.x2, out.y2, static_cast<short>(outX),
                                static_cast<short>(outY), false, false);
}
