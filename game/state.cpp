#include "game/game.h"

double gScore = 0;
