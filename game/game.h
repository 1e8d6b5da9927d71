// The game's records and globals, shared by every file of the game.
#pragma once

// ---- Preferences -----------------------------------------------------------------------------

// The 16-byte image of "prefs.raw". The switches are bytes, not bools: a stored value other than
// 0 or 1 is kept as it is and counts as on.
struct sPreferences {
    double hiscore;
    unsigned char music;
    unsigned char sfx;
    unsigned char reserved[6];
};
static_assert(sizeof(sPreferences) == 16, "prefs.raw is the record's 16-byte image");

extern sPreferences gPrefs;

void LoadHiscore();
void SaveHiscore();

// ---- Game state ------------------------------------------------------------------------------

extern double gScore;
