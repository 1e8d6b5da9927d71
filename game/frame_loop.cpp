// SPDX-License-Identifier: MIT
// The frame loop: one pass per displayed frame, drawing the whole screen in a fixed order.
#include "game/game.h"

#include "layout/screen.h"
#include "layout/sheet.h"

#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KWindow.h"

namespace screen = layout::screen;
namespace sheet = layout::sheet;

namespace {

// The whole screen in its fixed order, the pointer last. Live, the menus' clicks act, the field falls
// and the ball and the game's end move on; held, it is only drawn.
void DrawTheScreen(bool live) {
    surf_fond->blitRect(0, 0, screen::width, screen::height, 0, 0, false, false);
    DoThePrefMenu(live);
    DisplayNoMusic();
    if (gPaused) {
        HideTheField();
    } else {
        if (live) FallField();
        DisplayGameField();
    }
    DisplayStatistics();
    DisplayNumber(gScore, screen::scoreX, screen::scoreY, sheet::scoreDigitsRow, false,
                  screen::scoreBoxRight);
    DisplayBestScore();
    if (live && !gPaused) PlayTheBall();
    if (live) FollowTheGameEnd();
    // The lid over the entry row, where new cubes gather.
    surf_sprites->blitAlphaRect(sheet::lid.x1, sheet::lid.y1, sheet::lid.x2, sheet::lid.y2, screen::lidX,
                                screen::lidY, false, false);
    DoTheMenus(live);
    DrawTheBall();
    if (gGameover) DisplayGameOver();
    DisplayPause();
    DisplayReplayMark();
    surf_mouse->blitAlphaRect(0, 0, surf_mouse->fimageWidth, surf_mouse->fimageHeight,
                              static_cast<short>(KInput::getMouseX() - screen::pointerTipX),
                              static_cast<short>(KInput::getMouseY() - screen::pointerTipY), false, false);
}

} // namespace

void DoOneFrame(long& fall) {
    KGraphic::setDefaultWorldView();
    // Everything below reads the frame's input as this leaves it.
    TakeTheFrameInput(fall);
    DoTheKeys();
    FollowThePause();
    if (!gPaused) AdvanceTheGame(fall);
    DrawTheScreen(true);
}

void ShowTheScreenAsItStands() {
    if (!KWindow::hasWindow() || !surf_fond || !surf_sprites || !surf_mouse) return;
    KGraphic::setDefaultWorldView();
    DrawTheScreen(false);
    KWindow::flipBackBuffer(false);
}

void DoTheGame() {
    long fall = BeginFrameLoop();
    for (;;) {
        DoOneFrame(fall);
        // A running game that loses the focus pauses in the next frame, which waits for the focus
        // only once it has shown "PAUSED".
        KWindow::flipBackBuffer(gGameover || gPaused);
        if (KWindow::isQuit()) return;
        WatchTheChosenGame();
    }
}
