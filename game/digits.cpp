// Numbers drawn with the sprite sheet's digit font, and the statistics panel of the five colours.
#include "game/game.h"

#include "srcs/KGraphic.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

slettre chiffresJaunes[kGlyphCount] = {
    {'0', 11, 26},  {'1', 27, 35},   {'2', 37, 49},   {'3', 51, 65},   {'4', 67, 81},   {'5', 83, 96},
    {'6', 99, 112}, {'7', 114, 126}, {'8', 128, 141}, {'9', 143, 156}, {'%', 161, 174}, {' ', 176, 186},
};

namespace {

const int kBlankGlyph = 11;
const int kGlyphHeight = 22;
const int kColours = sizeof stats / sizeof stats[0];

// The glyphs of `text` edge to edge from (x, y), cut from the glyph row at `color`.
void drawText(const char* text, long x, long y, long color) {
    for (const char* c = text; *c; ++c) {
        const slettre& glyph = chiffresJaunes[GetCharIndex(*c)];
        surf_sprites->blitAlphaRect(static_cast<float>(glyph.x1), static_cast<float>(color),
                                    static_cast<float>(glyph.x2), static_cast<float>(color + kGlyphHeight),
                                    static_cast<short>(x), static_cast<short>(y), false, false);
        x += glyph.x2 - glyph.x1;
    }
}

// A value outside the 32-bit range, or none at all (NaN), must never reach an integer conversion.
int32_t clampTo32Bits(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

int GetCharIndex(char c) {
    for (int i = 0; i < kGlyphCount; ++i) {
        if (chiffresJaunes[i].lettre == c) return i;
    }
    return kBlankGlyph;
}

void DisplayNumber(double number, long x, long y, long color, bool disppc) {
    char text[256];
    if (disppc) {
        std::snprintf(text, sizeof text, "%ld%%", static_cast<long>(clampTo32Bits(number)));
    } else {
        std::snprintf(text, sizeof text, "%.0lf", number);
    }
    drawText(text, x, y, color);
}

void DisplaySimpleNumber(long number, long x, long y, long color, bool disppc) {
    char text[256];
    const int value = clampTo32Bits(static_cast<double>(number));
    std::snprintf(text, sizeof text, disppc ? "%d%%" : "%d", value);
    drawText(text, x, y, color);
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
        const long x = 344 + 57 * i;
        const int pct = total > 0 ? s.count * 100 / total : 0;
        s.destpc = pct * 8 / 10;
        if (s.destpc < s.pc) s.pc--;
        if (s.destpc > s.pc) s.pc++;
        surf_sprites->blitAlphaRect(250, 0, 288, 40, static_cast<short>(x), static_cast<short>(250 - s.pc),
                                    false, false);
        DisplaySimpleNumber(pct, x + 2, 280 - s.pc, 262, true);
        surf_sprites->blitAlphaRect(static_cast<float>(50 * i), 0, static_cast<float>(50 * i + 30), 30,
                                    static_cast<short>(x), static_cast<short>(250 - s.pc), false, false);
    }
}
