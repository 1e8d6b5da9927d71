// SPDX-License-Identifier: MIT
// The data files the build makes: they decode with the libraries the game uses, hold what the game's
// rectangles expect, and come out byte for byte the same from a fresh run of the tool.
#include "layout/effects.h"
#include "layout/identity.h"
#include "layout/screen.h"
#include "layout/sheet.h"
#include "platform/resources.h"
#include "sound/KSound.h"
#include "srcs/KIniReader.h"

#include "temp_dir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The folder that holds data/, help/, review/, locale/, generated/ and url.ini; the paths of
// effects from the table are joined to it as well.
const std::string root = VUMO_DATA_ROOT;

// The folder of each language's pictures and help page below data/ and help/: "" for English, then
// "fr/" and the build's other languages.
std::vector<std::string> languageFolders() {
    // Each entry is either empty or ends in a slash, so it can be put straight between a folder
    // and a file name: "data/" + "fr/" + "fond.tga". VUMO_LANGUAGES is split at white space, and
    // English is added here because it has no folder of its own.
    std::vector<std::string> folders = {""};
    std::istringstream languages(VUMO_LANGUAGES);
    for (std::string language; languages >> language;) folders.push_back(language + "/");
    return folders;
}

// A file that cannot be opened comes back as an empty string, the same as a file with nothing in
// it. A comparison of two files therefore has to rule out the empty case first, or two missing
// files would count as equal.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lets a unique_ptr release the surface through SDL. The pointer calls this only when it is not
// null, so a failed load needs no special handling.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The picture as 8-bit RGBA, whatever format it was decoded into.
Surface loadRgba(const std::string& path) {
    Surface decoded(IMG_Load(path.c_str()));
    if (!decoded) return nullptr;
    // RGBA32 names the order of the bytes in memory, so red, green, blue and alpha sit at offsets
    // 0 to 3 on every machine, as the tests below index them. The converted surface has its own
    // pixels; the decoded one is freed on return. Null means the load or the conversion failed,
    // and callers assert on it before they touch pixels.
    return Surface(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

int alphaAt(const SDL_Surface* s, int x, int y) {
    // The pitch is the length of a row in bytes and may exceed 4 times the width, so rows are
    // stepped by it. With a pitch of 2048, pixel (2, 1) has its alpha at 2048 + 8 + 3 = 2059.
    // Coordinates are not checked: the caller keeps them inside the picture.
    return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

using layout::sRect;

// The right and bottom edges are excluded: a rectangle from 0 to 50 holds 0 to 49, and its
// neighbour may start at 50 without sharing a pixel. The button areas further down are tested with
// their edges included.
bool contains(const sRect& r, int x, int y) {
    return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
}

// Every rectangle the game draws from the sheet.
const sRect cubes[] = {layout::sheet::cube(0), layout::sheet::cube(1), layout::sheet::cube(2),
                       layout::sheet::cube(3), layout::sheet::cube(4)};
// Together with the cubes this is all the sheet may have ink in. A picture added to the sheet
// needs its rectangle here, or its pixels are counted as stray.
const sRect pictures[] = {
    layout::sheet::columnBacking,
    layout::sheet::ball,
    layout::sheet::ballShadow,
    layout::sheet::lid,
    layout::sheet::gameOver,
    layout::sheet::play,
    layout::sheet::quit,
    layout::sheet::help,
    layout::sheet::musicSwitch,
    layout::sheet::effectsSwitch,
    layout::sheet::pace(0),
    layout::sheet::pace(1),
    layout::sheet::pace(2),
    layout::sheet::today,
    layout::sheet::speedBonus,
    layout::sheet::hammerBonus,
    layout::sheet::bombBonus,
    layout::sheet::digitsRow(layout::sheet::scoreDigitsRow),
    layout::sheet::digitsRow(layout::sheet::bestDigitsRow),
    layout::sheet::paused,
    layout::sheet::replay,
    layout::sheet::landing,
    layout::sheet::landingOut,
};

TEST(DataPictures, DecodeWithTheirSizesAndAlpha) {
    struct Case {
        const char* file;
        int width, height;
        bool alpha;
    };
    // One row serves a picture in all its languages, since the rows are looked up by the bare file
    // name.
    const Case cases[] = {
        {"data/sprites.tga", layout::sheet::size, layout::sheet::size, true},
        {"data/fond.tga", layout::screen::width, layout::screen::height, false},
        {"data/mouse.tga", 40, 40, true},
        {"data/page1.jpg", layout::screen::width, layout::screen::height, false},
    };
    // The pictures that hold words come in every language, the pointer only once.
    std::vector<std::string> files = {"data/mouse.tga"};
    for (const std::string& language : languageFolders())
        for (const char* name : {"sprites.tga", "fond.tga", "page1.jpg"})
            files.push_back("data/" + language + name);
    for (const std::string& file : files) {
        const std::string name = file.substr(file.rfind('/') + 1);
        // "data/fr/sprites.tga" is cut to "sprites.tga", which is found within "data/sprites.tga".
        // The result is dereferenced at once, so each name put into the list above must have a
        // row.
        const Case& c = *std::find_if(std::begin(cases), std::end(cases), [&](const Case& k) {
            return std::string(k.file).find(name) != std::string::npos;
        });
        SCOPED_TRACE(file);
        // Loaded without loadRgba, because a conversion to RGBA would give each picture an alpha
        // mask and hide what the file really holds.
        Surface s(IMG_Load((root + "/" + file).c_str()));
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, c.width);
        EXPECT_EQ(s->h, c.height);
        // A mask of zero means the decoded format has no alpha channel, as expected of the
        // full-screen pictures.
        EXPECT_EQ(s->format->Amask != 0, c.alpha);
    }
}

// Opaque in the cubes and the ball, and nothing drawn outside the rectangles: a word too long for its
// picture would spill over the sheet around it.
void expectSheetWithinItsRectangles(const std::string& path) {
    const Surface sheet = loadRgba(path);
    // An assertion that fails in a helper leaves only the helper, so the calling test still goes
    // on to the next language.
    ASSERT_TRUE(sheet);
    for (const sRect& cube : cubes) EXPECT_EQ(alphaAt(sheet.get(), cube.x1 + 15, cube.y1 + 15), 255);
    const sRect& ball = layout::sheet::ball;
    EXPECT_EQ(alphaAt(sheet.get(), (ball.x1 + ball.x2) / 2, (ball.y1 + ball.y2) / 2), 255) << "ball centre";

    // Anything outside the rectangles would be sampled by a filtered or zoomed blit at their edges.
    int stray = 0;
    // Visits the whole sheet and skips a pixel as soon as one rectangle holds it. What remains
    // must have an alpha of exactly 0; even a faint edge pixel counts. The strays are added up and
    // checked once, so a bad sheet gives one failure with a total rather than thousands.
    for (int y = 0; y < sheet->h; ++y)
        for (int x = 0; x < sheet->w; ++x) {
            const auto inside = [&](const sRect& r) { return contains(r, x, y); };
            if (std::any_of(std::begin(cubes), std::end(cubes), inside) ||
                std::any_of(std::begin(pictures), std::end(pictures), inside))
                continue;
            if (alphaAt(sheet.get(), x, y) != 0) ++stray;
        }
    EXPECT_EQ(stray, 0) << "pixels drawn outside every rectangle";
}

TEST(DataPictures, SheetIsOpaqueInCubesAndTransparentBetweenPictures) {
    for (const std::string& language : languageFolders()) {
        SCOPED_TRACE("data/" + language + "sprites.tga");
        expectSheetWithinItsRectangles(root + "/data/" + language + "sprites.tga");
    }
}

TEST(DataPictures, CubesHaveClearlyDifferentColours) {
    const Surface sheet = loadRgba(root + "/data/sprites.tga");
    ASSERT_TRUE(sheet);
    // The lower left of each face, clear of the symbol and the gloss.
    const auto colour = [&](const sRect& cube) {
        // Steps 23 rows down and 7 pixels right from the cube's corner, then takes the red, green
        // and blue bytes of that single pixel.
        const uint8_t* p =
            static_cast<const uint8_t*>(sheet->pixels) + (cube.y1 + 23) * sheet->pitch + (cube.x1 + 7) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Starting b after a compares each pair once and no cube with itself: ten pairs for five
    // cubes.
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) {
            const std::vector<int> ca = colour(cubes[a]), cb = colour(cubes[b]);
            // The sum of the three channel differences, from 0 to 765. Colours (200, 40, 40) and
            // (40, 160, 40) are 160 + 120 + 0 = 280 apart, well over the limit of 120.
            const int distance = std::abs(ca[0] - cb[0]) + std::abs(ca[1] - cb[1]) + std::abs(ca[2] - cb[2]);
            EXPECT_GT(distance, 120) << "cubes " << a << " and " << b;
        }
}

TEST(DataPictures, EveryGlyphRangeHoldsInkAndTheBlankNone) {
    const Surface sheet = loadRgba(root + "/data/sprites.tga");
    ASSERT_TRUE(sheet);
    for (int row : {layout::sheet::scoreDigitsRow, layout::sheet::bestDigitsRow}) {
        for (const layout::sheet::sGlyph& glyph : layout::sheet::digitGlyphs) {
            SCOPED_TRACE(std::string("row ") + std::to_string(row) + " glyph '" + glyph.lettre + "'");
            int ink = 0;
            // Counts the nearly opaque pixels in the glyph's columns, over the full glyph height;
            // each comparison adds 0 or 1. The columns are the same for both rows of digits, only
            // the starting line differs.
            for (int y = row; y < row + layout::sheet::glyphHeight; ++y)
                for (int x = glyph.x1; x < glyph.x2; ++x) ink += alphaAt(sheet.get(), x, y) > 200;
            // The blank has a range on the sheet like the other glyphs, so it must be free of ink,
            // or a mark would show up wherever a number contains a blank.
            if (glyph.lettre == ' ') {
                EXPECT_EQ(ink, 0);
            } else {
                EXPECT_GT(ink, 20);
            }
        }
    }
}

// The no-acceleration page's buttons include their bounds.
bool onButton(const sRect& button, int x, int y) {
    return x >= button.x1 && x <= button.x2 && y >= button.y1 && y <= button.y2;
}

TEST(DataPictures, NoAccelerationButtonsLieInsideTheAreasThatReact) {
    for (const std::string& language : languageFolders()) {
        SCOPED_TRACE("data/" + language + "page1.jpg");
        const Surface page = loadRgba(root + "/data/" + language + "page1.jpg");
        ASSERT_TRUE(page);
        // The "Continue" button is green and the driver button blue. A button drawn beyond the area the game
        // reacts to would be missed by the player's click.
        int green = 0, blue = 0, stray = 0;
        // Only the part of the page from (300, 300) to the lower right corner is searched, so
        // green or blue elsewhere on the page does not count as a button.
        for (int y = 300; y < page->h; ++y)
            for (int x = 300; x < page->w; ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(page->pixels) + y * page->pitch + x * 4;
                // JPEG does not keep exact colours, so a channel has to lead the others by a
                // margin. (40, 160, 60) is green, since 160 exceeds both 40 + 60 and 60 + 40; (30,
                // 90, 200) is blue, since 200 exceeds both 30 + 100 and 90 + 30. No pixel can be
                // both, because green must lead blue in one test and blue must lead green in the
                // other.
                const bool isGreen = p[1] > p[0] + 60 && p[1] > p[2] + 40;
                const bool isBlue = p[2] > p[0] + 100 && p[2] > p[1] + 30;
                const bool inContinue = onButton(layout::screen::continueButton, x, y);
                const bool inDriver = onButton(layout::screen::driverButton, x, y);
                green += isGreen && inContinue;
                blue += isBlue && inDriver;
                // Each colour is held to its own button: green inside the driver's area is as
                // stray as green outside both.
                stray += (isGreen && !inContinue) || (isBlue && !inDriver);
            }
        // Without these lower limits a page with no buttons at all would pass, having nothing
        // stray.
        EXPECT_GT(green, 2000);
        EXPECT_GT(blue, 2000);
        EXPECT_EQ(stray, 0);
    }
}

TEST(DataPictures, PointerTipIsWhereTheGameDrawsThePointer) {
    const Surface pointer = loadRgba(root + "/data/mouse.tga");
    ASSERT_TRUE(pointer);
    const int tipX = layout::screen::pointerTipX, tipY = layout::screen::pointerTipY;
    // Looks one pixel right of the tip and two below it, where the arrow's body has begun; the tip
    // itself may be softened by anti-aliasing.
    EXPECT_GT(alphaAt(pointer.get(), tipX + 1, tipY + 2), 200);
    for (int y = 0; y < pointer->h; ++y)
        for (int x = 0; x < pointer->w; ++x)
            if (x < tipX - 1 || y < tipY - 1) {
                ASSERT_EQ(alphaAt(pointer.get(), x, y), 0) << x << ", " << y;
            }
}

TEST(DataSounds, TuneIsLongStereoVorbisThatLoopsQuietly) {
    OggVorbis_File file;
    // Zero means success. From then on the library owns the open file, and ov_clear closes it.
    ASSERT_EQ(ov_fopen((root + "/data/audio/willbe.ogg").c_str(), &file), 0);
    const vorbis_info* info = ov_info(&file, -1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 44100);
    // The -1 asks for the whole stream rather than one section; the result is in seconds.
    EXPECT_GE(ov_time_total(&file, -1), 30.0);

    std::vector<int16_t> pcm;
    char buffer[8192];
    int section = 0;
    long got;
    // Asks for little-endian, 16-bit, signed samples. Each call returns a number of bytes, often
    // fewer than the buffer holds, then 0 at the end or a negative code on an error. The last
    // value is kept in `got`, so the check after the loop can tell the two apart.
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        // `got` counts bytes, and a sample takes two: 4096 bytes are 2048 samples, or 1024 for
        // each channel, left and right alternating.
        pcm.insert(pcm.end(), samples, samples + got / 2);
    }
    ov_clear(&file);
    ASSERT_EQ(got, 0) << "decoding error";
    // 44100 samples a second, two channels and 30 seconds make 2,646,000. This must stop the test
    // when it fails, since the ranges below reach in from both ends of the vector.
    ASSERT_GT(pcm.size(), 44100u * 2 * 30);
    const auto peak = [](auto first, auto last) {
        int largest = 0;
        // As an int the lowest sample, -32768, has the magnitude 32768, which 16 bits could not
        // hold.
        for (auto it = first; it != last; ++it) largest = std::max(largest, std::abs(int(*it)));
        return largest;
    };
    const std::size_t edge = 441 * 2; // 10 ms
    // Two samples are a single moment, left and right. When the tune loops, its last moment is
    // followed by its first, and a jump between them would be heard as a click.
    EXPECT_LT(peak(pcm.begin(), pcm.begin() + 2), 300) << "the start must rise from silence";
    EXPECT_LT(peak(pcm.end() - 2, pcm.end()), 300) << "the end must fall to silence";
    // A quarter of 882 is 220 samples, 110 for each channel, or about 2.5 ms.
    EXPECT_LT(peak(pcm.end() - edge / 4, pcm.end()), 1500);
    const int overall = peak(pcm.begin(), pcm.end());
    EXPECT_GT(overall, 12000) << "too quiet";
    EXPECT_LT(overall, 32000) << "clipping";
}

// A canonical WAV image: "RIFF" .. "WAVE", a 16-byte "fmt " chunk, then "data".
struct Wav {
    // Stays false until parseWav has passed its last check; the other fields may already be filled
    // in by then, so this is the one to ask first.
    bool valid = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

Wav parseWav(const std::string& bytes) {
    Wav wav;
    // Puts the low byte first. The casts to uint8_t keep a byte of 0x80 or more from turning
    // negative: 0x44 followed by 0xAC gives 0xAC44, which is 44100.
    const auto u16 = [&](std::size_t at) { return int(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    const auto u32 = [&](std::size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    // The size is tested first, so the reads at fixed places below stay inside the string. compare
    // gives 0 for equal text, so anything else means a difference. Finding "data" at 36 also rules
    // out a longer "fmt " chunk or another chunk before it.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ") ||
        bytes.compare(36, 4, "data"))
        return wav;
    wav.format = u16(20);
    wav.channels = u16(22);
    wav.rate = int(u32(24));
    wav.bits = u16(34);
    const uint32_t length = u32(40);
    // The samples must fit behind the 44-byte header, and the size in the header must be that of
    // the file less its first 8 bytes. In a file of 1044 bytes the data may take up to 1000 and
    // the header must say 1036.
    if (length > bytes.size() - 44 || u32(4) != bytes.size() - 8) return wav;
    wav.samples.resize(length / 2);
    // Dividing and multiplying by 2 drops an odd last byte, so the copy is exactly as long as the
    // vector.
    std::memcpy(wav.samples.data(), bytes.data() + 44, length / 2 * 2);
    wav.valid = true;
    return wav;
}

TEST(DataSounds, TheGameLoadsEveryEffectAndTheTune) {
    KSound music;
    // The pointer is static, shared by all KSound objects, and is looked at only after one has
    // been made. Without a device no load could be judged, so the test stops here.
    ASSERT_NE(KSound::directSoundPtr, nullptr) << "the dummy audio driver should open";
    EXPECT_TRUE(music.loadStream((root + "/data/audio/willbe.ogg").c_str()));
    for (const layout::effects::sEffect& effect : layout::effects::table) {
        SCOPED_TRACE(effect.file);
        // Each effect gets an object of its own, gone by the next turn, while `music` stays alive
        // with the tune through the whole loop.
        KSound sound;
        EXPECT_TRUE(sound.loadSample((root + "/" + effect.file).c_str(), 200, false));
    }
}

TEST(DataSounds, EffectsAreShortCleanPcm) {
    for (const layout::effects::sEffect& effect : layout::effects::table) {
        SCOPED_TRACE(effect.file);
        const Wav wav = parseWav(readFile(root + "/" + effect.file));
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 44100);
        // An assertion rather than an expectation, because the length and the ends below are
        // worked out for two channels.
        ASSERT_EQ(wav.channels, 2);
        // Samples of both channels are in one vector, so 88200 of them last 88200 / 2 / 44100 = 1
        // second.
        const double seconds = double(wav.samples.size()) / 2 / 44100;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.5);
        int peak = 0;
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        EXPECT_LT(peak, 30000) << "too close to full scale";
        // The first and the last moment of the effect, each with its left and right sample.
        for (std::size_t i : {std::size_t(0), std::size_t(1), wav.samples.size() - 2, wav.samples.size() - 1})
            EXPECT_LT(std::abs(int(wav.samples[i])), 100) << "an end that clicks";
    }
}

// The addresses are the build's, as the game reads them.
TEST(DataSettings, UrlIniHoldsBothAddressesWithCrLf) {
    const std::string text = readFile(root + "/url.ini");
    ASSERT_FALSE(text.empty());
    // Goes from one line feed to the next and looks at the character before it. The test of `at >
    // 0` comes first, so a line feed opening the file fails instead of reading before the start.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare line feed at " << at;

    KIniReader ini;
    ASSERT_TRUE(ini.setIni((root + "/url.ini").c_str()));
    const struct {
        const char* key;
        const char* address;
    } addresses[] = {{"urldriver", layout::identity::driversPage}, {"urlsite", layout::identity::moreGames}};
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.key);
        char value[260];
        // Must stop the test on failure: `value` has no contents until getString fills it.
        ASSERT_TRUE(ini.getString("DATA", a.key, value, sizeof value));
        EXPECT_STREQ(value, a.address);
    }
}

