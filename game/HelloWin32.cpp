// The program's entry: addresses from url.ini, the start-up dialog, the window, pictures, music and
// effects, the frame loop, and the teardown in reverse.
// kept: the file has the entry module's Windows name, HelloWin32, by which the game's entry is known.
#include "game/game.h"

#include "layout/effects.h"
#include "layout/screen.h"

#include "sound/KSound.h"
#include "srcs/KGraphic.h"
#include "srcs/KIniReader.h"
#include "srcs/KInput.h"
#include "srcs/KMiscTools.h"
#include "srcs/KWindow.h"

namespace {

KGraphic* loadedPicture(const char* name) {
    KGraphic* picture = new KGraphic;
    // kept: the load's result goes unread; a missing picture leaves the surface empty and the game plays
    // on without it.
    picture->loadPicture(KMiscTools::makeFilePath(name), true, true);
    return picture;
}

// Inside the button or on its bounds.
bool onButton(long x, long y, const layout::sRect& button) {
    return x >= button.x1 && x <= button.x2 && y >= button.y1 && y <= button.y2;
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
    KGraphic* page = loadedPicture("data\\page1.jpg");
    KGraphic::setDefaultWorldView();
    // kept: shown twice, into both buffers, so that the page stays whatever the host shows next.
    for (int i = 0; i < 2; ++i) {
        page->blitRect(0, 0, layout::screen::width, layout::screen::height, 0, 0, false, false);
        KWindow::flipBackBuffer(true);
    }
    while (!KInput::getLeftButtonState() && !KWindow::isQuit()) KWindow::processEvents();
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

int WinMain(void*, void*, char*, int) {
    KIniReader kini;
    KMiscTools::initMiscTools();
    // kept: the results go unread; without the file or a key the address is empty and its button opens
    // nothing.
    kini.setIni(KMiscTools::makeFilePath("url.ini"));
    kini.getString("DATA", "urldriver", urlDriver, sizeof urlDriver);
    kini.getString("DATA", "urlsite", urlSite, sizeof urlSite);

    LoadSettings();
    if (!ShowWelcomeDialog()) return 0;

    fenetre = new KWindow;
    const bool drawable =
        fenetre->createGameWindow(layout::screen::width, layout::screen::height, 16, isWindowed, "Vumo!");
    // kept: a window whose OpenGL set-up failed still runs the game, the boxes having said why. With no
    // window at all there is nothing to play in, and nothing that could end the frame loop.
    if (!drawable && !KWindow::hasWindow()) {
        KMiscTools::messageBox("Vumo!", "Vumo! could not open its window: no display is available.");
        destroy(fenetre);
        return 0;
    }
    KGraphic::setGraphicQuality(true);

    if (!KWindow::getAccelerationCap() && NoAcceleration()) {
        destroy(fenetre);
        return 0;
    }

    surf_mouse = loadedPicture("data\\mouse.tga");
    surf_fond = loadedPicture("data\\fond.tga");
    surf_sprites = loadedPicture("data\\sprites.tga");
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
    DoTheGame();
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
