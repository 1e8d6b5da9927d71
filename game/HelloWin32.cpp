// The program's entry: addresses from url.ini, the start-up dialog, the window, pictures, music and
// effects, the frame loop, and the teardown in reverse.
// kept: the file has the entry module's Windows name, HelloWin32, by which the game's entry is known.
#include "game/game.h"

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
        page->blitRect(0, 0, 640, 480, 0, 0, false, false);
        KWindow::flipBackBuffer(true);
    }
    while (!KInput::getLeftButtonState() && !KWindow::isQuit()) KWindow::processEvents();
    delete page;

    const long x = KInput::getMouseX();
    const long y = KInput::getMouseY();
    // kept: bounds included, unlike the play screen's buttons; the page's buttons were drawn to them.
    if (x >= 334 && x <= 459 && y >= 362 && y <= 479) return false;
    if (x >= 504 && x <= 638 && y >= 362 && y <= 479) {
        KMiscTools::launchURL(urlDriver, true);
        return true;
    }
    return false;
}

void LoadSounds() {
    KSound** const created[] = {&snd_click,   &snd_bad,   &snd_good[0], &snd_good[1],
                                &snd_good[2], &snd_fall,  &snd_go,      &snd_throw,
                                &snd_spdup,   &snd_spddn, &snd_bomb,    &snd_hammer};
    for (KSound** sound : created) *sound = new KSound;

    struct Effect {
        KSound* sound;
        const char* path;
    };
    const Effect effects[] = {
        {snd_spdup, "data\\audio\\speedup.wav"}, {snd_spddn, "data\\audio\\speeddown.wav"},
        {snd_bomb, "data\\audio\\bomb.wav"},     {snd_hammer, "data\\audio\\down.wav"},
        {snd_click, "data\\audio\\click.wav"},   {snd_bad, "data\\audio\\bad.wav"},
        {snd_good[0], "data\\audio\\good1.wav"}, {snd_good[1], "data\\audio\\good2.wav"},
        {snd_good[2], "data\\audio\\good3.wav"}, {snd_fall, "data\\audio\\fall.wav"},
        {snd_go, "data\\audio\\gameov.wav"},     {snd_throw, "data\\audio\\throw.wav"},
    };
    // kept: the loads' results go unread; an effect that did not load is silent when played.
    for (const Effect& effect : effects)
        effect.sound->loadSample(KMiscTools::makeFilePath(effect.path), 200, false);
}

void FreeSounds() {
    KSound** const owned[] = {&snd_click, &snd_bad,  &snd_good[0], &snd_good[1], &snd_good[2],
                              &snd_fall,  &snd_go,   &snd_throw,   &snd_music,   &snd_spdup,
                              &snd_spddn, &snd_bomb, &snd_hammer};
    for (KSound** sound : owned) destroy(*sound);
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
    const bool drawable = fenetre->createGameWindow(640, 480, 16, isWindowed, "Vumo!");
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
    // The run's best score is kept even when the display goes away under the game; the save runs
    // once, by whichever way the run ends.
    KWindow::setDisplayLostHandler(SaveHiscore);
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
