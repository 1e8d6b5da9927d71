#include "help_page.h"

#include "game_pieces.h"
#include "image_files.h"
#include "paint.h"

#include <functional>

namespace data {

namespace {

std::string base64(const Bytes& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned long chunk = (unsigned long)bytes[i] << 16 |
                                    (i + 1 < bytes.size() ? (unsigned long)bytes[i + 1] << 8 : 0) |
                                    (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[(chunk >> 18) & 63];
        out += alphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[chunk & 63] : '=';
    }
    return out;
}

// An inline picture of what `paint` draws on a transparent surface of the given size.
std::string picture(int width, int height, const std::function<void(cairo_t*)>& paint, const char* alt) {
    const Picture surface(newSurface(width, height));
    cairo_t* cr = cairo_create(surface.get());
    paint(cr);
    cairo_destroy(cr);
    Bytes png;
    if (!pngImage(surface.get(), png)) return {};
    return std::string("<img alt=\"") + alt + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" src=\"data:image/png;base64," + base64(png) + "\">";
}

const char* style = R"(<style>
body { margin: 0; background: #0d1030; color: #dde6ff; font: 16px/1.55 "DejaVu Sans", Verdana, sans-serif; }
main { max-width: 46em; margin: 0 auto; padding: 1.5em 1.5em 3em; }
h1 { font-size: 3em; margin: 0.2em 0 0; color: #ffd45a; text-shadow: 0 3px 0 #5a1a10, 0 0 18px #ff8a2a80; }
h1 + p { margin-top: 0; color: #9fb4ff; }
h2 { color: #ffd45a; border-bottom: 1px solid #33408a; padding-bottom: 0.2em; margin-top: 1.6em; }
section { background: #161b4a; border: 1px solid #2c3680; border-radius: 12px; padding: 0.2em 1.2em 0.8em; margin: 1em 0; }
.row { display: flex; gap: 0.9em; align-items: center; margin: 0.6em 0; }
.row img { flex: none; }
table { border-collapse: collapse; margin: 0.5em 0; }
td, th { padding: 0.25em 0.9em; border-bottom: 1px solid #2c3680; text-align: right; }
th { color: #9fb4ff; font-weight: normal; }
kbd { background: #2a3170; border-radius: 4px; padding: 0 0.35em; }
.cubes img { margin-right: 0.3em; }
</style>)";

} // namespace

std::string helpPage() {
    std::string cubes;
    const char* cubeNames[cubeColours] = {"red cube with a circle", "amber cube with a triangle",
                                          "green cube with a square", "blue cube with a diamond",
                                          "violet cube with a star"};
    for (int c = 0; c < cubeColours; ++c) {
        const std::string image = picture(
            30, 30, [c](cairo_t* cr) { paintCube(cr, c, 0, 0, 30); }, cubeNames[c]);
        if (image.empty()) return {};
        cubes += image;
    }
    const std::string ball = picture(
        40, 40, [](cairo_t* cr) { paintBall(cr, 20, 20, 17); }, "the ball");
    const std::string speed = picture(
        30, 30, [](cairo_t* cr) { paintBonusIcon(cr, Bonus::speed, 0, 1); }, "speed bonus");
    const std::string hammer = picture(
        30, 30, [](cairo_t* cr) { paintBonusIcon(cr, Bonus::hammer, 3, 1); }, "hammer bonus");
    const std::string bomb = picture(
        30, 30, [](cairo_t* cr) { paintBonusIcon(cr, Bonus::bomb, 2, 2); }, "bomb bonus");
    if (ball.empty() || speed.empty() || hammer.empty() || bomb.empty()) return {};

    std::string page = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Vumo! - How to play</title>
)";
    page += style;
    page +=
        R"(
</head>
<body>
<main>
<h1>Vumo!</h1>
<p>Smash the cubes before they fill the field.</p>

<h2>The field</h2>
<section>
<p class="cubes">)" +
        cubes +
        R"(</p>
<p>The field is nine cubes wide and nine cubes high. New cubes, each in one of five colours, slide
into the top row one by one, from the left. When the top row is full it drops, and every cube falls
as far as it can, so the field fills up from the bottom.</p>
<p>Each colour has its own symbol, so you can tell them apart even when the colours look alike to you:
a circle, a triangle, a square, a diamond and a star.</p>
<p>The game is over when the top row fills up while a column below it is already full to the top.
The cubes come slowly at first and a little faster with every new row.</p>
</section>

<h2>Throwing the ball</h2>
<section>
<div class="row">)" +
        ball +
        R"(<p>The ball waits in its cradle under the field. <b>Press</b> the left mouse button on it,
<b>pull</b> it back like a catapult and <b>let go</b>. It flies the opposite way: the longer the pull,
the farther it goes.</p></div>
<p>Where it lands, the cube is smashed together with every cube of the same colour touching it side by
side. The ball has no colour of its own: the cube you hit chooses the colour.</p>
<p>Change your mind? Bring the ball back to its cradle before you let go, and nothing is thrown.
A throw into an empty cell, beside the field or into the top row behind the glass is wasted.</p>
</section>

<h2>Scoring</h2>
<section>
<p>The first cube a throw smashes is worth 1 point, and every further cube doubles the points of
that throw, so big groups are worth far more than small ones:</p>
<table>
<tr><th>cubes smashed</th><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>8</td><td>10</td></tr>
<tr><th>points</th><td>1</td><td>2</td><td>4</td><td>8</td><td>16</td><td>128</td><td>512</td></tr>
</table>
<p>Let a colour grow into a big patch, then hit it once. Your best score is kept between games.</p>
<p>The five columns on the right show how much of the field each colour holds.</p>
</section>

<h2>Bonuses</h2>
<section>
<p>Now and then one cube carries a bonus mark for a short while. Land the ball on it:</p>
<div class="row">)" +
        speed +
        R"(<p><b>Speed</b>: the ball flies twice as fast for a while.</p></div>
<div class="row">)" +
        hammer +
        R"(<p><b>Hammer</b>: smashes the cube and every cube below it, down to the bottom, whatever their colours.</p></div>
<div class="row">)" +
        bomb +
        R"(<p><b>Bomb</b>: blows up the eight cubes around the cube, whatever their colours.</p></div>
</section>

<h2>Buttons</h2>
<section>
<p><b>Play</b> starts a new game when none is running. <b>Quit</b> ends Vumo!</p>
<p><b>Music</b> and <b>Effects</b> switch the music and the sound effects on and off; a switch that is
off is struck through. Vumo! remembers them for next time. <b>Help</b> opens this page, and
<b>more games</b>, under the title, opens our web site.</p>
<p>While you pull, the cell the ball will land on is outlined, or <b>out</b> is shown where it would
be wasted. A game that makes the ten best asks your name and shows the table of best games; click the
<b>BEST</b> figure to see it any time.</p>
<p>Between games, the button left of <b>Quit</b> names the pace of the next game: <b>Relaxed</b> gives
half as long again between cubes, <b>Classic</b> is the game as it always was, and <b>Fast</b> brings
them in 1.4 times as quickly. Click it to choose. Below it, <b>Today</b> chooses today's game: the same
cubes and bonuses for everyone on the same day, at the classic pace. Each pace, and each day's game,
keeps its own table of best games.</p>
</section>

<h2>Keys and gamepad</h2>
<section>
<table>
<tr><th>arrows</th><td>pull the ball, a pixel at a time (four with Shift)</td></tr>
<tr><th>Space, Enter</th><td>let go and throw; Play when the game is over</td></tr>
<tr><th>Escape</th><td>put the ball back without throwing</td></tr>
<tr><th>P, Pause</th><td>pause and go on (the game pauses by itself when you switch to another window; a click goes on)</td></tr>
<tr><th>A</th><td>landing marker on and off</td></tr>
<tr><th>M, E</th><td>music, effects on and off</td></tr>
<tr><th>S</th><td>the table of best games</td></tr>
<tr><th>C</th><td>between games: the pace of the next game</td></tr>
<tr><th>T</th><td>between games: today's game, or a normal one</td></tr>
<tr><th>F1</th><td>this page</td></tr>
<tr><th>F11, Alt+Enter</th><td>full screen and back</td></tr>
<tr><th>Ctrl+Q</th><td>quit</td></tr>
</table>
<p>A gamepad plays too, plugged in at any time: the left stick pulls (all the way is the longest
throw), <b>A</b> throws, <b>B</b> puts the ball back, <b>Start</b> plays or pauses.</p>
</section>
</main>
</body>
</html>
)";
    return page;
}

} // namespace data
