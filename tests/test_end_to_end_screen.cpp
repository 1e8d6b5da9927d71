// SPDX-License-Identifier: MIT
// The real program's screen as the display allows it: full screen chosen in the dialog, the window at
// its starting size and sized from outside, each compared with the frame point by point and played at
// the frame's scaled places; and the page for a display whose visuals are all without acceleration
// (the system's GL library replaced by tests/slow_visuals_gl.cpp, which reports every visual as slow).
#include "end_to_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Size {
    int width = 0, height = 0;
};

Size displaySize() {
    Size size;
    std::sscanf(commandOutput("xdotool getdisplaygeometry").c_str(), "%d %d", &size.width, &size.height);
    return size;
}

// The value of `key` in the build's url.ini, up to its line end.
std::string urlIniValue(const std::string& key) {
    std::ifstream file(VUMO_RUNTIME_DIR "/url.ini", std::ios::binary);
    const std::string ini{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 2;
    return ini.substr(start, ini.find_first_of("\r\n", start) - start);
}

bool within(const unsigned char* a, const unsigned char* b, int levels) {
    return std::abs(a[0] - b[0]) <= levels && std::abs(a[1] - b[1]) <= levels &&
           std::abs(a[2] - b[2]) <= levels;
}

std::string rgbText(const unsigned char* p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

// Whether frame pixel (x, y) and its eight neighbours are all one colour.
bool uniformAround(const Screen& frame, int x, int y) {
    if (x == 0 || y == 0 || x == 639 || y == 479) return false;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (!within(frame.at(x + dx, y + dy), frame.at(x, y), 0)) return false;
        }
    }
    return true;
}

// How a window's shot shows the frame, compared point by point. Around the frame's area the bars are
// black. At a whole multiple every window pixel of a frame pixel's block is that frame pixel. Between
// two multiples from twice the frame up, every window pixel shows within two levels the frame enlarged
// to the next whole multiple and sampled linearly there, so that a frame pixel's edges are smoothed
// into its neighbours' over a window pixel at most (enlarged less and stretched, they spread further).
// Below twice the frame, where a frame pixel is less than two window pixels wide, and wherever the
// frame is `smoothed` (scaled linearly, its edges spread over a whole frame pixel), the window pixel at
// a frame pixel's centre shows its colour within two levels where its neighbours share its colour.
struct Showing {
    int litBarPixels = 0, compared = 0, wrong = 0;
    std::string firstWrong;

    // Right, and enough of the frame compared for that to say something.
    bool right() const { return litBarPixels == 0 && wrong == 0 && compared > 640 * 480 / 10; }
};

std::ostream& operator<<(std::ostream& out, const Showing& showing) {
    return out << showing.litBarPixels << " bar pixels lit, " << showing.wrong << " of " << showing.compared
               << " pixels compared shown wrong; the first: " << showing.firstWrong;
}

// One axis of the frame enlarged by `factor` and sampled linearly at the centres of `shown` window
// pixels: for each, the two frame pixels sampled and the second's weight.
struct EnlargedSamples {
    std::vector<int> first, second;
    std::vector<double> weight;

    EnlargedSamples(int frameSize, int factor, int shown) {
        const int enlarged = frameSize * factor;
        for (int i = 0; i < shown; ++i) {
            const double at = (i + 0.5) * enlarged / shown - 0.5;
            const int below = static_cast<int>(std::floor(at));
            first.push_back(std::clamp(below, 0, enlarged - 1) / factor);
            second.push_back(std::clamp(below + 1, 0, enlarged - 1) / factor);
            weight.push_back(at - below);
        }
    }
};

void compareWithEnlarged(const WindowShot& shot, const Screen& frame, const FrameArea& area,
                         Showing* result) {
    const int factor = area.width / 640 + 1;
    const EnlargedSamples columns(640, factor, area.width), rows(480, factor, area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const auto mixed = [&](int row, int c) {
                return frame.at(columns.first[x], row)[c] * (1 - columns.weight[x]) +
                       frame.at(columns.second[x], row)[c] * columns.weight[x];
            };
            unsigned char expected[3];
            for (int c = 0; c < 3; ++c) {
                expected[c] =
                    static_cast<unsigned char>(std::lround(mixed(rows.first[y], c) * (1 - rows.weight[y]) +
                                                           mixed(rows.second[y], c) * rows.weight[y]));
            }
            ++result->compared;
            const unsigned char* shown = shot.at(area.left + x, area.top + y);
            if (!within(shown, expected, 2) && result->wrong++ == 0) {
                result->firstWrong = "window pixel " + std::to_string(area.left + x) + ", " +
                                     std::to_string(area.top + y) + " " + rgbText(expected) + " shown as " +
                                     rgbText(shown);
            }
        }
    }
}

