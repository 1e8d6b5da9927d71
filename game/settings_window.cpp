// SPDX-License-Identifier: MIT
// The settings window and the list of keys: what the game holds described for the window, and each
// change the player makes applied at once (the sounds' levels, full screen, what the screen shows);
// settings.ini keeps them from the window's close, prefs.raw the switches of the sounds at the run's end.
#include "game/game.h"
#include "game/language.h"

#include "srcs/KInput.h"
#include "srcs/KSettingsWindow.h"
#include "srcs/KWindow.h"

namespace {

using Key = KSettingsWindow::Key;

// Every key the game takes (game/keys.cpp, game/pull.cpp), in GTK's accelerator syntax.
const Key kGameKeys[] = {
    {"Return space", N_("Play a new game once the game is over")},
    {"p Pause", N_("Pause or resume")},
    {"c", N_("Between games: the pace of the next game")},
    {"t", N_("Between games: today's game, or a normal one")},
    {"<Control>q", N_("Quit")},
};
const Key kAimingKeys[] = {
    {"Left Right Up Down", N_("Pull the ball back")},
    {"<Shift>Left <Shift>Right <Shift>Up <Shift>Down", N_("Pull it back faster")},
    {"space Return", N_("Let go: throw")},
    {"Escape", N_("Put the ball back")},
};
const Key kSwitchKeys[] = {
    {"a", N_("Landing marker on or off")},
    {"m", N_("Music on or off")},
    {"e", N_("Effects on or off")},
    {"F11 <Alt>Return", N_("Full screen on or off")},
};
const Key kWindowKeys[] = {
    {"s", N_("Table of best games")},
    {"F1", N_("Help page")},
    {"F2 <Control>comma", N_("Settings")},
    {"<Control>question", N_("Keys")},
    {"Tab", N_("While a recorded game plays: 1x or 4x")},
};
const KSettingsWindow::KeyGroup kKeyGroups[] = {
    {N_("Game"), kGameKeys, sizeof kGameKeys / sizeof kGameKeys[0]},
    {N_("Aiming"), kAimingKeys, sizeof kAimingKeys / sizeof kAimingKeys[0]},
    {N_("Switches"), kSwitchKeys, sizeof kSwitchKeys / sizeof kSwitchKeys[0]},
    {N_("Windows"), kWindowKeys, sizeof kWindowKeys / sizeof kWindowKeys[0]},
};
const KSettingsWindow::KeyList kKeyList = {kKeyGroups, sizeof kKeyGroups / sizeof kKeyGroups[0]};

// Full screen as it is: the window's while there is one, else the one it will open in.
bool isFullScreen() {
    return KWindow::hasWindow() ? KWindow::isFullScreen() : !isWindowed;
}

void apply(const KSettingsWindow::Values& values) {
    gPace = static_cast<EPace>(values.pace);
    gTodaysGame = values.todaysGame;
    gPrefs.music = values.music ? 1 : 0;
    gMusicVolume = values.musicVolume;
    gPrefs.sfx = values.effects ? 1 : 0;
    gEffectsVolume = values.effectsVolume;
    gShowLanding = values.landing;
    if (KWindow::hasWindow()) {
        if (values.fullScreen != KWindow::isFullScreen()) KWindow::toggleFullScreen();
    } else {
        isWindowed = !values.fullScreen;
    }
    // The switches' strikes and the music's level follow at once.
    ShowTheScreenAsItStands();
}

} // namespace

void OpenSettings() {
    KSettingsWindow::Values values{
        static_cast<int>(gPace), gTodaysGame,    gPrefs.music != 0, gMusicVolume,
        gPrefs.sfx != 0,         gEffectsVolume, gShowLanding,      isFullScreen()};
    KSettingsWindow::run(&values, apply, kKeyList);
    SaveSettings();
    // Keys and clicks that reached the game window while the window was up were not meant for it.
    KInput::discardInput();
}

void OpenKeyList() {
    KSettingsWindow::showKeys(kKeyList);
    KInput::discardInput();
}
