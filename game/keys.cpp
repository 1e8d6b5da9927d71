// SPDX-License-Identifier: MIT
// What the keys and the gamepad's buttons ask for, once a frame: Play while the game is over, pause
// and resume while it runs, the switches and buttons of the play screen, the landing marker's switch,
// full screen, the table of best games, the settings window and the list of keys, and between games the
// next game's pace and today's game.
#include "game/game.h"

#include "srcs/KInput.h"
#include "srcs/KWindow.h"

namespace {

bool pressed(EKeyboardLayout key) {
    return KInput::isKeyPressed(key);
}

// Pressed with that modifier held; a quick tap of both may have let go of it by now.
bool pressedWith(EKeyboardLayout key, int modifier) {
    return pressed(key) && (KInput::getPressModifiers(key) & modifier) != 0;
}

} // namespace

bool IsEnterPressed() {
    return pressed(K_VK_RETURN) && !pressedWith(K_VK_RETURN, K_MOD_ALT);
}

void DoTheKeys() {
    const bool start = KInput::isPadButtonPressed(K_PAD_START);
    if (gGameover) {
        if (start || IsEnterPressed() || pressed(K_VK_SPACE)) PressPlay();
    } else if (start || pressed(K_VK_P) || pressed(K_VK_PAUSE)) {
        TogglePause();
    }
    if (pressed(K_VK_A)) gShowLanding = !gShowLanding;
    // While a game is watched again, its recorded keys only play it.
    if (gReplaying) return;
    if (pressed(K_VK_M)) ToggleMusic();
    if (pressed(K_VK_E)) ToggleEffects();
    if (pressed(K_VK_F1)) OpenHelpPage();
    if (pressed(K_VK_S)) ShowBestGames(-1);
    if (pressed(K_VK_C)) ChangeThePace();
    if (pressed(K_VK_T)) ChooseTodaysGame();
    if (pressedWith(K_VK_Q, K_MOD_CONTROL)) PressQuit();
    if (pressed(K_VK_F11) || pressedWith(K_VK_RETURN, K_MOD_ALT)) KWindow::toggleFullScreen();
    if (pressed(K_VK_F2) || pressedWith(K_VK_OEM_COMMA, K_MOD_CONTROL)) OpenSettings();
    // Ctrl+question is Ctrl+Shift+slash on most layouts.
    if (pressedWith(K_VK_OEM_2, K_MOD_CONTROL)) OpenKeyList();
}