TEST(DataHelp, PageIsSelfContainedInEachLanguage) {
    struct Case {
        const char* folder;
        const char* lang;  // the page's lang attribute
        const char* title; // its title
    };
    // The dash and the accented letter are spelled out as their UTF-8 bytes, so the search matches
    // the page's bytes whatever encoding the compiler assumes. An escape runs on over hexadecimal
    // digits; the "m" after \xB3 is none, so it ends there.
    const Case cases[] = {
        {"", "en", "Vumo! - How to play"},
        {"fr/", "fr", "Vumo! \xE2\x80\x93 Comment jouer"},
        {"de/", "de", "Vumo! \xE2\x80\x93 So wird gespielt"},
        {"es/", "es", "Vumo! \xE2\x80\x93 C\xC3\xB3mo se juega"},
    };
    // The count includes English, so a language added to the build needs a row here before this
    // passes.
    ASSERT_EQ(std::size(cases), languageFolders().size()) << "a language without its row";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("help/") + c.folder + "help.html");
        const std::string page = readFile(root + "/help/" + c.folder + "help.html");
        EXPECT_NE(page.find(std::string("<html lang=\"") + c.lang + "\">"), std::string::npos);
        EXPECT_NE(page.find(std::string("<title>") + c.title + "</title>"), std::string::npos);
        // Every "href=" is refused, so the page cannot even link to a place within itself.
        for (const char* outside : {"http:", "https:", "<link", "<script", "url(", "href="})
            EXPECT_EQ(page.find(outside), std::string::npos) << outside;
        // The 5 skips src=" and lands on the first character of the address, which must be a
        // picture embedded in the page.
        for (std::size_t at = page.find("src=\""); at != std::string::npos; at = page.find("src=\"", at + 1))
            EXPECT_EQ(page.compare(at + 5, 5, "data:"), 0) << "picture from outside at " << at;
    }
}

