// SPDX-License-Identifier: MIT
// A test program's game window, made once before its first test, and the screen read back from it.
// Message boxes are collected instead of shown.
#pragma once

#include "platform/system.h"
#include "srcs/KGraphic.h"
#include "srcs/KWindow.h"

#include "tests/frame_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<std::string>& messageBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

inline void collectMessageBox(const char* title, const char* text) {
    messageBoxes().push_back(std::string(title) + " / " + text);
}

class GameWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        platform::setMessageBoxHandler(collectMessageBox);
        window = new KWindow;
        ASSERT_TRUE(window->createGameWindow(640, 480, 16, true, "Vumo test"));
    }
    void TearDown() override {
        delete window;
        platform::setMessageBoxHandler(nullptr);
    }
    KWindow* window = nullptr;
};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The frame as drawn so far, in screen coordinates (origin top-left, y down).
class Screen {
public:
    Screen() : _pixels(640 * 480 * 3) { readFrame(0, 0, 640, 480, _pixels.data()); }
    Rgb at(int x, int y) const {
        const unsigned char* p = &_pixels[((479 - y) * 640 + x) * 3];
        return {p[0], p[1], p[2]};
    }
    bool lit(int x, int y) const {
        const Rgb c = at(x, y);
        return c.r || c.g || c.b;
    }
    // The smallest rectangle holding every pixel that is not black: left, top, right, bottom
    // (inclusive); all -1 when the screen is black.
    std::vector<int> litBox() const {
        std::vector<int> box{-1, -1, -1, -1};
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (!lit(x, y)) continue;
                if (box[0] < 0 || x < box[0]) box[0] = x;
                if (box[1] < 0) box[1] = y;
                if (x > box[2]) box[2] = x;
                box[3] = y;
            }
        }
        return box;
    }
    bool operator==(const Screen& o) const { return _pixels == o._pixels; }

private:
    std::vector<uint8_t> _pixels;
};

inline void clearScreen() {
    KGraphic::setWorldView(0, 0, 0, 1, true);
}
