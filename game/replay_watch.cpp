// SPDX-License-Identifier: MIT
// A recorded game watched again in the game window: the file checked whole before anything is shown,
// then played frame by frame through the real frame loop, the rules reading the recorded input, at
// 1x or 4x (Tab switches), until the game ends as recorded, Escape or a click.
#include "game/game.h"
#include "game/language.h"

#include "layout/screen.h"
#include "layout/sheet.h"

#include "srcs/KGraphic.h"
#include "srcs/KInput.h"
#include "srcs/KMiscTools.h"
#include "srcs/KSaveFile.h"
#include "srcs/KWindow.h"

#include <cstdio>
#include <cstring>

namespace {

// One byte more than a recording may hold, so that a longer file shows as one.
unsigned char watched[kReplayBytes + 1];
std::size_t watchedSize = 0;
sReplayHeader header{};
KReplayReader reader(watched, 0);
uint32_t framesGiven = 0;
sFrameInput lastGiven{};
bool ended = false;
bool endedAsRecorded = false;
// The end's frame held this long at 1x, so that the final score can be read.
const int kHoldFrames = 140;
const int kFastSpeed = 4;

void tell(const char* path, const char* what) {
    static char text[600];
    std::snprintf(text, sizeof text, _("Vumo! cannot play the recorded game\n%s\n\n%s"), path,
                  what[0] ? _(what) : "");
    KMiscTools::messageBox("Vumo!", text);
}

// The watcher's own keys and button, as the last flip took them, before the recorded input replaces
// them: true when they end the watching.
bool watcherEnds(bool* buttonWasUp) {
    const bool down = KInput::getLeftButtonState();
    const bool click = down && *buttonWasUp;
    *buttonWasUp = !down;
    return click || KInput::isKeyPressed(K_VK_ESCAPE);
}

} // namespace

bool NextWatchedFrame(sFrameInput* frame) {
    if (!ended && reader.next(frame)) {
        ++framesGiven;
        lastGiven = *frame;
        return true;
    }
    // Past the end the recorded player holds still.
    *frame = lastGiven;
    frame->pressed = 0;
    return true;
}

void WatchedGameEnded() {
    if (ended) return;
    ended = true;
    endedAsRecorded = framesGiven == header.frames && gScore == header.score && GameResult() == header.result;
}

bool LoadReplay(const char* path) {
    watchedSize = KSaveFile::load(path, watched, sizeof watched);
    const EReplayFault fault =
        watchedSize == 0 ? EReplayFault::missing : CheckReplay(watched, watchedSize, &header);
    if (fault == EReplayFault::none) return true;
    watchedSize = 0;
    tell(path, ReplayFaultText(fault));
    return false;
}

namespace {

// What the watcher's own game had chosen, and the game last played, given back at the end.
struct sWatcher {
    EPace pace, gamePace;
    uint32_t seed;
    bool todays, gameIsTodays, landing;
    char gameDay[11];
};
sWatcher watcher{};

sWatcher theWatcher() {
    sWatcher w{gPace, gGamePace, gGameSeed, gTodaysGame, gGameIsTodays, gShowLanding, {}};
    std::memcpy(w.gameDay, gGameDay, sizeof w.gameDay);
    return w;
}

void giveBack(const sWatcher& w) {
    gPace = w.pace;
    gGamePace = w.gamePace;
    gGameSeed = w.seed;
    gTodaysGame = w.todays;
    gGameIsTodays = w.gameIsTodays;
    gShowLanding = w.landing;
    std::memcpy(gGameDay, w.gameDay, sizeof gGameDay);
}

} // namespace

long BeginWatching() {
    // The recorded player's A switches the marker while watching, not the watcher's setting.
    watcher = theWatcher();
    // The recorded pace is the one the game was played at, today's game's included.
    gTodaysGame = false;
    gPace = header.pace;
    gGameSeed = header.seed;
    // As before any game: over, nothing to enter, the ball at rest; the recording's first frame is the
    // one before its Play.
    gGameover = true;
    gScorePending = false;
    gPaused = false;
    laBoule = sBoule{};
    reader = KReplayReader(watched, watchedSize);
    framesGiven = 0;
    lastGiven = sFrameInput{};
    ended = endedAsRecorded = false;
    timer = header.cubeClock;
    gReplaying = true;
    KInput::discardInput();
    return header.drain;
}

bool WatchOneFrame(long& fall) {
    DoOneFrame(fall);
    // A game that goes on past its recording is not the game that was recorded.
    if (framesGiven >= header.frames) ended = true;
    return !ended;
}

bool EndWatching() {
    gReplaying = false;
    giveBack(watcher);
    gPaused = false;
    gGameover = true;
    gScorePending = false;
    KInput::discardInput();
    return ended && endedAsRecorded;
}

void PlayLoadedReplay() {
    if (watchedSize == 0) return;
    long fall = BeginWatching();
    int speed = 1;
    int held = 0;
    bool buttonWasUp = false;
    while (!KWindow::isQuit() && held < kHoldFrames) {
        if (watcherEnds(&buttonWasUp)) break;
        if (KInput::isKeyPressed(K_VK_TAB)) speed = speed == 1 ? kFastSpeed : 1;
        // Once ended, one frame a flip: the end held still.
        for (int i = 0; i < speed && WatchOneFrame(fall); ++i) continue;
        if (ended && !endedAsRecorded) break;
        if (ended) ++held;
        KWindow::flipBackBuffer(false);
    }
    const bool mismatched = ended && !endedAsRecorded;
    EndWatching();
    if (mismatched)
        KMiscTools::messageBox("Vumo!", _("The recorded game did not end as it was recorded: this version of "
                                          "Vumo! plays it differently."));
}

bool WatchReplay(const char* path) {
    if (!LoadReplay(path)) return false;
    PlayLoadedReplay();
    return true;
}

void DisplayReplayMark() {
    if (!gReplaying) return;
    const layout::sRect& mark = layout::sheet::replay;
    surf_sprites->blitAlphaRect(mark.x1, mark.y1, mark.x2, mark.y2, layout::screen::replayX,
                                layout::screen::replayY, false, false);
}