// One word or line as the data tool placed it (review/<language>/words.txt): the picture and box it
// belongs to, its type size and the smallest readable there, the box and the ink in picture pixels.
struct PlacedWord {
    std::string picture, box;
    double size, floor;
    double box1x, box1y, box2x, box2y, ink1x, ink1y, ink2x, ink2y;
    std::string text;
};

// A line holds the picture, a tab, the box, a tab, ten numbers and the text. The first two are
// read up to their tabs because a box's name may contain blanks, as "how to play text" does. A
// missing file gives no words at all.
std::vector<PlacedWord> placedWords(const std::string& path) {
    std::vector<PlacedWord> words;
    std::istringstream lines(readFile(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        PlacedWord w;
        std::getline(fields, w.picture, '\t');
        std::getline(fields, w.box, '\t');
        fields >> w.size >> w.floor >> w.box1x >> w.box1y >> w.box2x >> w.box2y >> w.ink1x >> w.ink1y >>
            w.ink2x >> w.ink2y;
        // Drops the one separator after the last number; the rest of the line is the text, with
        // its own blanks intact.
        fields.ignore(1);
        std::getline(fields, w.text);
        words.push_back(w);
    }
    return words;
}

// Lists each box once, in the order of first appearance. A text may be broken into two lines in
// one language and three in another, and the lists still come out equal. The blank after each name
// keeps "sprites/play" from being found inside a longer name such as "sprites/player".
std::string boxesOf(const std::vector<PlacedWord>& words) {
    std::string boxes;
    for (const PlacedWord& w : words)
        if (boxes.find(w.picture + "/" + w.box + " ") == std::string::npos)
            boxes += w.picture + "/" + w.box + " ";
    return boxes;
}

// Every word of every picture, in every language, inside its box and no smaller than readable there;
// and each language draws the same words as English does.
TEST(DataWords, EveryWordFitsItsBoxInEveryLanguage) {
    const std::string english = boxesOf(placedWords(root + "/review/words.txt"));
    // Two boxes known to hold words prove that the list was read. If it were empty, a missing file
    // in another language would compare as equal to it.
    EXPECT_NE(english.find("sprites/play "), std::string::npos) << english;
    EXPECT_NE(english.find("fond/how to play text "), std::string::npos) << english;
    for (const std::string& language : languageFolders()) {
        SCOPED_TRACE(language.empty() ? "English" : language);
        const std::vector<PlacedWord> words = placedWords(root + "/review/" + language + "words.txt");
        // The order counts too, not just which boxes there are.
        EXPECT_EQ(boxesOf(words), english);
        for (const PlacedWord& w : words) {
            SCOPED_TRACE(w.picture + " " + w.box + ": " + w.text);
            // Ink may touch the edge of its box but not cross it, and the type may be exactly as
            // small as the floor.
            EXPECT_GE(w.ink1x, w.box1x);
            EXPECT_GE(w.ink1y, w.box1y);
            EXPECT_LE(w.ink2x, w.box2x);
            EXPECT_LE(w.ink2y, w.box2y);
            EXPECT_GE(w.size, w.floor);
        }
    }
}

// The texts a language's pictures were drawn with: each box's, its lines joined by a blank.
std::string drawnText(const std::vector<PlacedWord>& words, const std::string& picture,
                      const std::string& box) {
    std::string text;
    // The lines "How to" and "play" come back as "How to play". A box that is not listed gives an
    // empty text.
    for (const PlacedWord& w : words)
        if (w.picture == picture && w.box == box) text += (text.empty() ? "" : " ") + w.text;
    return text;
}

// A word that a catalogue lacks is drawn in English, and only that word.
TEST(DataWords, AWordMissingFromACatalogueIsDrawnInEnglish) {
    TempDir fresh;
    // The catalogues of all the languages are compiled afresh into the temporary folder, with a
    // single French entry changed, so any other difference in the words would come from the tool.
    std::istringstream languages(VUMO_LANGUAGES);
    for (std::string language; languages >> language;) {
        std::string po = readFile(std::string(VUMO_PO_DIR) + "/" + language + ".po");
        if (language == "fr") {
            // The entry has to stand in the catalogue exactly like this, line break included. If
            // its wording changes, the test stops here instead of replacing something at a wrong
            // place.
            const std::size_t play = po.find("msgid \"Play\"\nmsgstr \"Jouer\"");
            ASSERT_NE(play, std::string::npos);
            // In gettext an empty msgstr means untranslated: msgfmt leaves the entry out, and
            // looking it up gives back the msgid, here "Play".
            po.replace(play, std::strlen("msgid \"Play\"\nmsgstr \"Jouer\""), "msgid \"Play\"\nmsgstr \"\"");
        }
        const std::string folder = "locale/" + language + "/LC_MESSAGES";
        // The folders follow gettext's layout. They must exist before msgfmt runs, since it does
        // not create them.
        ASSERT_EQ(std::system(("mkdir -p '" + fresh.file(folder) + "'").c_str()), 0);
        fresh.write(language + ".po", po);
        ASSERT_EQ(std::system(("msgfmt -o '" + fresh.file(folder + "/vumo.mo") + "' '" +
                               fresh.file(language + ".po") + "'")
                                  .c_str()),
                  0);
    }
    const std::string fonts = std::string(" '") + VUMO_FONT_REGULAR + "' '" + VUMO_FONT_BOLD + "'";
    // The tool's first argument chooses what it makes, the second where. `fonts` begins with a
    // blank and brings its own quotes, so it can be appended as it is.
    ASSERT_EQ(std::system(("'" VUMO_MAKE_DATA "' files '" + fresh.path() + "'" + fonts).c_str()), 0);
    const std::vector<PlacedWord> french = placedWords(fresh.file("review/fr/words.txt"));
    EXPECT_EQ(drawnText(french, "sprites", "play"), "Play");
    // The neighbouring French word and the German one for the same box keep their translations, so
    // the gap affects a single entry.
    EXPECT_EQ(drawnText(french, "sprites", "quit"), "Quitter");
    EXPECT_EQ(drawnText(placedWords(fresh.file("review/de/words.txt")), "sprites", "play"), "Spielen");
    // Compared as a truth value, so a failure does not print the bytes of two pictures.
    EXPECT_FALSE(readFile(root + "/data/fr/sprites.tga") == fresh.read("data/fr/sprites.tga"));
}

TEST(DataResources, IconAndDialogPictureDecode) {
    const platform::Resource icon = platform::findResource("WIB_ICON");
    ASSERT_NE(icon.bytes, nullptr);
    // The final 1 has the loader close the stream it is given, whether or not decoding works. The
    // bytes still belong to the resource.
    Surface iconSurface(IMG_Load_RW(SDL_RWFromConstMem(icon.bytes, int(icon.size)), 1));
    ASSERT_TRUE(iconSurface) << IMG_GetError();
    EXPECT_EQ(iconSurface->w, iconSurface->h);

    const platform::Resource dialog = platform::findResource("100");
    ASSERT_NE(dialog.bytes, nullptr);
    Surface bitmap(SDL_LoadBMP_RW(SDL_RWFromConstMem(dialog.bytes, int(dialog.size)), 1));
    ASSERT_TRUE(bitmap) << SDL_GetError();
    EXPECT_EQ(bitmap->w, 160);
    EXPECT_EQ(bitmap->h, 120);
    EXPECT_EQ(bitmap->format->BitsPerPixel, 24);

    // An unknown name and a null name both give an empty resource rather than an error.
    EXPECT_EQ(platform::findResource("101").bytes, nullptr);
    EXPECT_EQ(platform::findResource(nullptr).size, 0u);
}

// The desktop's icons: one drawing at every size of the icon theme, square, with a transparent ground.
const int desktopIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// For 64 this gives "64x64/apps/vumo.png" below the icons folder, the layout of a desktop icon
// theme.
std::string themeIcon(int size) {
    const std::string side = std::to_string(size);
    return VUMO_ICONS_DIR "/" + side + "x" + side + "/apps/vumo.png";
}

// How many pixels differ by more than `tolerance` in their opacity or in a colour weighted by it.
int pixelsApart(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
    int apart = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(a->pixels) + y * a->pitch + x * 4;
            const uint8_t* q = static_cast<const uint8_t*>(b->pixels) + y * b->pitch + x * 4;
            int difference = std::abs(p[3] - q[3]);
            for (int c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(p[c] * p[3] - q[c] * q[3]) / 255);
            apart += difference > tolerance;
        }
    }
    return apart;
}