Showing showing(const WindowShot& shot, const Screen& frame, bool smoothed = false) {
    Showing result;
    const FrameArea area = frameArea(shot.width, shot.height);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const bool inArea =
                area.left <= x && x < area.left + area.width && area.top <= y && y < area.top + area.height;
            const unsigned char* p = shot.at(x, y);
            if (!inArea && (p[0] | p[1] | p[2]) != 0) ++result.litBarPixels;
        }
    }
    const int scale = area.width / 640;
    const bool wholeMultiple = area.width == 640 * scale && area.height == 480 * scale;
    if (!wholeMultiple && !smoothed && scale >= 2) {
        compareWithEnlarged(shot, frame, area, &result);
        return result;
    }
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool edgesSpread = smoothed || (area.width < 2 * 640 && !wholeMultiple);
            if (edgesSpread && !uniformAround(frame, x, y)) continue;
            ++result.compared;
            const unsigned char* expected = frame.at(x, y);
            const unsigned char* shown = nullptr;
            if (wholeMultiple) {
                for (int i = 0; i < scale * scale && !shown; ++i) {
                    const unsigned char* p =
                        shot.at(area.left + x * scale + i % scale, area.top + y * scale + i / scale);
                    if (!within(p, expected, 0)) shown = p;
                }
            } else {
                const unsigned char* p = shot.at(area.windowX(x), area.windowY(y));
                if (!within(p, expected, 2)) shown = p;
            }
            if (shown && result.wrong++ == 0) {
                result.firstWrong = std::to_string(x) + ", " + std::to_string(y) + " " + rgbText(expected) +
                                    " shown as " + rgbText(shown);
            }
        }
    }
    return result;
}

class Screens : public EndToEnd {
protected:
    bool answerDialogWith(const std::string& first, const std::string& second) {
        const pid_t driver = spawnProcess({DIALOG_DRIVER, "Welcome to Vumo!", first, second});
        return waitForExit(driver) == 0;
    }
    // Whether the window asks the desktop for no decorations (the Motif hints' third field).
    bool borderless() {
        const std::string hints = commandOutput("xprop -id " + window + " _MOTIF_WM_HINTS");
        unsigned flags = 0, functions = 0, decorations = 1;
        const std::size_t at = hints.find("= ");
        return at != std::string::npos &&
               std::sscanf(hints.c_str() + at, "= %x, %x, %x", &flags, &functions, &decorations) == 3 &&
               (flags & 2) != 0 && decorations == 0;
    }
    // The opener's recorded addresses, once it has had a moment: it runs on its own.
    std::string opened() {
        for (int i = 0; i < 50 && access(dir.file("opened").c_str(), F_OK) != 0; ++i) usleep(100000);
        return dir.read("opened");
    }

    // The window moved and sized from outside, as a desktop would, once the server has done it.
    void placeWindow(int x, int y, int width, int height) {
        commandOutput("xdotool windowmove " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                      " windowsize " + window + " " + std::to_string(width) + " " + std::to_string(height));
        WindowPlace place = placeOf(window);
        for (int i = 0; i < 50 && (place.width != width || place.height != height); ++i) {
            usleep(100000);
            place = placeOf(window);
        }
        EXPECT_EQ(place.width, width);
        EXPECT_EQ(place.height, height);
    }
    // The window once it has not changed for half a second: the game has shown its frame at the
    // window's size, however late a loaded machine lets it.
    WindowShot stillShot() {
        WindowShot shot = shoot();
        int stillFor = 0;
        for (int i = 0; i < 100 && stillFor < 5; ++i) {
            usleep(100000);
            WindowShot next = shoot();
            stillFor = next.rgb == shot.rgb ? stillFor + 1 : 0;
            shot = std::move(next);
        }
        EXPECT_EQ(stillFor, 5) << "the window kept changing";
        return shot;
    }
    // The window shows `frame` at its size within ten seconds: the game shows it again once it has
    // seen the window's new size, at the machine's pace.
    void expectShownSoon(const Screen& frame, bool smoothed = false) {
        WindowShot shot = shoot();
        Showing shown = showing(shot, frame, smoothed);
        for (int i = 0; i < 100 && !shown.right(); ++i) {
            usleep(100000);
            shot = shoot();
            shown = showing(shot, frame, smoothed);
        }
        EXPECT_TRUE(shown.right()) << "in a window of " << shot.width << " x " << shot.height << ": "
                                   << shown;
    }
    // The frame a window shows at a whole multiple of it, once it is still, with every frame pixel
    // shown as a block of its colour.
    Screen stillFrameAtWholeMultiple() {
        const WindowShot shot = stillShot();
        const Screen frame = frameOf(shot);
        const Showing shown = showing(shot, frame);
        EXPECT_TRUE(shown.right()) << "in a window of " << shot.width << " x " << shot.height << ": "
                                   << shown;
        return frame;
    }
    // Play starts a game; a throw lands and scores; Quit ends the program, which saves its preferences:
    // every press at its place in the frame as the window shows it.
    void playThrowAndQuit() {
        const Screen idle = capture();
        click(420, 440);
        point(300, 470);
        captureUntil([&](const Screen& s) { return bottomRowFull(s, background); });
        usleep(300000); // the ball comes back once the field has settled
        const Screen settled = capture();
        EXPECT_FALSE(settled.differs(idle, 384, 321, 440, 343)); // the score still reads 0
        throwBall();
        captureUntil([&](const Screen& s) { return s.differs(settled, 384, 321, 440, 343); });
        click(580, 440); // Quit
        expectCleanEnd();
        struct stat prefs {};
        ASSERT_EQ(stat(dir.file("prefs.raw").c_str(), &prefs), 0);
        EXPECT_EQ(prefs.st_size, 16);
    }

