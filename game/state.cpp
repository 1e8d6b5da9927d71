#include "game/game.h"

sCube gameField[kFieldCells] = {};
sBoule laBoule = {};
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
    {9, 469, 38, 497},
    {45, 469, 69, 496},
    {72, 468, 98, 493},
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

bool isWindowed = true;
char urlSite[260] = {};
char urlDriver[260] = {};
