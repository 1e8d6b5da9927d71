// SPDX-License-Identifier: MIT
// The buttons on the play screen: Play, Quit and the home-page link; the next game's pace and today's
// game's switch; the music, effects and Help switches; the strike lines of switches that are off; the
// game-over picture.
#include "game/game.h"
#include "game/language.h"

#include "layout/identity.h"
#include "layout/rect.h"
#include "layout/screen.h"
#include "layout/sheet.h"

#include "sound/KSound.h"
#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KMiscTools.h"
#include "srcs/KWindow.h"

#include <cstdio>

namespace {

namespace screen = layout::screen;
namespace sheet = layout::sheet;

constexpr sMenu menuEntry(const layout::sRect& picture, const layout::sRect& area, int dx, int dy) {
    const auto s = [](int value) { return static_cast<short>(value); };
    return {s(picture.x1), s(picture.y1), s(picture.x2), s(picture.y2), s(area.x1),
            s(area.y1),    s(area.x2),    s(area.y2),    s(dx),         s(dy)};
}

// Entry 2's hot area: it ends at x 510, left of where it begins.
constexpr layout::sRect unreadQuitArea = {screen::quitArea.x1, screen::quitArea.y1, 510, screen::quitArea.y2};

} // namespace

// kept: entries 0 to 2 are not read (the main menu's areas are fixed in DoTheMenus) and entry 2's
// hot area is inside out; the table keeps the game's six records.
sMenu Menu[6] = {
    menuEntry(sheet::musicSwitch, screen::linkArea, 0, 0),
    menuEntry(sheet::musicSwitch, screen::playArea, screen::playX, screen::playY),
    menuEntry(sheet::musicSwitch, unreadQuitArea, screen::quitX, screen::quitY),
    menuEntry(sheet::musicSwitch, screen::musicArea, screen::musicX, screen::musicY),
    menuEntry(sheet::effectsSwitch, screen::effectsArea, screen::effectsX, screen::effectsY),
    menuEntry(sheet::help, screen::helpArea, screen::helpX, screen::helpY),
};

