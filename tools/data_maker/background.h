// The play screen under everything (data/fond.tga): the field's well, the launcher, the statistics
// slots, the score labels, the switch and button places, the title and a line of how to play.
#pragma once

#include <cairo.h>

namespace data {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// Where the game draws on the screen; the background is laid out around these.
namespace screen {
constexpr int cellX(int column) {
    return 22 + 33 * column;
}
constexpr int cellY(int row) {
    return row == 0 ? 19 : 23 + 31 * row;
}
constexpr int ballRestX = 167, ballRestY = 319;
constexpr int statisticsX(int colour) {
    return 344 + 57 * colour;
}
constexpr int columnBottom = 250, columnTop = 170;
constexpr int scoreX = 384, scoreY = 321;
constexpr int bestX = 414, bestY = 353;
constexpr int playX = 380, playY = 420;
constexpr int quitX = 555, quitY = 420;
constexpr int musicX = 577, musicY = 320;
constexpr int effectsX = 569, effectsY = 340;
constexpr int helpX = 585, helpY = 360;
constexpr int lidX = 19, lidY = 15;
constexpr int gameOverX = 100, gameOverY = 140;
} // namespace screen

// The backdrop alone (gradient and pattern), shared with the no-acceleration page.
void paintBackdrop(cairo_t* cr, int width, int height);

cairo_surface_t* paintBackground();

} // namespace data
