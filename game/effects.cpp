// Sound effects as the game plays them: started, then given their level.
#include "game/game.h"

#include "sound/KSound.h"

void PlayEffect(KSound* effect, int volume) {
    if (!effect) return;
    effect->playSample();
    effect->setVolume(volume);
}