namespace {

enum { kMusicSwitch = 3, kEffectsSwitch = 4, kHelp = 5 };

// Each menu remembers the button from its own previous call: a click is a release after a press.
bool mainMenuOldbt = false;
bool prefMenuOldbt = false;
// The link opens once per press, however many frames the button is held over it.
bool linkOpenedThisPress = false;

bool inside(long mx, long my, const layout::sRect& area) {
    return area.x1 < mx && mx < area.x2 && area.y1 < my && my < area.y2;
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

void strikeAt(int x, int y, int fromX, int toX) {
    KGraphic::drawLine(x + fromX, y + screen::strikeDown, x + toX, y + screen::strikeDown, 1.0f, 0.8f, 0.4f,
                       1.0f);
}

void strike(const sMenu& entry, int fromX, int toX) {
    strikeAt(entry.dx, entry.dy, fromX, toX);
}

void drawPicture(const layout::sRect& picture, int x, int y, bool swollen) {
    drawButton(static_cast<short>(picture.x1), static_cast<short>(picture.y1), static_cast<short>(picture.x2),
               static_cast<short>(picture.y2), static_cast<short>(x), static_cast<short>(y), swollen);
}

// The pace and today's switch say what the game being played is, and between games what the next
// one will be, which they then choose.
void doTheGameChoice(long mx, long my, bool click) {
    const bool todays = gGameover ? gTodaysGame : gGameIsTodays;
    const EPace pace = todays ? EPace::classic : gGameover ? gPace : gGamePace;
    const bool overPace = gGameover && inside(mx, my, screen::paceArea);
    const bool overToday = gGameover && inside(mx, my, screen::todayArea);
    drawPicture(sheet::pace(static_cast<int>(pace)), screen::paceX, screen::paceY, overPace);
    drawPicture(sheet::today, screen::todayX, screen::todayY, overToday);
    if (!todays) strikeAt(screen::todayX, screen::todayY, screen::todayStrikeFrom, screen::todayStrikeTo);
    if (click && overPace) ChangeThePace();
    if (click && overToday) ChooseTodaysGame();
}

} // namespace

void DoTheMenus(bool clicksAct) {
    const long mx = KInput::getMouseX();
    const long my = KInput::getMouseY();
    const bool bt = KInput::getLeftButtonState();

    if (clicksAct && !bt) {
        linkOpenedThisPress = false;
    } else if (clicksAct && inside(mx, my, screen::linkArea) && !linkOpenedThisPress && !gReplaying) {
        linkOpenedThisPress = true;
        KMiscTools::launchURL(layout::identity::homePage, false);
    }

    const bool overPlay = inside(mx, my, screen::playArea);
    const bool overQuit = inside(mx, my, screen::quitArea);
    drawButton(sheet::play.x1, sheet::play.y1, sheet::play.x2, sheet::play.y2, screen::playX, screen::playY,
               overPlay);
    drawButton(sheet::quit.x1, sheet::quit.y1, sheet::quit.x2, sheet::quit.y2, screen::quitX, screen::quitY,
               overQuit);
    if (!clicksAct) return;

    const bool click = !bt && mainMenuOldbt;
    // A game being watched again only starts as it did; the watcher's buttons are their own.
    if (!gReplaying) doTheGameChoice(mx, my, click);
    if (overQuit && click && !gReplaying) PressQuit();
    if (click && gGameover && overPlay) PressPlay();
    // The best score's figure opens the table of best games.
    if (click && inside(mx, my, screen::bestScoreArea) && !gReplaying) ShowBestGames(-1);
    mainMenuOldbt = bt;
}

void PressQuit() {
    PlayEffect(snd_click, gVolumeSfx);
    fenetre->terminate();
}

void PressPlay() {
    PlayEffect(snd_click, gVolumeSfx);
    // A game watched again keeps its recorded seed.
    if (!gReplaying) PickTheGameSeed();
    StartGame();
}

void ToggleMusic() {
    gPrefs.music = toggled(gPrefs.music);
}

void ToggleEffects() {
    gPrefs.sfx = toggled(gPrefs.sfx);
}

void OpenHelpPage() {
    char page[260];
    std::snprintf(page, sizeof page, "%s", LocalisedFilePath("help\\help.html"));
    if (KMiscTools::launchFile(page, false)) return;
    // The page is there to be read all the same: the player is told where.
    char text[400];
    std::snprintf(text, sizeof text,
                  _("Vumo! could not open its help page: no program on this computer opened it.\n\n"
                    "You can open it in a web browser yourself:\n%s"),
                  page[0] != '\0' ? page : _("(its folder is not known)"));
    KMiscTools::messageBox("Vumo!", text);
    KInput::discardInput();
}

void DoThePrefMenu(bool clicksAct) {
    const long mx = KInput::getMouseX();
    const long my = KInput::getMouseY();
    const bool bt = KInput::getLeftButtonState();
    const bool click = !bt && prefMenuOldbt;

    for (int i = kMusicSwitch; i <= kHelp; ++i) {
        const sMenu& entry = Menu[i];
        const bool over = inside(mx, my, {entry.x1, entry.y1, entry.x2, entry.y2});
        drawButton(entry.sx1, entry.sy1, entry.sx2, entry.sy2, entry.dx, entry.dy, over);
        if (!clicksAct || !over || !click || gReplaying) continue;
        if (i == kMusicSwitch) ToggleMusic();
        if (i == kEffectsSwitch) ToggleEffects();
        if (i == kHelp) OpenHelpPage();
    }
    if (clicksAct) prefMenuOldbt = bt;
}

void DisplayNoMusic() {
    if (!gPrefs.music) {
        if (snd_music) snd_music->setVolume(0);
        strike(Menu[kMusicSwitch], screen::musicStrikeFrom, screen::musicStrikeTo);
    } else if (snd_music) {
        // Softer while paused, so that the player knows the game waits.
        snd_music->setVolume(HeardVolume(gPaused ? 25 : 50, gMusicVolume));
    }
    if (!gPrefs.sfx) {
        gVolumeSfx = 0;
        strike(Menu[kEffectsSwitch], screen::effectsStrikeFrom, screen::effectsStrikeTo);
    } else {
        gVolumeSfx = 100;
    }
}

void DisplayGameOver() {
    surf_sprites->blitAlphaRect(sheet::gameOver.x1, sheet::gameOver.y1, sheet::gameOver.x2,
                                sheet::gameOver.y2, screen::gameOverX, screen::gameOverY, false, false);
}
