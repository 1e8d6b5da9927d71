// SPDX-License-Identifier: MIT
// A real game window on its own Xvfb, with a sprite sheet in which every pixel names its own sheet
// coordinates: reading a screen pixel back tells which sheet pixel was drawn there, if any.
#pragma once

#include "game/game.h"
#include "layout/screen.h"
#include "layout/sheet.h"
#include "srcs/KGraphic.h"
#include "srcs/KWindow.h"

#include "frame_read.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// What a screen pixel shows: a texel of the sheet, or something else (the cleared screen, a line).
struct ScreenPixel {
    uint8_t r, g, b;
    bool fromSheet() const { return (b & 0x80) != 0; }
    int sheetX() const { return r + ((b >> 4) & 7) * 256; }
    int sheetY() const { return g + (b & 15) * 256; }
};

class PlayScreen : public ::testing::Test {
public:
    static const int kSheetSize = layout::sheet::size;

    static void SetUpTestSuite() {
        sheetDir = new TempDir;
        writeSheet(sheetDir->file("sheet.tga"));
        fenetre = new KWindow;
        ASSERT_TRUE(fenetre->createGameWindow(layout::screen::width, layout::screen::height, 32, true,
                                              "Vumo! screen test"));
        surf_sprites = new KGraphic;
        ASSERT_TRUE(surf_sprites->loadPicture(sheetDir->file("sheet.tga").c_str(), true, true));
    }
    static void TearDownTestSuite() {
        delete surf_sprites;
        surf_sprites = nullptr;
        delete fenetre;
        fenetre = nullptr;
        delete sheetDir;
        sheetDir = nullptr;
    }

    void SetUp() override { clearScreen(); }

    static void clearScreen() { KGraphic::setWorldView(0, 0, 0, 1, true); }

    // The frame's pixel at screen (x, y), y down, once everything drawn so far has landed.
    static ScreenPixel pixel(int x, int y) {
        uint8_t rgb[3] = {};
        readFrame(x, layout::screen::height - 1 - y, 1, 1, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    // True when screen (x, y) shows sheet pixel (sx, sy).
    static bool shows(int x, int y, int sx, int sy) {
        const ScreenPixel p = pixel(x, y);
        return p.fromSheet() && p.sheetX() == sx && p.sheetY() == sy;
    }

    // True when nothing of the sheet was drawn in the rectangle [x1, x2) x [y1, y2).
    static bool untouched(int x1, int y1, int x2, int y2) {
        const int w = x2 - x1, h = y2 - y1;
        std::string rgb(static_cast<std::size_t>(w * h * 3), '\0');
        readFrame(x1, layout::screen::height - y2, w, h, reinterpret_cast<uint8_t*>(&rgb[0]));
        for (std::size_t i = 2; i < rgb.size(); i += 3) {
            if (static_cast<uint8_t>(rgb[i]) & 0x80) return false;
        }
        return true;
    }

private:
    static void writeSheet(const std::string& path) {
        std::string tga(18, '\0');
        tga[2] = 2; // uncompressed true colour
        tga[12] = static_cast<char>(kSheetSize & 255);
        tga[13] = static_cast<char>(kSheetSize >> 8);
        tga[14] = static_cast<char>(kSheetSize & 255);
        tga[15] = static_cast<char>(kSheetSize >> 8);
        tga[16] = 32;
        tga[17] = 0x28; // eight alpha bits, first row at the top
        tga.reserve(18 + kSheetSize * kSheetSize * 4);
        for (int y = 0; y < kSheetSize; ++y) {
            for (int x = 0; x < kSheetSize; ++x) {
                const uint8_t b = static_cast<uint8_t>(0x80 | (x >> 8) << 4 | (y >> 8));
                tga += static_cast<char>(b); // Targa stores blue, green, red, alpha
                tga += static_cast<char>(y & 255);
                tga += static_cast<char>(x & 255);
                tga += static_cast<char>(255);
            }
        }
        sheetDir->write(path.substr(path.rfind('/') + 1), tga);
    }

    static TempDir* sheetDir;
};

inline TempDir* PlayScreen::sheetDir = nullptr;
