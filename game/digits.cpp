// SPDX-License-Identifier: MIT
// Numbers drawn with the sprite sheet's digit font, the best score's figure that flashes when a game
// passes it, and the statistics panel of the five colours.
#include "game/game.h"

#include "layout/screen.h"
#include "layout/sheet.h"

#include "srcs/KGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

const slettre (&chiffresJaunes)[layout::sheet::glyphCount] = layout::sheet::digitGlyphs;

namespace {

namespace screen = layout::screen;
namespace sheet = layout::sheet;

const int kColours = sizeof stats / sizeof stats[0];
// A longer number keeps only its leading glyphs: a double holds no more than 17 significant digits,
// and a box no more than this many legibly.
const std::size_t kMostGlyphs = 20;

const slettre& glyphOf(char c) {
    return chiffresJaunes[GetCharIndex(c)];
}

int widthOf(const char* text, std::size_t count) {
    int width = 0;
    for (std::size_t i = 0; i < count; ++i) width += glyphOf(text[i]).x2 - glyphOf(text[i]).x1;
    return width;
}

void drawGlyph(const slettre& glyph, long color, short x, short y, float zoom) {
    const float x1 = static_cast<float>(glyph.x1), x2 = static_cast<float>(glyph.x2);
    const float y1 = static_cast<float>(color), y2 = static_cast<float>(color + sheet::glyphHeight);
    if (zoom == 1) {
        surf_sprites->blitAlphaRect(x1, y1, x2, y2, x, y, false, false);
    } else {
        surf_sprites->blitAlphaRectFx(x1, y1, x2, y2, x, y, 0, zoom, 1, false, false);
    }
}

// The glyphs of `text` edge to edge from (x, y), cut from the glyph row at `color`, never past the
// box's right edge `right`: glyphs that would pass it are drawn smaller, about the middle of the row,
// until they fit, the first kMostGlyphs of them for a longer number.
void drawText(const char* text, long x, long y, long color, long right) {
    const std::size_t length = std::strlen(text);
    if (x + widthOf(text, length) <= right) {
        for (std::size_t i = 0; i < length; ++i) {
            const slettre& glyph = glyphOf(text[i]);
            drawGlyph(glyph, color, static_cast<short>(x), static_cast<short>(y), 1);
            x += glyph.x2 - glyph.x1;
        }
        return;
    }
    const std::size_t count = std::min(length, kMostGlyphs);
    // A pixel of the box is kept for setting each glyph on a whole pixel, below.
    const float zoom = std::min(1.0f, static_cast<float>(right - x - 1) / widthOf(text, count));
    if (zoom <= 0) return;
    float pen = static_cast<float>(x);
    for (std::size_t i = 0; i < count; ++i) {
        const slettre& glyph = glyphOf(text[i]);
        const int width = glyph.x2 - glyph.x1;
        // The blit scales about the middle of the glyph's place, and the glyph starts the whole pixels
        // of half its width, scaled, left of that middle. The place is rounded up, so that the glyph
        // starts at the pen or less than a pixel after it.
        const float place = std::ceil(pen - width / 2.0f + zoom * static_cast<float>(width / 2));
        drawGlyph(glyph, color, static_cast<short>(place), static_cast<short>(y), zoom);
        pen += zoom * static_cast<float>(width);
    }
}

// A value outside the 32-bit range, or none at all (NaN), must never reach an integer conversion.
int32_t clampTo32Bits(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The best score a game began with, and how many frames of the BEST figure's flash are left.
double bestAtStart = 0;
bool bestPassed = false;
int flashFrames = 0;
// About a second: the figure swaps to the score's gold glyphs and back every eight frames.
const int kFlashFrames = 71;
const int kFlashSwap = 8;

} // namespace

void WatchTheBestScore() {
    bestAtStart = gPrefs.hiscore;
    bestPassed = false;
    flashFrames = 0;
}

void DisplayBestScore() {
    if (!gGameover && !bestPassed && gScore > bestAtStart) {
        bestPassed = true;
        flashFrames = kFlashFrames;
    }
    const bool gold = flashFrames > 0 && (kFlashFrames - flashFrames) / kFlashSwap % 2 == 0;
    if (flashFrames > 0 && !gPaused) --flashFrames;
    DisplayNumber(gPrefs.hiscore, screen::bestX, screen::bestY,
                  gold ? sheet::scoreDigitsRow : sheet::bestDigitsRow, false, screen::scoreBoxRight);
}

int GetCharIndex(char c) {
    for (int i = 0; i < sheet::glyphCount; ++i) {
        if (chiffresJaunes[i].lettre == c) return i;
    }
    return sheet::blankGlyph;
}

void DisplayNumber(double number, long x, long y, long color, bool disppc, long right) {
    char text[256];
    if (disppc) {
        std::snprintf(text, sizeof text, "%ld%%", static_cast<long>(clampTo32Bits(number)));
    } else {
        std::snprintf(text, sizeof text, "%.0lf", number);
    }
    drawText(text, x, y, color, right);
}

void DisplaySimpleNumber(long number, long x, long y, long color, bool disppc, long right) {
    char text[256];
    const int value = clampTo32Bits(static_cast<double>(number));
    std::snprintf(text, sizeof text, disppc ? "%d%%" : "%d", value);
    drawText(text, x, y, color, right);
}

void DisplayStatistics() {
    for (sStats& s : stats) s.count = 0;
    // The entry row is not counted: its cubes are still arriving.
    for (int cell = kFieldSize; cell < kFieldCells; ++cell) {
        if (gameField[cell].zoom > 0) stats[gameField[cell].color].count++;
    }
    int total = 0;
    for (const sStats& s : stats) total += s.count;

    for (int i = 0; i < kColours; ++i) {
        sStats& s = stats[i];
        const long x = screen::statisticsX(i);
        const int pct = total > 0 ? s.count * 100 / total : 0;
        s.destpc = pct * 8 / 10;
        if (!gPaused) {
            if (s.destpc < s.pc) s.pc--;
            if (s.destpc > s.pc) s.pc++;
        }
        const short top = static_cast<short>(screen::columnBottom - s.pc);
        const layout::sRect& backing = sheet::columnBacking;
        surf_sprites->blitAlphaRect(backing.x1, backing.y1, backing.x2, backing.y2, static_cast<short>(x),
                                    top, false, false);
        // The percentage's box ends where the next column's slot begins.
        DisplaySimpleNumber(pct, x + screen::percentRight, screen::columnBottom + screen::percentDown - s.pc,
                            sheet::bestDigitsRow, true, x + screen::statisticsSpacing - 1);
        const layout::sRect cube = sheet::cube(i);
        surf_sprites->blitAlphaRect(cube.x1, cube.y1, cube.x2, cube.y2, static_cast<short>(x), top, false,
                                    false);
    }
}