TEST(DataIcons, EverySizeIsTheIconOnATransparentGround) {
    for (int size : desktopIconSizes) {
        SCOPED_TRACE(size);
        const Surface icon = loadRgba(themeIcon(size));
        ASSERT_TRUE(icon) << IMG_GetError();
        EXPECT_EQ(icon->w, size);
        EXPECT_EQ(icon->h, size);
        EXPECT_EQ(alphaAt(icon.get(), 0, 0), 0);
        EXPECT_EQ(alphaAt(icon.get(), size - 1, 0), 0);
        EXPECT_EQ(alphaAt(icon.get(), size / 2, size / 2), 255);
    }
    const platform::Resource window = platform::findResource("WIB_ICON");
    // The size is passed along because a PNG contains zero bytes, at which a string made from the
    // pointer alone would end.
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(window.bytes), window.size) ==
                readFile(themeIcon(64)))
        << "the window's icon is the desktop's";
}

// Rendered as a desktop renders it (librsvg), the scalable icon is the same picture as the fixed sizes.
TEST(DataIcons, TheScalableIconDrawsLikeTheFixedSizes) {
    const std::string svg = readFile(VUMO_ICONS_DIR "/scalable/apps/vumo.svg");
    // A missing file would pass this line, as nothing is found in an empty string, but
    // rsvg-convert then fails on it below.
    EXPECT_EQ(svg.find("<image"), std::string::npos) << "vectors only, no embedded picture";
    TempDir dir;
    for (int size : {16, 64, 512}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size), rendered = dir.file(side + ".png");
        ASSERT_EQ(std::system(("rsvg-convert -w " + side + " -h " + side + " -o '" + rendered +
                               "' '" VUMO_ICONS_DIR "/scalable/apps/vumo.svg'")
                                  .c_str()),
                  0);
        const Surface fromSvg = loadRgba(rendered), fixed = loadRgba(themeIcon(size));
        ASSERT_TRUE(fromSvg && fixed);
        ASSERT_EQ(fromSvg->w, size);
        // Two renderers round an anti-aliased edge each its own way, a few pixels in a thousand.
        EXPECT_LE(pixelsApart(fromSvg.get(), fixed.get(), 16), size * size / 1000);
    }
}

