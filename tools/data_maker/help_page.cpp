// SPDX-License-Identifier: MIT
#include "help_page.h"

#include "game_pieces.h"
#include "image_files.h"
#include "paint.h"
#include "words.h"

#include <functional>

namespace data {

namespace {

// Packs each three bytes into 24 bits and writes them as four characters of six bits each. A last
// group of one or two bytes still gives four characters, filled up with '='. The single byte 0x4D
// gives "TQ==": its top six bits are 19, 'T', and its last two, followed by zeros, are 16, 'Q'.
// Empty input gives an empty string.
std::string base64(const Bytes& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes past the end count as zero here, and each is tested before it is read, so the last
        // group never reads beyond the vector.
        const unsigned long chunk = (unsigned long)bytes[i] << 16 |
                                    (i + 1 < bytes.size() ? (unsigned long)bytes[i + 1] << 8 : 0) |
                                    (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[(chunk >> 18) & 63];
        out += alphabet[(chunk >> 12) & 63];
        // The same bounds tests pick the padding: one byte left over gives "==", two give a single
        // "=".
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
    // cairo_create took a reference to the surface, and this gives it back. The surface itself is
    // still needed for the encoding below.
    cairo_destroy(cr);
    Bytes png;
    // An empty string is the sign of failure; helpPage tests for it and gives up the whole page.
    if (!pngImage(surface.get(), png)) return {};
    // `alt` goes between double quotes as it stands, so neither it nor its translation may hold a
    // double quote. Width and height repeat the surface's size, so one drawn pixel takes one CSS
    // pixel.
    return std::string("<img alt=\"") + alt + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" src=\"data:image/png;base64," + base64(png) + "\">";
}

// The class names are shared with the code below: `pictured` writes "row", and helpPage puts
// "cubes" on the paragraph of cube pictures. `h1 + p` styles just the paragraph that directly
// follows the title, so nothing may come between the two.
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

// A paragraph of the page in the current language.
std::string para(const char* text) {
    // The text is not escaped, because callers put <b> in it. A literal "<" or "&" in a text or
    // its translation would have to be written as an entity.
    return std::string("<p>") + _(text) + "</p>\n";
}

// Leaves a section open, so the caller has to write the closing tag after the last paragraph or
// table, before the next heading.
std::string heading(const char* text) {
    return std::string("\n<h2>") + _(text) + "</h2>\n<section>\n";
}

// A row of a table: its heading, then its cells.
std::string row(const char* name, const std::string& cells) {
    // Just the name is translated here. `cells` is finished HTML, either several cells written
    // out, as in the scoring table, or one made by `cell`.
    return std::string("<tr><th>") + _(name) + "</th>" + cells + "</tr>\n";
}

// For cells that hold words; the scoring table writes its numbers directly, as they need no
// translation.
std::string cell(const char* text) {
    return std::string("<td>") + _(text) + "</td>";
}

// A picture beside its paragraph.
std::string pictured(const std::string& picture, const char* text) {
    // `picture` is a finished img tag and goes in unchanged, while `text` is looked up in the
    // catalogue and may carry markup.
    return "<div class=\"row\">" + picture + "<p>" + _(text) + "</p></div>\n";
}

} // namespace

// Makes the pictures first and then joins the text in reading order, so a failed picture ends the
// work before any of the page is built. Every text is looked up during the call, so the language
// has to be chosen with useLanguage beforehand; writeWords calls this once per language.
std::string helpPage() {
    std::string cubes;
    // The index is the colour number handed to paintCube, so the order has to follow the cubes'
    // colours, and a new colour needs a name here. The names are stored untranslated and looked up
    // in the loop, when each is used.
    const char* cubeNames[cubeColours] = {N_("red cube with a circle"), N_("amber cube with a triangle"),
                                          N_("green cube with a square"), N_("blue cube with a diamond"),
                                          N_("violet cube with a star")};
    for (int c = 0; c < cubeColours; ++c) {
        const std::string image = picture(
            30, 30, [c](cairo_t* cr) { paintCube(cr, c, 0, 0, 30); }, _(cubeNames[c]));
        // Giving up here keeps a page with a cube missing from being written; writeWords reports
        // the empty page as a failure.
        if (image.empty()) return {};
        cubes += image;
    }
    // Centre 20 and radius 17 leave three pixels free on every side of the 40-pixel square.
    const std::string ball = picture(
        40, 40, [](cairo_t* cr) { paintBall(cr, 20, 20, 17); }, _("the ball"));
    // Each icon gets its own offset within the same 30-pixel square, so that the three paragraphs
    // line up. At x = 0 there is room for the full 29 pixels an icon may take; the hammer, at x =
    // 3, has 27.
    const std::string speed = picture(
        30, 30, [](cairo_t* cr) { paintBonusIcon(cr, Bonus::speed, 0, 1); }, _("speed bonus"));
    const std::string hammer = picture(
        30, 30, [](cairo_t* cr) { paintBonusIcon(cr, Bonus::hammer, 3, 1); }, _("hammer bonus"));
    const std::string bomb = picture(
        30, 30, [](cairo_t* cr) { paintBonusIcon(cr, Bonus::bomb, 2, 2); }, _("bomb bonus"));
    if (ball.empty() || speed.empty() || hammer.empty() || bomb.empty()) return {};

    // The language code goes into the lang attribute, so the browser knows which language the
    // translated text is in.
    std::string page = "<!DOCTYPE html>\n<html lang=\"" + languageCode() +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + _("Vumo! - How to play") +
                       "</title>\n";
    page += style;
    page += "\n</head>\n<body>\n<main>\n<h1>Vumo!</h1>\n";
    page += para("Smash the cubes before they fill the field.");

    page += heading("The field");
    page += "<p class=\"cubes\">" + cubes + "</p>\n";
    // The adjacent literals join into one string, which is the key for the translation. Each piece
    // needs its space at the end, and any change of wording leaves the old translation unmatched,
    // so the English text would appear.
    page += para("The field is nine cubes wide and nine cubes high. New cubes, each in one of five colours, "
                 "slide into the top row one by one, from the left. When the top row is full it drops, and "
                 "every cube falls as far as it can, so the field fills up from the bottom.");
    page +=
        para("Each colour has its own symbol, so you can tell them apart even when the colours look alike "
             "to you: a circle, a triangle, a square, a diamond and a star.");
    page += para("The game is over when the top row fills up while a column below it is already full to the "
                 "top. The cubes come slowly at first and a little faster with every new row.");
    page += "</section>\n";

    page += heading("Throwing the ball");
    page +=
        pictured(ball, "The ball waits in its cradle under the field. <b>Press</b> the left mouse button on "
                       "it, <b>pull</b> it back like a catapult and <b>let go</b>. It flies the opposite "
                       "way: the longer the pull, the farther it goes.");
    page +=
        para("Where it lands, the cube is smashed together with every cube of the same colour touching it "
             "side by side. The ball has no colour of its own: the cube you hit chooses the colour.");
    page +=
        para("Change your mind? Bring the ball back to its cradle before you let go, and nothing is "
             "thrown. A throw into an empty cell, beside the field or into the top row behind the glass is "
             "wasted.");
    page += "</section>\n";

    page += heading("Scoring");
    page +=
        para("The first cube a throw smashes is worth 1 point, and every further cube doubles the points of "
             "that throw, so big groups are worth far more than small ones:");
    page += "<table>\n";
    // These cells and the points below pair up by position, so a column has to be added to or
    // taken from both rows.
    page += row("cubes smashed", "<td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>8</td><td>10</td>");
    // The total for n cubes is 2 to the power n - 1: 4 cubes give 8, 8 give 128 and 10 give 512.
    // These numbers are written by hand and have to follow any change to the scoring.
    page += row("points", "<td>1</td><td>2</td><td>4</td><td>8</td><td>16</td><td>128</td><td>512</td>");
    page += "</table>\n";
    page +=
        para("Let a colour grow into a big patch, then hit it once. Your best score is kept between games.");
    page += para("The five columns on the right show how much of the field each colour holds.");
    page += "</section>\n";

    page += heading("Bonuses");
    page += para("Now and then one cube carries a bonus mark for a short while. Land the ball on it:");
    page += pictured(speed, "<b>Speed</b>: the ball flies twice as fast for a while.");
    page += pictured(hammer, "<b>Hammer</b>: smashes the cube and every cube below it, down to the bottom, "
                             "whatever their colours.");
    page += pictured(bomb, "<b>Bomb</b>: blows up the eight cubes around the cube, whatever their colours.");
    page += "</section>\n";

    page += heading("Buttons");
    page += para("<b>Play</b> starts a new game when none is running. <b>Quit</b> ends Vumo!");
    page +=
        para("<b>Music</b> and <b>Effects</b> switch the music and the sound effects on and off; a switch "
             "that is off is struck through. Vumo! remembers them for next time. <b>Help</b> opens this "
             "page, and <b>more games</b>, under the title, opens our web site.");
    page +=
        para("While you pull, the cell the ball will land on is outlined, or <b>out</b> is shown where it "
             "would be wasted. A game that makes the ten best asks your name and shows the table of best "
             "games; click the <b>BEST</b> figure to see it any time.");
    page +=
        para("Between games, the button left of <b>Quit</b> names the pace of the next game: <b>Relaxed</b> "
             "gives half as long again between cubes, <b>Classic</b> is the game as it always was, and "
             "<b>Fast</b> brings them in 1.4 times as quickly. Click it to choose. Below it, <b>Today</b> "
             "chooses today's game: the same cubes and bonuses for everyone on the same day, at the classic "
             "pace. Each pace, and each day's game, keeps its own table of best games.");
    page += "</section>\n";

    page += heading("Keys and gamepad");
    page += "<table>\n";
    // The key names in the first column pass through the catalogue like the descriptions, so a
    // language can use the names on its own keyboards.
    page += row("arrows", cell("pull the ball, a pixel at a time (four with Shift)"));
    page += row("Space, Enter", cell("let go and throw; Play when the game is over"));
    page += row("Escape", cell("put the ball back without throwing"));
    page += row("P, Pause", cell("pause and go on (the game pauses by itself when you switch to another "
                                 "window; a click goes on)"));
    page += row("A", cell("landing marker on and off"));
    page += row("M, E", cell("music, effects on and off"));
    page += row("S", cell("the table of best games"));
    page += row("C", cell("between games: the pace of the next game"));
    page += row("T", cell("between games: today's game, or a normal one"));
    page += row("F1", cell("this page"));
    page += row("F11, Alt+Enter", cell("full screen and back"));
    page += row("Ctrl+Q", cell("quit"));
    page += "</table>\n";
    page +=
        para("A gamepad plays too, plugged in at any time: the left stick pulls (all the way is the longest "
             "throw), <b>A</b> throws, <b>B</b> puts the ball back, <b>Start</b> plays or pauses.");
    // Closes the last section together with the main, body and html tags opened at the top.
    page += "</section>\n</main>\n</body>\n</html>\n";
    return page;
}

} // namespace data
