// SPDX-License-Identifier: MIT
// Every game recorded as it is played: at the top of each frame, what the rules will read of the input
// that frame, added to a fixed image owned here, so that recording allocates nothing. A finished game
// that makes the table keeps its recording beside scores.ini, in the folder "replays", named from its
// row, and the recordings of games that fell off the table go.
#include "game/game.h"

#include "srcs/KInput.h"
#include "srcs/KPlayerFiles.h"
#include "srcs/KSaveFile.h"
#include "srcs/KWindow.h"

#include <cstdio>
#include <cstring>

bool gReplaying = false;

namespace {

// The keys the rules read, by their bit in sFrameInput::held and ::pressed.
const EKeyboardLayout kRecordedKeys[] = {K_VK_LEFT,    K_VK_RIGHT,   K_VK_UP,    K_VK_DOWN,
                                         K_VK_L_SHIFT, K_VK_R_SHIFT, K_VK_SPACE, K_VK_RETURN,
                                         K_VK_ESCAPE,  K_VK_P,       K_VK_PAUSE, K_VK_A};
const int kKeyCount = sizeof kRecordedKeys / sizeof kRecordedKeys[0];
const EPadButton kPadButtons[] = {K_PAD_A, K_PAD_B, K_PAD_START};
const uint32_t kButtonBit = 1u << 16, kFocusBit = 1u << 17, kPadBit = 1u << 18;
const int kPadButtonsFrom = 20;

unsigned char image[kReplayBytes];
KReplayWriter writer(image);
bool recording = false;
std::size_t finishedSize = 0;
bool toldTooLong = false;
// The frame before the one being played, which a game that starts in this frame begins with.
sFrameInput previous{};
sFrameInput current{};
long previousFall = 0, currentFall = 0;
// The focus as the frame being watched had it.
bool watchedFocus = true;

sFrameInput capturedInput() {
    sFrameInput frame{};
    frame.x = KInput::getMouseX();
    frame.y = KInput::getMouseY();
    for (int key = 0; key < kKeyCount; ++key) {
        if (KInput::isKeyDown(kRecordedKeys[key])) frame.held |= 1u << key;
        if (KInput::isKeyPressed(kRecordedKeys[key])) frame.pressed |= 1u << key;
    }
    frame.arrowModifiers =
        static_cast<uint8_t>(KInput::getPressModifiers(K_VK_LEFT) | KInput::getPressModifiers(K_VK_RIGHT) |
                             KInput::getPressModifiers(K_VK_UP) | KInput::getPressModifiers(K_VK_DOWN));
    frame.returnModifiers = static_cast<uint8_t>(KInput::getPressModifiers(K_VK_RETURN));
    if (KInput::getLeftButtonState()) frame.held |= kButtonBit;
    if (KWindow::hasFocus()) frame.held |= kFocusBit;
    if (KInput::hasGamepad()) frame.held |= kPadBit;
    for (int button = 0; button < 3; ++button) {
        const uint32_t bit = 1u << (kPadButtonsFrom + button);
        if (KInput::isPadButtonDown(kPadButtons[button])) frame.held |= bit;
        if (KInput::isPadButtonPressed(kPadButtons[button])) frame.pressed |= bit;
    }
    frame.stickX = static_cast<int16_t>(KInput::getStickX());
    frame.stickY = static_cast<int16_t>(KInput::getStickY());
    return frame;
}

void giveInput(const sFrameInput& frame) {
    KInput::replaceInput(frame.x, frame.y, (frame.held & kButtonBit) != 0);
    for (int key = 0; key < kKeyCount; ++key) {
        const EKeyboardLayout k = kRecordedKeys[key];
        const bool arrow = k == K_VK_LEFT || k == K_VK_RIGHT || k == K_VK_UP || k == K_VK_DOWN;
        const int modifiers = arrow ? frame.arrowModifiers : k == K_VK_RETURN ? frame.returnModifiers : 0;
        KInput::setKey(k, (frame.held >> key) & 1, (frame.pressed >> key) & 1, modifiers);
    }
    KInput::setGamepad((frame.held & kPadBit) != 0, frame.stickX, frame.stickY);
    for (int button = 0; button < 3; ++button) {
        const int bit = kPadButtonsFrom + button;
        KInput::setPadButton(kPadButtons[button], (frame.held >> bit) & 1, (frame.pressed >> bit) & 1);
    }
    watchedFocus = (frame.held & kFocusBit) != 0;
}

bool sameGame(const sScoreRow& a, const sScoreRow& b) {
    return a.score == b.score && a.seconds == b.seconds && std::strcmp(a.date, b.date) == 0;
}

} // namespace

void TakeTheFrameInput(long fall) {
    if (gReplaying) {
        sFrameInput frame{};
        if (NextWatchedFrame(&frame)) giveInput(frame);
        return;
    }
    previous = current;
    current = capturedInput();
    previousFall = currentFall;
    currentFall = fall;
    if (recording && !writer.add(current)) recording = false;
}

bool GameHasFocus() {
    return gReplaying ? watchedFocus : KWindow::hasFocus();
}

void BeginRecording() {
    if (gReplaying) return;
    writer.begin(gGamePace, gGameSeed, timer, static_cast<uint8_t>(previousFall));
    writer.add(previous);
    writer.add(current);
    recording = true;
    finishedSize = 0;
}

void EndRecording() {
    if (gReplaying) {
        WatchedGameEnded();
        return;
    }
    finishedSize = 0;
    const bool whole = recording;
    recording = false;
    finishedSize = writer.finish(gScore, GameResult());
    if (!whole && !toldTooLong) {
        toldTooLong = true;
        std::fprintf(stderr, "vumo: a game longer than a recording holds is kept without its recording\n");
    }
}

std::size_t RecordedGame(const unsigned char** bytes) {
    *bytes = image;
    return finishedSize;
}

const char* ReplayPathOf(const sScoreRow& row) {
    char name[96];
    // Named by gScoreTable, the table the row is in.
    char table[32];
    if (gScoreTable.day[0] != '\0') {
        std::snprintf(table, sizeof table, "today-%s", gScoreTable.day);
    } else {
        std::snprintf(table, sizeof table, "%s", PaceName(gScoreTable.pace));
    }
    std::snprintf(name, sizeof name, "%s-%.0f-%s-%ld.vumogame", table, row.score,
                  row.date[0] ? row.date : "undated", row.seconds);
    return KPlayerFiles::replayFilePath(name);
}

void KeepReplayOf(const sScoreRow* row, const sScoreRow* before, int beforeCount) {
    if (row && finishedSize > 0) {
        char path[260];
        std::snprintf(path, sizeof path, "%s", ReplayPathOf(*row));
        KSaveFile file;
        if (path[0] != '\0' && file.lock(path)) file.replace(image, finishedSize);
    }
    for (int i = 0; i < beforeCount; ++i) {
        bool kept = false;
        for (int j = 0; j < gScoreCount && !kept; ++j) kept = sameGame(before[i], gScores[j]);
        if (!kept) KSaveFile::remove(ReplayPathOf(before[i]));
    }
}
