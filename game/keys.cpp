// What the keys and the gamepad's buttons ask for, once a frame: Play while the game is over, pause
// and resume while it runs, the landing marker's switch.
#include "game/game.h"

#include "srcs/KInput.h"

void DoTheKeys() {
    const bool start = KInput::isPadButtonPressed(K_PAD_START);
    if (gGameover) {
        if (start || KInput::isKeyPressed(K_VK_RETURN) || KInput::isKeyPressed(K_VK_SPACE)) PressPlay();
    } else if (start || KInput::isKeyPressed(K_VK_P) || KInput::isKeyPressed(K_VK_PAUSE)) {
        TogglePause();
    }
    if (KInput::isKeyPressed(K_VK_A)) gShowLanding = !gShowLanding;
}
