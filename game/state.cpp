#include "game/game.h"

double gScore = 0;

bool isWindowed = true;
char urlSite[260] = {};
char urlDriver[260] = {};
