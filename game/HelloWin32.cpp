// SPDX-License-Identifier: MIT
// The program's entry: addresses from url.ini, the start-up dialog, the window, pictures, music and
// effects, the frame loop, and the teardown in reverse.
// kept: the file has the entry module's Windows name, HelloWin32, by which the game's entry is known.
#include "game/game.h"
#include "game/language.h"

#include "layout/effects.h"
#include "layout/screen.h"

#include "sound/KSound.h"
#include "srcs/KGraphic.h"
#include "srcs/KIniReader.h"
#include "srcs/KInput.h"
#include "srcs/KMiscTools.h"
#include "srcs/KWindow.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

KGraphic* loadedPicture(const char* path) {
    KGraphic* picture = new KGraphic;
    // kept: the load's result goes unread; a missing picture leaves the surface empty and the game plays
    // on without it.
    picture->loadPicture(path, true, true);
    return picture;
}

// Inside the button or on its bounds.
bool onButton(long x, long y, const layout::sRect& button) {
    return x >= button.x1 && x <= button.x2 && y >= button.y1 && y <= button.y2;
}

// The address under `key` in url.ini's section DATA, or an empty one when it does not fit in `address`:
// cut short, it would be another address.
void readAddress(KIniReader& ini, const char* key, char (&address)[260]) {
    char whole[sizeof address + 1];
    address[0] = '\0';
    // kept: the result goes unread; without the file or the key the address is empty and its button
    // opens nothing.
    ini.getString("DATA", key, whole, sizeof whole);
    if (std::strlen(whole) < sizeof address) std::memcpy(address, whole, sizeof address);
}

// Whether the data folder is there and open to the player. Without it every picture, sound and the
// tune would be missing and the window would stay blank without a word, so the player is told which
// folder the game looked in, once, before anything else is shown. A data folder with some file
// missing or damaged plays on.
bool DataFolderFound() {
    static char directory[PATH_MAX];
    static char text[PATH_MAX + 256];
    const EDataFolder data = KMiscTools::dataFolder();
    if (data == EDataFolder::found) return true;
    if (data == EDataFolder::closed) {
        std::snprintf(text, sizeof text,
                      _("Vumo! cannot read its data: you may not open the folder\n%s/data\n"
                        "Ask whoever installed the game to let you, or install it again."),
                      KMiscTools::currentFilePath);
    } else if (data == EDataFolder::missing) {
        std::snprintf(text, sizeof text,
                      _("Vumo! cannot find its data: the folder \"data\" is missing from\n%s\n"
                        "Install the game again, or put its data folder back there."),
                      KMiscTools::currentFilePath);
    } else {
        // The engine's paths hold 259 characters; the folder is named whole all the same.
        const char* folder = KMiscTools::currentFilePath;
        if (folder[0] == '\0') {
            KMiscTools::executableDirectory(directory, sizeof directory);
            folder = directory;
        }
        if (folder[0] != '\0') {
            std::snprintf(text, sizeof text,
                          _("Vumo! cannot read its data: the path of its folder is too long:\n%s\n"
                            "Move the game to a folder with a shorter path."),
                          folder);
        } else {
            std::snprintf(text, sizeof text,
                          _("Vumo! cannot find its data: the folder it runs from is unknown."));
        }
    }
    KMiscTools::messageBox("Vumo!", text);
    return false;
}

// What a run keeps when its display goes away under it: a game being named, then the best score.
void KeepTheRun() {
    SaveGameBeingNamed();
    SaveHiscore();
}

template <typename T> void destroy(T*& object) {
    delete object;
    object = nullptr;
}

} // namespace

bool NoAcceleration() {
    KGraphic* page = loadedPicture(LocalisedFilePath("data\\page1.jpg"));
    KGraphic::setDefaultWorldView();
    // kept: shown twice, into both buffers, so that the page stays whatever the host shows next.
    for (int i = 0; i < 2; ++i) {
        page->blitRect(0, 0, layout::screen::width, layout::screen::height, 0, 0, false, false);
        KWindow::flipBackBuffer(true);
    }
    // The page waits outside any frame, so it takes the input itself each time round.
    while (!KInput::getLeftButtonState() && !KWindow::isQuit()) {
        KWindow::processEvents();
        KInput::takeInput();
    }
    delete page;

    const long x = KInput::getMouseX();
    const long y = KInput::getMouseY();
    // kept: bounds included, unlike the play screen's buttons; the page's buttons were drawn to them.
    if (onButton(x, y, layout::screen::continueButton)) return false;
    if (onButton(x, y, layout::screen::driverButton)) {
        KMiscTools::launchURL(urlDriver, true);
        return true;
    }
    return false;
}