    // Where the window starts on a display of that size: at the largest whole multiple of the frame
    // that leaves 64 pixels for a title bar, or where not even the frame does, at the largest area of
    // its shape that does.
    static Size startingWindow(const Size& display) {
        if (640 > display.width || 480 + 64 > display.height) {
            const FrameArea fitted = frameArea(display.width, display.height - 64);
            return {fitted.width, fitted.height};
        }
        int scale = 1;
        while (640 * (scale + 1) <= display.width && 480 * (scale + 1) + 64 <= display.height) ++scale;
        return {640 * scale, 480 * scale};
    }
    // The program's window, as large as it starts at least.
    void findStartingWindow(const Size& display) {
        const Size start = startingWindow(display);
        findWindow({std::min(start.width, 640), std::min(start.height, 480)});
    }

    const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
};

// Run on three displays: one whose only mode is the game's 640 x 480, where full screen is that mode;
// and the usual 1024 x 768 and a 1920 x 1080 without it, where the window covers the desktop at its
// own resolution and the frame fills the largest 4:3 area in its middle (1024 x 768 at 1.6 times;
// 1440 x 1080 at 2.25 times, between black bars of 240 pixels).
TEST_F(Screens, FullScreenFromTheDialogCoversTheScreenAndPlays) {
    const Size display = displaySize();
    // The first screen of a window first, from a program of its own that leaves no preferences, at the
    // frame's own size: the window starts smaller where the display leaves no room for a title bar.
    start();
    ASSERT_TRUE(answerDialog("press:Ok"));
    findStartingWindow(display);
    placeWindow(0, 0, 640, 480);
    firstFrame();
    point(300, 470);
    const Screen windowed = stillFrameAtWholeMultiple();
    click(580, 440); // Quit
    expectCleanEnd();
    unlink(dir.file("prefs.raw").c_str());

    start();
    ASSERT_TRUE(answerDialogWith("press:Play Full Screen", "press:Ok"));
    findWindow();
    const WindowPlace place = placeOf(window);
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, 0);
    EXPECT_EQ(place.width, display.width);
    EXPECT_EQ(place.height, display.height);
    if (display.width != 640 || display.height != 480) {
        EXPECT_TRUE(borderless());
    }
    firstFrame();
    point(300, 470);
    expectShownSoon(windowed);

    playThrowAndQuit();
    const Size after = displaySize();
    EXPECT_EQ(after.width, display.width);
    EXPECT_EQ(after.height, display.height);
}

