// The frame loop: one pass per displayed frame, drawing the whole screen in a fixed order.
#include "game/game.h"

#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KWindow.h"

void DoOneFrame(long& fall) {
    KGraphic::setDefaultWorldView();
    DoTheKeys();
    FollowThePause();
    if (!gPaused) AdvanceTheGame(fall);
    surf_fond->blitRect(0, 0, 640, 480, 0, 0, false, false);
    DoThePrefMenu();
    DisplayNoMusic();
    if (!gPaused) FallField();
    DisplayGameField();
    DisplayStatistics();
    DisplayNumber(gScore, 384, 321, 231, false, kScoreBoxRight);
    DisplayBestScore();
    if (!gPaused) PlayTheBall();
    FollowTheGameEnd();
    // The lid over the entry row, where new cubes gather.
    surf_sprites->blitAlphaRect(11, 297, 316, 341, 19, 15, false, false);
    DoTheMenus();
    DrawTheBall();
    if (gGameover) DisplayGameOver();
    DisplayPause();
    // The picture's tip is at (15, 12).
    surf_mouse->blitAlphaRect(0, 0, surf_mouse->fimageWidth, surf_mouse->fimageHeight,
                              static_cast<short>(KInput::getMouseX() - 15),
                              static_cast<short>(KInput::getMouseY() - 12), false, false);
}

void DoTheGame() {
    long fall = BeginFrameLoop();
    for (;;) {
        DoOneFrame(fall);
        // A running game that loses the focus pauses in the next frame, which waits for the focus
        // only once it has shown "PAUSED".
        KWindow::flipBackBuffer(gGameover || gPaused);
        if (KWindow::isQuit()) return;
    }
}
