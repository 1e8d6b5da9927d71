// The table of best games on screen: at the end of a game that makes it, a dialog that says so, asks
// the player's name (the account's, to begin with) and shows the table with the new row selected, the
// row following the name as it is typed; and the same table to look at, from the BEST figure or S.
#include "game/game.h"

#include "srcs/KDialog.h"
#include "srcs/KInput.h"
#include "srcs/KPlayerFiles.h"

#include <cstdio>
#include <cstring>
#include <ctime>

bool gScorePending = false;
long gPlayedFrames = 0;

namespace {

enum { kOk = 1, kWatch = 2, kHeadline = 10, kNameLabel = 11, kName = 12, kTable = 13 };

using Kind = KDialog::ControlKind;

const char kColumns[] = "\tScore\tName\tDate\tTime";

const KDialog::Control kEntryControls[] = {
    {Kind::Label, kHeadline, "", 8, 6, 220, 12},
    {Kind::Label, kNameLabel, "Your name:", 8, 22, 50, 12},
    {Kind::Edit, kName, "", 60, 20, 168, 14},
    {Kind::Table, kTable, kColumns, 8, 40, 220, 120},
    {Kind::DefaultPushButton, kOk, "Ok", 178, 166, 50, 16},
};
const KDialog::Control kViewControls[] = {
    {Kind::Label, kHeadline, "", 8, 6, 220, 12},
    {Kind::Table, kTable, kColumns, 8, 22, 220, 138},
    {Kind::PushButton, kWatch, "Watch", 120, 166, 50, 16},
    {Kind::DefaultPushButton, kOk, "Ok", 178, 166, 50, 16},
};
const int kDialogWidth = 236, kDialogHeight = 188;

const KDialog::Template kEntryDialog = {
    "Best games",
    "MS Sans Serif",
    8,
    kDialogWidth,
    kDialogHeight,
    kEntryControls,
    sizeof kEntryControls / sizeof kEntryControls[0],
};
const KDialog::Template kViewDialog = {
    "Best games",
    "MS Sans Serif",
    8,
    kDialogWidth,
    kDialogHeight,
    kViewControls,
    sizeof kViewControls / sizeof kViewControls[0],
};

// The row the player is naming, or -1 while the table is only looked at.
int namedRow = -1;
// The recording the player asked to watch from the table, played once the dialog is gone; empty when
// none is.
char watchPath[260];
// The account's name, which a name left empty becomes.
char accountName[kNameBytes];

void fillTable(KDialog::Handle* dialog) {
    static char rows[kScoreRows][kNameBytes + 64];
    const char* lines[kScoreRows];
    for (int i = 0; i < gScoreCount; ++i) {
        const sScoreRow& row = gScores[i];
        std::snprintf(rows[i], sizeof rows[i], "%d\t%.0f\t%s\t%s\t%ld:%02ld", i + 1, row.score, row.name,
                      row.date, row.seconds / 60, row.seconds % 60);
        lines[i] = rows[i];
    }
    KDialog::setTableRows(dialog, kTable, lines, gScoreCount, namedRow);
}

void centre(KDialog::Handle* dialog) {
    KDialog::Rect rect{0, 0, kDialogWidth, kDialogHeight};
    KDialog::mapRect(dialog, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top + KDialog::captionHeight();
    const KDialog::Rect area = KDialog::ownerArea();
    KDialog::move(dialog, area.left + (area.right - area.left - width) / 2,
                  area.top + (area.bottom - area.top - height) / 2, width, height);
}

const char* headline() {
    if (namedRow == 0) return "New best game!";
    if (namedRow > 0) return "Your game is one of the ten best.";
    return gScoreCount > 0 ? "The ten best games" : "No game in the table yet.";
}

bool BestGamesProc(KDialog::Handle* dialog, KDialog::Message message, int control) {
    switch (message) {
    case KDialog::Message::Init:
        centre(dialog);
        KDialog::setText(dialog, kHeadline, headline());
        if (namedRow >= 0) KDialog::setText(dialog, kName, gScores[namedRow].name);
        fillTable(dialog);
        return true;
    case KDialog::Message::Command:
        if (control == kName && namedRow >= 0) {
            char name[kNameBytes];
            KDialog::getText(dialog, kName, name, sizeof name);
            SetScoreName(gScores[namedRow], name);
            fillTable(dialog);
        } else if (control == kWatch) {
            const int row = KDialog::getTableSelection(dialog, kTable);
            if (row < 0 || row >= gScoreCount) {
                KDialog::setText(dialog, kHeadline, "Choose a game to watch, then Watch.");
            } else if (!gGameover || gScorePending) {
                // Watching would end the game being played.
                KDialog::setText(dialog, kHeadline, "A game can be watched once this one is over.");
            } else {
                std::snprintf(watchPath, sizeof watchPath, "%s", ReplayPathOf(gScores[row]));
                KDialog::end(dialog, 1);
            }
        } else if (control == kOk || control == KDialog::kCancel) {
            KDialog::end(dialog, 1);
        }
        return true;
    default:
        return false;
    }
}

// Today in the local calendar, YYYY-MM-DD.
void today(char (&date)[11]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || std::strftime(date, sizeof date, "%Y-%m-%d", &local) == 0)
        date[0] = '\0';
}

} // namespace

void ShowBestGames(int newRow) {
    namedRow = newRow >= 0 && newRow < gScoreCount ? newRow : -1;
    KDialog::runModal(namedRow >= 0 ? kEntryDialog : kViewDialog, BestGamesProc);
    namedRow = -1;
    // Keys and clicks that reached the game window while the table was up were not meant for it.
    KInput::discardInput();
}

void WatchTheChosenGame() {
    if (watchPath[0] == '\0') return;
    char path[sizeof watchPath];
    std::snprintf(path, sizeof path, "%s", watchPath);
    watchPath[0] = '\0';
    WatchReplay(path);
}

void SaveGameBeingNamed() {
    if (namedRow < 0) return;
    if (gScores[namedRow].name[0] == '\0') SetScoreName(gScores[namedRow], accountName);
    const sScoreRow game = gScores[namedRow];
    // Unread: this is the run's last call, with no one left to tell.
    SaveScoreEntry(game);
}

void FollowTheGameEnd() {
    // The last flight may still score after the game's end.
    if (gGameover && !laBoule.moving) EnterTheEndedGame();
}

void EnterTheEndedGame() {
    if (!gScorePending) return;
    gScorePending = false;
    EndRecording();
    // A game watched again is in the table already.
    if (gReplaying) return;
    if (!KPlayerFiles::getPlayerName(accountName, sizeof accountName))
        std::snprintf(accountName, sizeof accountName, "Player");
    char date[11];
    today(date);
    // The table as it is now, for the dialog; the save reads it again under the file's lock.
    LoadScores();
    // Seconds of play, at the frame rate the window keeps.
    const int row = EnterScore(gScore, accountName, date, gPlayedFrames * 14 / 1000);
    if (row < 0) return;
    ShowBestGames(row);
    // A name left empty is the account's again.
    if (gScores[row].name[0] == '\0') SetScoreName(gScores[row], accountName);
    const sScoreRow game = gScores[row];
    // A table that cannot be saved still shows this run's games; a box at each game's end would only
    // interrupt the play for it.
    SaveScoreEntry(game);
}