// Run on the usual 1024 x 768 display, where the window starts at the frame's size, on a
// 1920 x 1080 one, where it starts at twice the frame (1280 x 960: three times would leave no room for
// a title bar), and on a 512 x 384 one, too small for the frame, where it starts at the largest area
// of the frame's shape that leaves that room (426 x 319), every button on screen. Sized from outside,
// to the frame's own size, between two multiples and back (on the small display: to two sizes below
// the frame's and back), it shows the same frame each time: with the pointer off the window, nothing
// but the new size makes it show the frame again.
TEST_F(Screens, TheWindowStartsAtTheLargestWholeMultipleAndFollowsItsSize) {
    const Size display = displaySize();
    const Size expected = startingWindow(display);
    const bool holdsTheFrame = expected.width >= 640;

    start();
    ASSERT_TRUE(answerDialog("press:Ok"));
    findStartingWindow(display);
    const WindowPlace place = placeOf(window);
    EXPECT_EQ(place.width, expected.width);
    EXPECT_EQ(place.height, expected.height);
    EXPECT_EQ(place.x, (display.width - place.width) / 2);
    EXPECT_EQ(place.y, (display.height - place.height) / 2);
    firstFrame();
    // The display's last pixel, which none of the window's places below covers.
    commandOutput("xdotool mousemove " + std::to_string(display.width - 1) + " " +
                  std::to_string(display.height - 1));
    const Screen first = stillFrameAtWholeMultiple();

    // 933 x 700 of frame between bars of 33 and 34 pixels: 1.46 times; 400 x 300 below the frame.
    const Size sizes[] = {{640, 480}, {1000, 700}, {400, 300}, {480, 300}};
    for (const Size& size : sizes) {
        // Sizes from the frame's up where the display holds the frame, smaller ones where it does not.
        if ((size.width < 640) == holdsTheFrame) continue;
        placeWindow(0, 0, size.width, size.height);
        expectShownSoon(first);
    }
    placeWindow(place.x, place.y, place.width, place.height);
    expectShownSoon(first);

    playThrowAndQuit();
}

// Run on a 4500 x 3400 display (elsewhere skipped), where the window starts at six times the frame.
// Sized to 4490 x 3368 it shows the frame 7.02 times, which would take an enlarged image of eight
// times, 5120 x 3840, past the 16 M pixels the composer allows that image: the frame is scaled
// linearly instead, never left black. Sized again to 1.46 times, it is shown sharp once more.
TEST_F(Screens, PastTheEnlargedImagesLimitTheFrameIsScaledLinearly) {
    const Size display = displaySize();
    if (display.width < 4490 || display.height < 3368) GTEST_SKIP() << "needs a display of 4490 x 3368";
    start();
    ASSERT_TRUE(answerDialog("press:Ok"));
    findWindow();
    firstFrame();
    commandOutput("xdotool mousemove " + std::to_string(display.width - 1) + " " +
                  std::to_string(display.height - 1));
    const Screen first = stillFrameAtWholeMultiple();

    placeWindow(0, 0, 4490, 3368);
    expectShownSoon(first, true);
    placeWindow(0, 0, 1000, 700);
    expectShownSoon(first);
    click(580, 440); // Quit
    expectCleanEnd();
}

struct PagePress {
    const char* name;
    int x, y;
    bool fetchesDriver;
};

void PrintTo(const PagePress& press, std::ostream* out) {
    *out << press.name;
}

class NoAccelerationPage : public Screens, public ::testing::WithParamInterface<PagePress> {
protected:
    void SetUp() override {
        Screens::SetUp();
        setenv("SDL_OPENGL_LIBRARY", SLOW_VISUALS_GL, 1);
    }
    void TearDown() override {
        unsetenv("SDL_OPENGL_LIBRARY");
        Screens::TearDown();
    }
};

TEST_P(NoAccelerationPage, ThePressFetchesADriverOrContinuesToTheGame) {
    const PagePress& press = GetParam();
    start();
    ASSERT_TRUE(answerDialog("press:Ok"));
    findWindow();
    commandOutput("xdotool " + moveTo(10, 10)); // away from both buttons while the page comes up
    const Screen page = picture(VUMO_RUNTIME_DIR "/data/page1.jpg");
    captureUntil([&](const Screen& s) { return !s.differs(page, 0, 0, 640, 480); });

    pressOnPage(press.x, press.y);
    if (press.fetchesDriver) {
        expectCleanEnd();
        EXPECT_EQ(opened(), urlIniValue("urldriver") + "\n");
        // The game never ran: it saves its preferences when it ends.
        EXPECT_NE(access(dir.file("prefs.raw").c_str(), F_OK), 0);
        return;
    }
    point(300, 470);
    firstFrame();
    click(580, 440); // Quit
    expectCleanEnd();
    EXPECT_NE(access(dir.file("opened").c_str(), F_OK), 0);
    EXPECT_EQ(access(dir.file("prefs.raw").c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, NoAccelerationPage,
                         ::testing::Values(PagePress{"driver_button", 570, 420, true},
                                           PagePress{"continue_button", 400, 420, false},
                                           PagePress{"outside_both_buttons", 100, 100, false}),
                         [](const ::testing::TestParamInfo<PagePress>& info) { return info.param.name; });

} // namespace
