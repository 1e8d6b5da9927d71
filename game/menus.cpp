// The buttons on the play screen: Play, Quit and the home-page link; the music, effects and Help
// switches; the strike lines of switches that are off; the game-over picture.
#include "game/game.h"

#include "sound/KSound.h"
#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KMiscTools.h"
#include "srcs/KWindow.h"

// kept: entries 0 to 2 are not read (the main menu's areas are fixed in DoTheMenus) and entry 2's
// hot area is inside out; the table keeps the game's six records.
sMenu Menu[6] = {
    {400, 404, 439, 421, 535, 128, 617, 142, 0, 0},     {400, 404, 439, 421, 385, 424, 465, 460, 380, 420},
    {400, 404, 439, 421, 560, 424, 510, 460, 555, 420}, {400, 404, 439, 421, 560, 320, 617, 335, 577, 320},
    {398, 425, 444, 443, 560, 340, 617, 355, 569, 340}, {399, 381, 432, 403, 585, 360, 617, 375, 585, 360},
};

namespace {

const char kHomePage[] = "https://vumo.example/";

enum { kMusicSwitch = 3, kEffectsSwitch = 4, kHelp = 5 };

// Each menu remembers the button from its own previous call: a click is a release after a press.
bool mainMenuOldbt = false;
bool prefMenuOldbt = false;
// The link opens once per press, however many frames the button is held over it.
bool linkOpenedThisPress = false;

bool inside(long mx, long my, long x1, long y1, long x2, long y2) {
    return x1 < mx && mx < x2 && y1 < my && my < y2;
}

// A button under the pointer is drawn a tenth larger about its centre.
void drawButton(short sx1, short sy1, short sx2, short sy2, short dx, short dy, bool swollen) {
    if (swollen) {
        surf_sprites->blitAlphaRectFx(sx1, sy1, sx2, sy2, dx, dy, 0, 1.1f, 1.0f, false, false);
    } else {
        surf_sprites->blitAlphaRect(sx1, sy1, sx2, sy2, dx, dy, false, false);
    }
}

// Off for a switch that is on; on for anything else, a stored 2 included.
unsigned char toggled(unsigned char value) {
    return value == 1 ? 0 : 1;
}

void strike(const sMenu& entry, int fromX, int toX) {
    KGraphic::drawLine(entry.dx + fromX, entry.dy + 10, entry.dx + toX, entry.dy + 10, 1.0f, 0.8f, 0.4f,
                       1.0f);
}

} // namespace

void DoTheMenus() {
    const long mx = KInput::getMouseX();
    const long my = KInput::getMouseY();
    const bool bt = KInput::getLeftButtonState();

    if (!bt) {
        linkOpenedThisPress = false;
    } else if (inside(mx, my, 535, 128, 617, 142) && !linkOpenedThisPress) {
        linkOpenedThisPress = true;
        KMiscTools::launchURL(kHomePage, false);
    }

    const bool overPlay = inside(mx, my, 385, 424, 465, 460);
    const bool overQuit = inside(mx, my, 560, 424, 610, 460);
    drawButton(13, 396, 97, 435, 380, 420, overPlay);
    drawButton(196, 396, 255, 435, 555, 420, overQuit);

    const bool click = !bt && mainMenuOldbt;
    if (overQuit && click) PressQuit();
    if (click && gGameover && overPlay) PressPlay();
    // The best score's figure opens the table of best games.
    if (click && inside(mx, my, 405, 348, 560, 380)) ShowBestGames(-1);
    mainMenuOldbt = bt;
}

void PressQuit() {
    PlayEffect(snd_click, gVolumeSfx);
    fenetre->terminate();
}

void PressPlay() {
    PlayEffect(snd_click, gVolumeSfx);
    StartGame();
}

void ToggleMusic() {
    gPrefs.music = toggled(gPrefs.music);
}

void ToggleEffects() {
    gPrefs.sfx = toggled(gPrefs.sfx);
}

void OpenHelpPage() {
    KMiscTools::launchFile(KMiscTools::makeFilePath("help\\help.html"), false);
}

void DoThePrefMenu() {
    const long mx = KInput::getMouseX();
    const long my = KInput::getMouseY();
    const bool bt = KInput::getLeftButtonState();
    const bool click = !bt && prefMenuOldbt;

    for (int i = kMusicSwitch; i <= kHelp; ++i) {
        const sMenu& entry = Menu[i];
        const bool over = inside(mx, my, entry.x1, entry.y1, entry.x2, entry.y2);
        drawButton(entry.sx1, entry.sy1, entry.sx2, entry.sy2, entry.dx, entry.dy, over);
        if (!over || !click) continue;
        if (i == kMusicSwitch) ToggleMusic();
        if (i == kEffectsSwitch) ToggleEffects();
        if (i == kHelp) OpenHelpPage();
    }
    prefMenuOldbt = bt;
}

void DisplayNoMusic() {
    if (!gPrefs.music) {
        if (snd_music) snd_music->setVolume(0);
        strike(Menu[kMusicSwitch], 0, 36);
    } else if (snd_music) {
        // Softer while paused, so that the player knows the game waits.
        snd_music->setVolume(gPaused ? 25 : 50);
    }
    if (!gPrefs.sfx) {
        gVolumeSfx = 0;
        strike(Menu[kEffectsSwitch], 2, 46);
    } else {
        gVolumeSfx = 100;
    }
}

void DisplayGameOver() {
    surf_sprites->blitAlphaRect(12, 355, 139, 386, 100, 140, false, false);
}
