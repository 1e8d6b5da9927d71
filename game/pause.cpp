// SPDX-License-Identifier: MIT
// The pause: asked for by a key or the gamepad, or started by the window losing the focus, and ended
// by the same key or a click once the player is back. While it lasts the frame draws the game as it
// stands but for the field, whose cubes are hidden (as every timed game hides its board), the music
// plays softer and "PAUSED" lies over the field.
#include "game/game.h"

#include "layout/screen.h"
#include "layout/sheet.h"

#include "srcs/KGraphic.h"
#include "srcs/KInput.h"

bool gPaused = false;

namespace {

// A click resumes only when its press came while paused: releasing a button held from before (a
// throw being aimed) is no click.
bool pressedWhilePaused = false;

} // namespace

void TogglePause() {
    gPaused = !gPaused && !gGameover;
    pressedWhilePaused = false;
}

void FollowThePause() {
    if (gGameover) gPaused = false;
    if (!gPaused) {
        if (!gGameover && !GameHasFocus()) TogglePause();
        return;
    }
    const bool down = KInput::getLeftButtonState();
    if (down && !GameHasFocus()) return;
    if (down) {
        pressedWhilePaused = true;
    } else if (pressedWhilePaused) {
        TogglePause();
    }
}

void HideTheField() {
    // The cells' floor from the entry row, under the lid, to the bottom row, at two fifths of its light.
    namespace screen = layout::screen;
    KGraphic::drawRect(screen::fieldX, screen::cellY(0), screen::cellX(kFieldSize), screen::cellY(kFieldSize),
                       0, 0, 0, 0.6f);
}

void DisplayPause() {
    // Centred over the field, whose cells span 22 to 319 across and 23 to 302 down.
    const layout::sRect& paused = layout::sheet::paused;
    if (gPaused)
        surf_sprites->blitAlphaRect(paused.x1, paused.y1, paused.x2, paused.y2, layout::screen::pausedX,
                                    layout::screen::pausedY, false, false);
}
