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

// ---- Start-up --------------------------------------------------------------------------------

extern bool isWindowed;
extern char urlSite[260];
extern char urlDriver[260];

// Runs the start-up dialog; false when the player chose Quit. A dialog that cannot be shown starts
// the game in the mode isWindowed already holds.
bool ShowWelcomeDialog();
// Opens the maker's games page.
void ShowHelp();