void LoadSounds() {
    using layout::effects::Effect;
    for (int effect = 0; effect < layout::effects::count; ++effect) EffectSound(Effect(effect)) = new KSound;
    // kept: the loads' results go unread; an effect that did not load is silent when played.
    for (Effect effect : layout::effects::loadOrder)
        EffectSound(effect)->loadSample(KMiscTools::makeFilePath(layout::effects::table[effect].file), 200,
                                        false);
}

void FreeSounds() {
    using layout::effects::Effect;
    for (int effect = 0; effect < layout::effects::count; ++effect) {
        // The music goes after the throw's effect, before the speed bonus's.
        if (effect == layout::effects::kSpeedUp) destroy(snd_music);
        destroy(EffectSound(Effect(effect)));
    }
}

int WinMain(void*, void*, char* lpCmdLine, int) {
    KIniReader kini;
    KMiscTools::initMiscTools();
    StartLanguage();
    // Nothing could be played: the run ends as a failure, the player told why.
    if (!DataFolderFound()) return 1;
    // kept: the result goes unread; without the file each address is empty and its button opens nothing.
    kini.setIni(KMiscTools::makeFilePath("url.ini"));
    readAddress(kini, "urldriver", urlDriver);
    readAddress(kini, "urlsite", urlSite);

    LoadSettings();
    // A recorded game to watch: refused before any window opens when it cannot be played, and played
    // in the window the settings give, without the start-up dialog.
    const char* replay = lpCmdLine && lpCmdLine[0] ? lpCmdLine : nullptr;
    if (replay && !LoadReplay(replay)) return 1;
    if (!replay && !ShowWelcomeDialog()) return 0;

    fenetre = new KWindow;
    const bool drawable =
        fenetre->createGameWindow(layout::screen::width, layout::screen::height, 16, isWindowed, "Vumo!");
    // kept: a window whose OpenGL set-up failed still runs the game, the boxes having said why. With no
    // window at all there is nothing to play in, and nothing that could end the frame loop.
    if (!drawable && !KWindow::hasWindow()) {
        KMiscTools::messageBox("Vumo!", _("Vumo! could not open its window: no display is available."));
        destroy(fenetre);
        return 1;
    }
    KGraphic::setGraphicQuality(true);

    if (!KWindow::getAccelerationCap() && NoAcceleration()) {
        destroy(fenetre);
        return 0;
    }

    surf_mouse = loadedPicture(KMiscTools::makeFilePath("data\\mouse.tga"));
    surf_fond = loadedPicture(LocalisedFilePath("data\\fond.tga"));
    surf_sprites = loadedPicture(LocalisedFilePath("data\\sprites.tga"));
    KWindow::setTitle("Vumo!");

    snd_music = new KSound;
    // kept: the result goes unread; a stream that did not load plays nothing.
    snd_music->loadStream(KMiscTools::makeFilePath("data\\audio\\willbe.ogg"));
    snd_music->playStream(true);
    snd_music->setVolume(0);

    LoadHiscore();
    // The run's best score, and a game being named, are kept even when the display goes away under
    // the game; the save runs once, by whichever way the run ends.
    KWindow::setDisplayLostHandler(KeepTheRun);
    LoadScores();
    LoadSounds();
    KInput::hidePointer();
    if (replay) {
        PlayLoadedReplay();
    } else {
        DoTheGame();
    }
    SaveSettings();
    KWindow::setDisplayLostHandler(nullptr);
    SaveHiscore();
    KInput::showPointer();
    FreeSounds();

    destroy(surf_sprites);
    destroy(surf_fond);
    destroy(surf_mouse);
    destroy(fenetre);
    return 0;
}
