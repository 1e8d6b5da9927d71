// SPDX-License-Identifier: MIT
// The start-up dialog: window or full screen, Quit before any window exists, the games page and the
// settings window.
#include "game/game.h"
#include "game/language.h"

#include "srcs/KDialog.h"
#include "srcs/KMiscTools.h"

namespace {

enum {
    kPictureId = -1,
    kOk = 102,
    kQuit = 103,
    kFullScreen = 105,
    kMoreGames = 107,
    kSettings = 108,
};

using Kind = KDialog::ControlKind;

const KDialog::Control kIntroControls[] = {
    {Kind::Picture, kPictureId, "100", 5, 10, 160, 120}, // the title picture, bitmap resource 100
    {Kind::CheckBox, kFullScreen, N_("Play Full Screen"), 120, 64, 100, 15},
    {Kind::PushButton, kQuit, N_("Quit"), 120, 90, 50, 16},
    {Kind::DefaultPushButton, kOk, N_("Ok"), 180, 90, 50, 16},
    // kept: a second default button, as the dialog was laid out; Enter presses the first, Ok.
    {Kind::DefaultPushButton, kMoreGames, N_("Get More Games..."), 5, 90, 90, 16},
    // Below the row of buttons, in the room the dialog had left there.
    {Kind::PushButton, kSettings, N_("Settings\u2026"), 180, 108, 50, 12},
};

const KDialog::Template kDialogIntro = {
    N_("Welcome to Vumo!"),
    // kept: a font of another system; the dialog units scale by the one the host substitutes for it.
    "MS Sans Serif",
    8,
    250,
    150,
    kIntroControls,
    sizeof kIntroControls / sizeof kIntroControls[0],
};

// 240 units wide and a caption plus 120 units high, in the middle of the primary screen (there is
// no game window yet).
void placeDialog(KDialog::Handle* dialog) {
    KDialog::Rect rect{0, 0, 240, KDialog::captionHeight() + 120};
    KDialog::mapRect(dialog, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const KDialog::Rect area = KDialog::ownerArea();
    KDialog::move(dialog, area.left + (area.right - area.left - width) / 2,
                  area.top + (area.bottom - area.top - height) / 2, width, height);
}

} // namespace

bool DialogProc(KDialog::Handle* hwndDlg, KDialog::Message uMsg, int control) {
    switch (uMsg) {
    case KDialog::Message::Init:
        placeDialog(hwndDlg);
        // Offered as the player left it last time.
        KDialog::check(hwndDlg, kFullScreen, !isWindowed);
        return true;
    case KDialog::Message::Command:
        switch (control) {
        case kOk:
            isWindowed = !KDialog::isChecked(hwndDlg, kFullScreen);
            KDialog::end(hwndDlg, 1);
            break;
        case kQuit:
            KDialog::end(hwndDlg, 0);
            break;
        case kSettings:
            OpenSettings();
            // Full screen may have been switched there; Enter then answers the dialog.
            KDialog::check(hwndDlg, kFullScreen, !isWindowed);
            KDialog::setFocus(hwndDlg, kOk);
            break;
        case kMoreGames:
            ShowHelp();
            // Enter answers the dialog again, rather than opening the page once more.
            KDialog::setFocus(hwndDlg, kOk);
            break;
        // kept: Escape and the window's close leave the dialog open; only Ok or Quit answers it.
        default:
            break;
        }
        return true;
    case KDialog::Message::EndSession:
        // Asked to end before any game: as Quit, which leaves nothing unsaved and opens no window.
        KDialog::end(hwndDlg, 0);
        return true;
    default:
        return false;
    }
}

bool ShowWelcomeDialog() {
    return RunLocalisedDialog(kDialogIntro, DialogProc) != 0;
}

void ShowHelp() {
    KMiscTools::launchURL(urlSite, true);
}
