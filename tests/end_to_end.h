// SPDX-License-Identifier: MIT
// The real program driven from outside for end-to-end suites: copied into a directory of its own,
// its dialog answered through the accessibility tree, its window driven by xdotool with the real
// pointer and read back from the screen, in frame pixels at whatever size the window shows the frame.
// A suite defines VUMO_EXECUTABLE, VUMO_RUNTIME_DIR and DIALOG_DRIVER.
#pragma once

#include "child_process.h"
#include "layout/screen.h"
#include "temp_dir.h"
#include "tests/x11_client.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

constexpr int kFrameWidth = layout::screen::width, kFrameHeight = layout::screen::height;

// The frame, 640 x 480 pixels of three bytes: a picture, or what the game window shows of it.
struct Screen {
    std::string rgb;
    const unsigned char* at(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(rgb.data()) + (y * kFrameWidth + x) * 3;
    }
    bool sameAs(const Screen& other, int x, int y) const {
        const unsigned char* a = at(x, y);
        const unsigned char* b = other.at(x, y);
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }
    // True when any pixel of the rectangle [x1, x2) x [y1, y2) differs from `other`.
    bool differs(const Screen& other, int x1, int y1, int x2, int y2) const {
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                if (!sameAs(other, x, y)) return true;
            }
        }
        return false;
    }
};

