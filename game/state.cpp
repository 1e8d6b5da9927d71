// SPDX-License-Identifier: MIT
#include "game/game.h"

#include "layout/sheet.h"

namespace {

// Holds the game's shared state with its values at program start: the choices for the next game,
// the field and score, and the window, picture and sound pointers, null until something is
// assigned. Bonus icons are copied from the sprite sheet's rectangles, whose corners fit a short.
constexpr sBonus bonusIcon(const layout::sRect& icon) {
    return {static_cast<short>(icon.x1), static_cast<short>(icon.y1), static_cast<short>(icon.x2),
            static_cast<short>(icon.y2)};
}

} // namespace

EPace gPace = EPace::classic;
bool gTodaysGame = false;
uint32_t gGameSeed = 0;

sCube gameField[kFieldCells] = {};
sBoule laBoule = {};
// True before any game has run, so ChooseTodaysGame can already flip gTodaysGame.
bool gGameover = true;
double gScore = 0;
double gScoreToAdd = 0;
int timer = 0;
int brickIndex = 0;
int difficulty = 0;
int starter = 0;
int gbonusTimer = 0;
int gspeedTimer = 0;
bool toBeLaunched = false;
int gVolumeSfx = 100;
// Indexed by the kind of bonus.
sBonus allBonuses[kNoBonusKinds] = {
    bonusIcon(layout::sheet::speedBonus),
    bonusIcon(layout::sheet::hammerBonus),
    bonusIcon(layout::sheet::bombBonus),
};
sStats stats[5] = {};

KWindow* fenetre = nullptr;
KGraphic* surf_fond = nullptr;
KGraphic* surf_mouse = nullptr;
KGraphic* surf_sprites = nullptr;
KSound* snd_music = nullptr;
KSound* snd_click = nullptr;
KSound* snd_bad = nullptr;
KSound* snd_fall = nullptr;
KSound* snd_throw = nullptr;
KSound* snd_go = nullptr;
KSound* snd_spdup = nullptr;
KSound* snd_spddn = nullptr;
KSound* snd_bomb = nullptr;
KSound* snd_hammer = nullptr;
KSound* snd_good[3] = {};

// Returns the pointer variable itself, so a caller can assign the sound as well as read it.
KSound*& EffectSound(layout::effects::Effect effect) {
    // In the order of layout::effects::Effect.
    static KSound** const objects[layout::effects::count] = {
        &snd_click, &snd_bad,   &snd_good[0], &snd_good[1], &snd_good[2], &snd_fall,
        &snd_go,    &snd_throw, &snd_spdup,   &snd_spddn,   &snd_bomb,    &snd_hammer,
    };
    // The index is unchecked: kThrow is 7 and yields snd_throw, while `count` would read past the
    // table.
    return *objects[effect];
}

// Stands for the screen mode only while no window exists; after that KWindow is asked.
bool isWindowed = true;
char urlSite[260] = {};
char urlDriver[260] = {};
