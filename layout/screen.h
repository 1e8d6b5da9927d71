// SPDX-License-Identifier: MIT
// Where the game draws on its 640 x 480 screen and where it reacts to the pointer (pixels, origin at
// the top-left corner, y downward). The background picture is laid out around these places, so the
// game, the data tool and the tests take them from here.
#pragma once

#include "layout/rect.h"

namespace layout::screen {

constexpr int width = 640, height = 480;

// The top-left corner of field cell (column, row); the entry row lies 4 pixels higher than the rest.
constexpr int fieldX = 22, fieldY = 23;
constexpr int cellWidth = 33, cellHeight = 31;
constexpr int entryRowRaise = 4;
constexpr int cellX(int column) {
    return fieldX + cellWidth * column;
}
constexpr int cellY(int row) {
    return fieldY + cellHeight * row - (row == 0 ? entryRowRaise : 0);
}

// The ball at rest, the anchor its pull is measured from, and where the aiming line starts.
constexpr int ballRestX = 167, ballRestY = 319;
constexpr int anchorX = 171, anchorY = 323;
constexpr int aimingLineX = 170, aimingLineY = 322;
// The ball's picture has its corner this far left of and above the ball's ground point; the shadow's
// lies 2 pixels lower still.
constexpr int ballPictureLeft = 60, ballPictureUp = 67;
constexpr int shadowDrop = 2;

// The statistics: one column per colour, its backing and cube drawn at columnBottom less its height
// (80 at most, so its top never rises above columnTop), its percentage this far right and down.
constexpr int statisticsSpacing = 57;
constexpr int statisticsX(int colour) {
    return 344 + statisticsSpacing * colour;
}
constexpr int columnBottom = 250, columnTop = 170;
constexpr int percentRight = 2, percentDown = 30;

// The score and the best score, and where both boxes end: as far inside their recesses on the
// background as they begin, short of the switches beside them.
constexpr int scoreX = 384, scoreY = 321;
constexpr int bestX = 414, bestY = 353;
constexpr int scoreBoxRight = 540;

// Buttons: where each picture's corner is drawn, and the area (bounds excluded) that reacts to it.
constexpr int playX = 380, playY = 420;
constexpr sRect playArea = {385, 424, 465, 460};
constexpr int quitX = 555, quitY = 420;
constexpr sRect quitArea = {560, 424, 610, 460};
constexpr int musicX = 577, musicY = 320;
constexpr sRect musicArea = {560, 320, 617, 335};
constexpr int effectsX = 569, effectsY = 340;
constexpr sRect effectsArea = {560, 340, 617, 355};
constexpr int helpX = 585, helpY = 360;
constexpr sRect helpArea = {585, 360, 617, 375};
// Between Play and Quit: the next game's pace (its name; a click changes it) and today's game's switch
// under it.
constexpr int paceX = 476, paceY = 420;
constexpr sRect paceArea = {475, 419, 547, 437};
constexpr int todayX = 476, todayY = 442;
constexpr sRect todayArea = {475, 441, 547, 459};
// Today's switch, off, is struck out over this span right of its corner.
constexpr int todayStrikeFrom = 4, todayStrikeTo = 66;
// The home-page link has no picture; the best score's figure opens the table of best games.
constexpr sRect linkArea = {535, 128, 617, 142};
constexpr sRect bestScoreArea = {405, 348, 560, 380};
// A switch that is off is struck out 10 pixels below its corner, over this span right of it.
constexpr int strikeDown = 10;
constexpr int musicStrikeFrom = 0, musicStrikeTo = 36;
constexpr int effectsStrikeFrom = 2, effectsStrikeTo = 46;

// Pictures drawn over the field.
constexpr int lidX = 19, lidY = 15;
constexpr int gameOverX = 100, gameOverY = 140;
constexpr int pausedX = 71, pausedY = 138;
// "REPLAY", centred on the lid.
constexpr int replayX = 121, replayY = 22;

// The pointer's picture (data/mouse.tga) is drawn with this pixel of it on the pointer.
constexpr int pointerTipX = 15, pointerTipY = 12;

// The no-acceleration page's two buttons, bounds included.
constexpr sRect continueButton = {334, 362, 459, 479};
constexpr sRect driverButton = {504, 362, 638, 479};

} // namespace layout::screen
