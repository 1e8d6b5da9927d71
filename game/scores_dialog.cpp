// SPDX-License-Identifier: MIT
// The tables of best games on screen: at the end of a game that makes its table, a dialog that says so,
// asks the player's name (the account's, to begin with) and shows that table with the new row
// selected, the row following the name as it is typed; and the tables to look at, from the BEST figure
// or S: the one of the game being played or about to be, and the others a button away.
#include "game/game.h"
#include "game/language.h"

#include "srcs/KDialog.h"
#include "srcs/KInput.h"
#include "srcs/KPlayerFiles.h"

#include <cstdio>
#include <cstring>

bool gScorePending = false;
long gPlayedFrames = 0;

namespace {

enum { kOk = 1, kHeadline = 10, kNameLabel = 11, kName = 12, kTable = 13, kTableName = 14, kWatch = 15 };
// The buttons that show the other tables: the paces' in the order of EPace, then today's game's.
enum { kFirstPaceButton = 20, kTodayButton = 23 };

using Kind = KDialog::ControlKind;

// TRANSLATORS: the table's column titles after its first (the rank), each after a tab.
const char kColumns[] = N_("\tScore\tName\tDate\tTime");

const KDialog::Control kEntryControls[] = {
    {Kind::Label, kHeadline, "", 8, 6, 220, 12},
    {Kind::Label, kTableName, "", 8, 20, 220, 12},
    {Kind::Label, kNameLabel, N_("Your name:"), 8, 36, 50, 12},
    {Kind::Edit, kName, "", 60, 34, 168, 14},
    {Kind::Table, kTable, kColumns, 8, 54, 220, 112},
    {Kind::DefaultPushButton, kOk, N_("Ok"), 178, 172, 50, 16},
};
const KDialog::Control kViewControls[] = {
    {Kind::Label, kHeadline, "", 8, 6, 220, 12},
    {Kind::Label, kTableName, "", 8, 20, 166, 12},
    {Kind::PushButton, kWatch, N_("Watch"), 178, 18, 50, 16},
    {Kind::Table, kTable, kColumns, 8, 36, 220, 130},
    {Kind::PushButton, kFirstPaceButton, N_("Relaxed"), 8, 172, 40, 16},
    {Kind::PushButton, kFirstPaceButton + 1, N_("Classic"), 50, 172, 40, 16},
    {Kind::PushButton, kFirstPaceButton + 2, N_("Fast"), 92, 172, 40, 16},
    {Kind::PushButton, kTodayButton, N_("Today"), 134, 172, 40, 16},
    {Kind::DefaultPushButton, kOk, N_("Ok"), 178, 172, 50, 16},
};
const int kDialogWidth = 236, kDialogHeight = 194;

const KDialog::Template kEntryDialog = {
    N_("Best games"),
    "MS Sans Serif",
    8,
    kDialogWidth,
    kDialogHeight,
    kEntryControls,
    sizeof kEntryControls / sizeof kEntryControls[0],
};
const KDialog::Template kViewDialog = {
    N_("Best games"),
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
    if (namedRow == 0) return _("New best game!");
    if (namedRow > 0) return _("Your game is one of the ten best.");
    return gScoreCount > 0 ? _("The ten best games") : _("No game in the table yet.");
}

// The table's headline and name, and its rows: gScoreTable's as it is now.
void showTable(KDialog::Handle* dialog) {
    KDialog::setText(dialog, kHeadline, headline());
    static const char* const paces[] = {N_("Relaxed pace"), N_("Classic pace"), N_("Fast pace")};
    char name[96];
    if (gScoreTable.day[0] != '\0') {
        // TRANSLATORS: %s is the day, as YYYY-MM-DD.
        std::snprintf(name, sizeof name, _("Today's game of %s"), gScoreTable.day);
    } else {
        const int pace = static_cast<int>(gScoreTable.pace);
        std::snprintf(name, sizeof name, "%s", _(paces[pace < 3 ? pace : 1]));
    }
    KDialog::setText(dialog, kTableName, name);
    fillTable(dialog);
}

// The table a button of the dialog to look at shows.
void lookAt(KDialog::Handle* dialog, int control) {
    sScoreTable table{EPace::classic, ""};
    if (control == kTodayButton) {
        if (!LocalToday(table.day)) return;
    } else {
        table.pace = static_cast<EPace>(control - kFirstPaceButton);
    }
    gScoreTable = table;
    LoadScores();
    showTable(dialog);
}

bool BestGamesProc(KDialog::Handle* dialog, KDialog::Message message, int control) {
    switch (message) {
    case KDialog::Message::Init:
        centre(dialog);
        if (namedRow >= 0) KDialog::setText(dialog, kName, gScores[namedRow].name);
        showTable(dialog);
        return true;
    case KDialog::Message::Command:
        if (namedRow < 0 && control >= kFirstPaceButton && control <= kTodayButton) {
            lookAt(dialog, control);
        } else if (control == kName && namedRow >= 0) {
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

} // namespace

sScoreTable TableOfTheGame(bool next) {
    sScoreTable table{EPace::classic, ""};
    if (!next) {
        if (gGameIsTodays) {
            std::memcpy(table.day, gGameDay, sizeof table.day);
        } else {
            table.pace = gGamePace;
        }
    } else if (!gTodaysGame || !LocalToday(table.day)) {
        table.pace = gPace;
    }
    return table;
}

void ShowBestGames(int newRow) {
    namedRow = newRow >= 0 && newRow < gScoreCount ? newRow : -1;
    if (namedRow < 0) {
        // The table of the game being played, or between games of the next one.
        gScoreTable = TableOfTheGame(gGameover);
        LoadScores();
    }
    RunLocalisedDialog(namedRow >= 0 ? kEntryDialog : kViewDialog, BestGamesProc);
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
        std::snprintf(accountName, sizeof accountName, "%s", _("Player"));
    char date[11];
    LocalToday(date);
    // The game's own table as it is now, for the dialog; the save reads it again under the file's lock.
    gScoreTable = TableOfTheGame(false);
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
