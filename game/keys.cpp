// What the keys and the gamepad's buttons ask for, once a frame: pause and resume, the landing marker.
#include "game/game.h"

#include "srcs/KInput.h"

void DoTheKeys() {
    if (KInput::isKeyPressed(K_VK_P) || KInput::isKeyPressed(K_VK_PAUSE)) TogglePause();
    if (KInput::isKeyPressed(K_VK_A)) gShowLanding = !gShowLanding;
}