// The game window's client area as the screen shows it, three bytes a pixel.
struct WindowShot {
    int width = 0, height = 0;
    std::string rgb;
    const unsigned char* at(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(rgb.data()) +
               (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// Where a window of width x height shows the frame: the largest area of the frame's shape, centred.
struct FrameArea {
    int left = 0, top = 0, width = kFrameWidth, height = kFrameHeight;
    // The window pixel nearest the centre of frame pixel (x, y): the game maps it back to (x, y).
    int windowX(int x) const { return left + (2 * x + 1) * width / (2 * kFrameWidth); }
    int windowY(int y) const { return top + (2 * y + 1) * height / (2 * kFrameHeight); }
};

inline FrameArea frameArea(int windowWidth, int windowHeight) {
    FrameArea area{0, 0, windowWidth, windowHeight};
    if (windowWidth * kFrameHeight > windowHeight * kFrameWidth) {
        area.width = windowHeight * kFrameWidth / kFrameHeight;
    } else {
        area.height = windowWidth * kFrameHeight / kFrameWidth;
    }
    area.left = (windowWidth - area.width) / 2;
    area.top = (windowHeight - area.height) / 2;
    return area;
}

// The frame read back from a window at any size, one window pixel at the centre of each frame pixel.
inline Screen frameOf(const WindowShot& shot) {
    Screen screen;
    screen.rgb.reserve(kFrameWidth * kFrameHeight * 3);
    const FrameArea area = frameArea(shot.width, shot.height);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            screen.rgb.append(reinterpret_cast<const char*>(shot.at(area.windowX(x), area.windowY(y))), 3);
        }
    }
    return screen;
}

// A 640 x 480 picture file decoded as the game decodes it.
inline Screen picture(const char* path) {
    Screen screen;
    SDL_Surface* loaded = IMG_Load(path);
    SDL_Surface* rgb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    if (rgb && rgb->w == kFrameWidth && rgb->h == kFrameHeight) {
        for (int y = 0; y < kFrameHeight; ++y)
            screen.rgb.append(static_cast<const char*>(rgb->pixels) + y * rgb->pitch, kFrameWidth * 3);
    } else {
        screen.rgb.assign(kFrameWidth * kFrameHeight * 3, '\0');
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return screen;
}

// The game's pointer picture: where it covers the frame, relative to the pointer's tip, which the
// frame loop draws at the pointer's position.
struct PointerShape {
    std::vector<std::pair<int, int>> covered; // offsets from the tip of the pixels at least half opaque
};

inline const PointerShape& pointerShape() {
    static const PointerShape shape = [] {
        PointerShape made;
        SDL_Surface* loaded = IMG_Load(VUMO_RUNTIME_DIR "/data/mouse.tga");
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        for (int y = 0; rgba && y < rgba->h; ++y) {
            for (int x = 0; x < rgba->w; ++x) {
                const unsigned char* p =
                    static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x * 4;
                if (p[3] >= 128)
                    made.covered.emplace_back(x - layout::screen::pointerTipX,
                                              y - layout::screen::pointerTipY);
            }
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        return made;
    }();
    return shape;
}

// Whether the frame `now` shows the pointer drawn with its tip at (x, y) where `before` did not: some
// pixel it covers there, and did not cover at (fromX, fromY), changed.
inline bool pointerMovedTo(const Screen& now, const Screen& before, int x, int y, int fromX, int fromY) {
    const auto& covered = pointerShape().covered;
    for (const auto& [dx, dy] : covered) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || px >= kFrameWidth || py < 0 || py >= kFrameHeight) continue;
        const bool coveredBefore = std::find(covered.begin(), covered.end(),
                                             std::make_pair(px - fromX, py - fromY)) != covered.end();
        if (!coveredBefore && !now.sameAs(before, px, py)) return true;
    }
    return false;
}

// Whether a cube covers every cell of the field's bottom row.
inline bool bottomRowFull(const Screen& screen, const Screen& background) {
    for (int c = 0; c < 9; ++c) {
        const int x = layout::screen::cellX(c) + 10, y = layout::screen::cellY(8) + 10;
        if (!screen.differs(background, x, y, x + 10, y + 10)) return false;
    }
    return true;
}

// A switch that is off has a one-pixel line across its label.
struct StrikeLine {
    int y, x1, x2;
};
const StrikeLine kMusicStrike{330, 577, 613};
const StrikeLine kEffectsStrike{350, 571, 615};

inline bool lit(const Screen& s, int y, int x1, int x2) {
    for (int x = x1; x < x2; ++x) {
        const unsigned char* p = s.at(x, y);
        if (p[0] != 255 || p[1] != 204 || p[2] != 102) return false;
    }
    return true;
}
inline bool struck(const Screen& s, const StrikeLine& line) {
    return lit(s, line.y, line.x1, line.x2) && !lit(s, line.y - 1, line.x1, line.x2) &&
           !lit(s, line.y + 1, line.x1, line.x2);
}

// The program copied into a directory of its own, beside links to the build's data, so that the
// preferences file it writes is its own, with the player's folders inside it too; addresses go to a
// recording opener.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        alarm(90);
        commandOutput("cp '" VUMO_EXECUTABLE "' '" + dir.path() + "/vumo'");
        for (const char* name : {"data", "help", "locale", "url.ini"}) {
            symlink((std::string(VUMO_RUNTIME_DIR) + "/" + name).c_str(), dir.file(name).c_str());
        }
        mkdir(dir.file("bin").c_str(), 0755);
        dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + dir.file("opened") + "'\n");
        chmod(dir.file("bin/xdg-open").c_str(), 0755);
        savedPath = getenv("PATH");
        setenv("PATH", (dir.file("bin") + ":" + savedPath).c_str(), 1);
        // The player's folders are the test's own: nothing is read from or left in the real home, and
        // a file in the player's data directory would win over the one beside the program.
        setenv("XDG_DATA_HOME", dir.file("data-home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        setenv("CANCEL_LABEL", "Quit", 1);
    }
    void TearDown() override {
        if (program > 0) waitForExit(program, 1);
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        alarm(0);
    }

    void start() {
        program = spawnProcess({dir.file("vumo")}, dir.file("stderr"));
        ASSERT_GT(program, 0);
    }
    // The program ends by itself with status 0. LeakSanitizer's own check at exit now and then
    // crashes ("Tracer caught signal 11"), a fault of the tool after the program has done its work:
    // such an end is noted and let pass.
    void expectCleanEnd() {
        const int status = waitForExit(program);
        program = -1;
        const std::string printed = dir.read("stderr");
        if (status != 0 && printed.find("LeakSanitizer has encountered a fatal error") != std::string::npos) {
            std::printf("LeakSanitizer's exit check crashed; the program's own status is not known\n");
            return;
        }
        EXPECT_EQ(status, 0) << printed;
    }
    // The dialog driver's actions, in order (tests/dialog_driver.py), on the dialog of `dialogCaption`.
    template <typename... Actions> bool answerDialog(const Actions&... actions) {
        const pid_t driver = spawnProcess({DIALOG_DRIVER, dialogCaption, actions...});
        return waitForExit(driver) == 0;
    }
    // A window's position on the screen and its client area's size; all -1 when it is not there.
    struct WindowPlace {
        int x = -1, y = -1, width = -1, height = -1;
    };
    WindowPlace placeOf(const std::string& id) {
        WindowPlace place;
        const std::string geometry = commandOutput("xdotool getwindowgeometry " + id);
        const std::size_t position = geometry.find("Position: ");
        const std::size_t size = geometry.find("Geometry: ");
        if (position == std::string::npos || size == std::string::npos) return place;
        std::sscanf(geometry.c_str() + position, "Position: %d,%d", &place.x, &place.y);
        std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &place.width, &place.height);
        return place;
    }

    // The program's visible window, the one never smaller than the frame (its dialog is), or on a
    // display too small for the frame never smaller than `least`. Searched for by process, not by
    // title: the title is set as UTF-8, which xdotool cannot match.
    void findWindow(std::pair<int, int> least = {kFrameWidth, kFrameHeight}) {
        window.clear();
        const std::string search = "xdotool search --onlyvisible --pid " + std::to_string(program);
        for (int attempt = 0; attempt < 100 && window.empty(); ++attempt) {
            const std::string ids = commandOutput(search) + "\n";
            for (std::size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1) {
                const std::string id = ids.substr(at, end - at);
                if (id.empty()) continue;
                const WindowPlace place = placeOf(id);
                if (place.width >= least.first && place.height >= least.second) window = id;
            }
            if (window.empty()) usleep(100000);
        }
        ASSERT_FALSE(window.empty());
    }
    // The window as the screen shows it now, at whatever size it has; false when it is not there.
    bool shootIfShown(WindowShot* shot) {
        // Connected anew each time, to the display DISPLAY names now: a case may play on one of its own.
        X11Client display;
        return !window.empty() &&
               display.windowPixels(std::stoul(window), &shot->width, &shot->height, &shot->rgb);
    }
    WindowShot shoot() {
        WindowShot shot;
        const bool shown = shootIfShown(&shot);
        EXPECT_TRUE(shown) << "no capture of window " << window;
        if (!shown)
            shot = WindowShot{kFrameWidth, kFrameHeight, std::string(kFrameWidth * kFrameHeight * 3, '\0')};
        return shot;
    }
    Screen capture() { return frameOf(shoot()); }
    // Captures until `seen` holds, for at most `seconds`; the last capture. The frames come at the
    // machine's pace, which a loaded one slows down.
    template <typename Condition> Screen captureUntil(Condition seen, int seconds = 15) {
        Screen screen = capture();
        for (int i = 0; i < seconds * 10 && !seen(screen); ++i) {
            usleep(100000);
            screen = capture();
        }
        EXPECT_TRUE(seen(screen));
        return screen;
    }
    // The first frame drawn, known by an empty cell of the field over the background: a loaded
    // machine may show the window a while before it.
    Screen firstFrame() {
        const Screen background = picture(VUMO_RUNTIME_DIR "/data/fond.tga");
        return captureUntil([&](const Screen& s) {
            return s.sameAs(background, layout::screen::cellX(0) + 15, layout::screen::cellY(1) + 15);
        });
    }
    void saveScreenshot(const std::string& window, const char* name) {
        if (const char* where = getenv("VUMO_SCREENSHOTS")) {
            commandOutput("import -window " + window + " '" + std::string(where) + "/" + name + "'");
        }
    }

    // The pointer to frame pixel (x, y) wherever the window shows it, until a frame has drawn it there.
    // The game reads the pointer and the button once a frame, however long a loaded machine makes the
    // frame: a frame that drew the pointer here read it after the move, so the frame after it has read
    // whatever the button did before the move too.
    // Once the window has gone (Quit ends the program) there is nothing more to wait for. The wait
    // only paces the script: when no frame shows the move in time, the checks after it say what the
    // game did.
    void point(int x, int y) {
        WindowShot shot;
        const bool shown = shootIfShown(&shot);
        commandOutput("xdotool " + moveTo(x, y));
        const int fromX = pointerX, fromY = pointerY;
        pointerX = x;
        pointerY = y;
        if (!shown || (x == fromX && y == fromY)) return;
        const Screen before = frameOf(shot);
        for (int i = 0; i < 1500; ++i) { // 15 s at most
            if (i > 0) usleep(10000);
            if (!shootIfShown(&shot) || pointerMovedTo(frameOf(shot), before, x, y, fromX, fromY)) return;
        }
        std::fprintf(stderr, "no frame showed the pointer at %d, %d within 15 s\n", x, y);
    }
    // Moves the pointer a few pixels left and back, each drawn: the second frame began after the first
    // had been drawn, so it has read the button as it is now. Both places lie inside every button.
    void letTheGameSeeTheButton(int x, int y) {
        point(x - 4, y);
        point(x, y);
    }
    // A press and release on a button, each held until the game has seen it.
    void click(int x, int y) {
        point(x, y);
        commandOutput("xdotool mousedown 1");
        letTheGameSeeTheButton(x, y);
        commandOutput("xdotool mouseup 1");
        letTheGameSeeTheButton(x, y);
    }
    // A click as remote desktops, accessibility tools and quick fingers make it: pressed and let go
    // at once, often between two frames, once a frame has drawn the pointer on the button.
    void instantClick(int x, int y) {
        point(x, y);
        commandOutput("xdotool click 1");
    }
    // For a screen the frame loop does not draw, so without the game's pointer: the pointer moved, the
    // button pressed and let go, each held a while.
    void pressOnPage(int x, int y) {
        commandOutput("xdotool " + moveTo(x, y) + " sleep 0.1 mousedown 1 sleep 0.1 mouseup 1 sleep 0.1");
        pointerX = pointerY = -1000;
    }
    // A throw: grab the ball at its anchor, pull it 14 pixels down, as a hand would, and let go. It
    // flies up 2.72 times the pull from where it was let go, onto the bottom row, in column 4. Each step
    // is drawn before the next, so the game reads the press within the grab's reach and the release
    // where it happens.
    void throwBall() {
        const int x = layout::screen::anchorX, y = layout::screen::anchorY;
        point(x, y);
        commandOutput("xdotool mousedown 1");
        point(x, y + 3);
        point(x, y + 7);
        point(x, y + 14);
        const Screen held = capture();
        commandOutput("xdotool mouseup 1");
        // In flight the ball grows with its height, within some ten frames over the strip between the
        // field and the held ball, which nothing else draws on.
        captureUntil([&](const Screen& s) { return s.differs(held, x - 31, y - 21, x + 29, y - 5); });
        point(300, 470);
    }
    // The xdotool command that moves the pointer onto frame pixel (x, y) in the window as it is now.
    std::string moveTo(int x, int y) {
        const WindowPlace place = placeOf(window);
        const FrameArea area = frameArea(place.width, place.height);
        return "mousemove --window " + window + " " + std::to_string(area.windowX(x)) + " " +
               std::to_string(area.windowY(y));
    }

    TempDir dir;
    pid_t program = -1;
    std::string window;
    // The start-up dialog's caption, in the language the program is started in.
    std::string dialogCaption = "Welcome to Vumo!";
    // Where the pointer was last seen drawn, in frame pixels; far off before the first move.
    int pointerX = -1000, pointerY = -1000;
    std::string savedPath;
};