TEST(DataTool, AFreshRunWritesTheSameBytes) {
    TempDir fresh;
    // The catalogues the build compiled, which the tool draws the other languages' words from.
    ASSERT_EQ(symlink((root + "/locale").c_str(), fresh.file("locale").c_str()), 0);
    const std::string tool = VUMO_MAKE_DATA,
                      fonts = std::string(" '") + VUMO_FONT_REGULAR + "' '" + VUMO_FONT_BOLD + "'";
    ASSERT_EQ(std::system(("'" + tool + "' files '" + fresh.path() + "'" + fonts).c_str()), 0);
    // Here the second argument is a file to write, while "files" and "icons" take a folder.
    ASSERT_EQ(std::system(("'" + tool + "' resources '" + fresh.file("resources.cpp") + "'" + fonts).c_str()),
              0);
    ASSERT_EQ(std::system(("'" + tool + "' icons '" + fresh.file("icons") + "'" + fonts).c_str()), 0);
    std::vector<std::string> files = {"data/sprites.tga", "data/fond.tga",         "data/mouse.tga",
                                      "data/page1.jpg",   "data/audio/willbe.ogg", "help/help.html",
                                      "url.ini"};
    for (const layout::effects::sEffect& effect : layout::effects::table) files.push_back(effect.file);
    for (const std::string& language : languageFolders())
        for (const char* name : {"data/sprites.tga", "data/fond.tga", "data/page1.jpg", "help/help.html"}) {
            const std::string file(name);
            // "data/" and "help/" are both five characters long, so cutting there turns
            // "data/fond.tga" into "data/fr/fond.tga". The English files, whose folder is empty,
            // are in the list already.
            if (!language.empty()) files.push_back(file.substr(0, 5) + language + file.substr(5));
        }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string built = readFile(root + "/" + file);
        // Two files that both failed to open would otherwise compare as equal.
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(built == fresh.read(file));
    }
    EXPECT_TRUE(readFile(root + "/generated/resources.cpp") == fresh.read("resources.cpp"));
    // The icons lie outside the data root, so they are read through themeIcon and matched with the
    // same layout under the fresh "icons" folder.
    for (int size : desktopIconSizes) {
        const std::string side = std::to_string(size);
        EXPECT_TRUE(readFile(themeIcon(size)) == fresh.read("icons/" + side + "x" + side + "/apps/vumo.png"))
            << size;
    }
    EXPECT_TRUE(readFile(VUMO_ICONS_DIR "/scalable/apps/vumo.svg") ==
                fresh.read("icons/scalable/apps/vumo.svg"));
}

} // namespace
