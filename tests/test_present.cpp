// SPDX-License-Identifier: MIT
// Each renderer's present into a real window on its own Xvfb: a frame of noise, where any sampling
// mistake shows, presented whole and then with one rectangle changed at window sizes of 1 x, whole
// multiples and between them, and what the screen shows of the window held to the frame scaled as it
// should be: exact at whole multiples, within two levels of the frame enlarged to the next multiple up
// and smoothed down between them, black around. A renderer that presents only what changed (the
// software one; OpenGL where the driver lets it) must show the changed rectangle and keep the rest,
// even where the frame changed without being said to.
#include "tests/x11_client.h"

#include "platform/video.h"
#include "srcs/KBlendFactors.h"
#include "srcs/KGLRenderer.h"
#include "srcs/KSoftwareRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kWidth = 640, kHeight = 480;

// Rows top first, three bytes a pixel.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// A draw of a picture of the frame's size over the whole frame, replacing what was there.
sDrawRecord wholeFrameBlit(uint32_t picture) {
    sDrawRecord draw{};
    draw.kind = EDrawKind::quad;
    draw.target = kPictureRectangle;
    draw.texture = picture;
    std::fill(draw.colour, draw.colour + 4, 1.0f);
    const float x[4] = {0, 0, kWidth, kWidth}, y[4] = {kHeight, 0, 0, kHeight};
    const float u[4] = {0, 0, kWidth, kWidth}, v[4] = {0, kHeight, kHeight, 0};
    for (int i = 0; i < 4; ++i) {
        draw.x[i] = x[i];
        draw.y[i] = y[i];
        draw.u[i] = u[i];
        draw.v[i] = v[i];
    }
    return draw;
}

sDrawRecord plainQuad(float left, float bottom, float right, float top, float r, float g, float b) {
    sDrawRecord draw{};
    draw.kind = EDrawKind::quad;
    draw.colour[0] = r;
    draw.colour[1] = g;
    draw.colour[2] = b;
    draw.colour[3] = 1;
    const float x[4] = {left, left, right, right}, y[4] = {top, bottom, bottom, top};
    for (int i = 0; i < 4; ++i) {
        draw.x[i] = x[i];
        draw.y[i] = y[i];
    }
    return draw;
}

// What the window should show of the frame at its size.
Image expectedWindow(const Image& frame, int width, int height) {
    Image shown{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3, 0)};
    int areaWidth = width, areaHeight = height;
    if (width * kHeight > height * kWidth) {
        areaWidth = height * kWidth / kHeight;
    } else {
        areaHeight = width * kHeight / kWidth;
    }
    const int left = (width - areaWidth) / 2, top = (height - areaHeight) / 2;
    const bool whole =
        areaWidth % kWidth == 0 && areaHeight % kHeight == 0 && areaWidth / kWidth == areaHeight / kHeight;
    // Between two multiples, the frame enlarged crisply to the next one up, sampled linearly.
    const int factor = whole ? areaWidth / kWidth : areaWidth / kWidth + 1;
    const int enlargedWidth = kWidth * factor, enlargedHeight = kHeight * factor;
    const auto enlarged = [&](int x, int y, int c) {
        x = std::min(std::max(x, 0), enlargedWidth - 1);
        y = std::min(std::max(y, 0), enlargedHeight - 1);
        return frame.at(x / factor, y / factor)[c];
    };
    for (int y = 0; y < areaHeight; ++y) {
        for (int x = 0; x < areaWidth; ++x) {
            uint8_t* to = &shown.rgb[(static_cast<std::size_t>(top + y) * width + left + x) * 3];
            if (whole) {
                std::copy_n(frame.at(x / factor, y / factor), 3, to);
                continue;
            }
            const double sx = (x + 0.5) * enlargedWidth / areaWidth - 0.5;
            const double sy = (y + 0.5) * enlargedHeight / areaHeight - 0.5;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double wx = sx - x0, wy = sy - y0;
            for (int c = 0; c < 3; ++c) {
                const double value =
                    (enlarged(x0, y0, c) * (1 - wx) + enlarged(x0 + 1, y0, c) * wx) * (1 - wy) +
                    (enlarged(x0, y0 + 1, c) * (1 - wx) + enlarged(x0 + 1, y0 + 1, c) * wx) * wy;
                to[c] = static_cast<uint8_t>(std::lround(value));
            }
        }
    }
    return shown;
}

// A window and one renderer drawing it; OpenGL's with its context current.
class Present : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startVideo());
        client = new X11Client;
    }
    static void TearDownTestSuite() { delete client; }
    void TearDown() override {
        renderer.reset();
        platform::destroyWindow(window);
    }

    void open(bool gl) {
        window = platform::createWindow("Vumo! present test", kWidth, kHeight, kWidth, kHeight, 32, false);
        ASSERT_NE(window, nullptr);
        if (gl) {
            ASSERT_TRUE(platform::createGlContext(window) && platform::makeGlContextCurrent(window));
            glRenderer = new KGLRenderer(window);
            renderer.reset(glRenderer);
        } else {
            renderer = std::make_unique<KSoftwareRenderer>(window);
        }
        ASSERT_TRUE(renderer->openFrame(kWidth, kHeight));
        std::vector<uint8_t> noise(kWidth * kHeight * 4);
        uint32_t state = 12345;
        for (std::size_t i = 0; i < noise.size(); ++i) {
            state = state * 1103515245u + 12345u;
            noise[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(state >> 23);
        }
        picture = renderer->makePicture(noise.data(), kWidth, kHeight, true, false, false);
        ASSERT_NE(picture, 0u);
    }

    Image frame() const {
        Image bottomFirst{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 3)};
        EXPECT_TRUE(renderer->readFrame(0, 0, kWidth, kHeight, bottomFirst.rgb.data()));
        Image image = bottomFirst;
        for (int y = 0; y < kHeight; ++y) {
            std::copy_n(bottomFirst.at(0, kHeight - 1 - y), kWidth * 3, &image.rgb[y * kWidth * 3]);
        }
        return image;
    }

    // Gives the window a client area of width x height and waits until SDL has seen it.
    bool resizeTo(int width, int height) const {
        platform::resizeWindow(window, width, height);
        for (int i = 0; i < 500; ++i) {
            while (platform::pollEvent() != platform::WindowEvent::none) {
            }
            int w = 0, h = 0;
            platform::drawableSize(window, &w, &h);
            if (w == width && h == height) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void present(const sFrameRect* changed, int count, bool whole, int width, int height) {
        renderer->present(changed, count, whole, presentationFor(kWidth, kHeight, width, height));
    }

    // Pixels of the window farther than `tolerance` from the expected ones, and the first of them.
    int differing(const Image& expected, int tolerance, std::string* first) const {
        Image shown;
        std::string bytes;
        EXPECT_TRUE(client->windowPixels(platform::x11WindowId(window), &shown.width, &shown.height, &bytes));
        shown.rgb.assign(bytes.begin(), bytes.end());
        if (shown.width != expected.width || shown.height != expected.height) {
            *first = "the window is " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
            return -1;
        }
        int count = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const uint8_t* a = shown.at(x, y);
                const uint8_t* b = expected.at(x, y);
                bool off = false;
                for (int c = 0; c < 3; ++c) off = off || std::abs(a[c] - b[c]) > tolerance;
                if (!off) continue;
                if (count++ == 0) {
                    *first = "at " + std::to_string(x) + ", " + std::to_string(y) + ": (" +
                             std::to_string(a[0]) + ", " + std::to_string(a[1]) + ", " +
                             std::to_string(a[2]) + ") for (" + std::to_string(b[0]) + ", " +
                             std::to_string(b[1]) + ", " + std::to_string(b[2]) + ")";
                }
            }
        }
        return count;
    }

    static inline X11Client* client = nullptr;
    platform::Window* window = nullptr;
    std::unique_ptr<KRenderer> renderer;
    KGLRenderer* glRenderer = nullptr;
    uint32_t picture = 0;
};

TEST_F(Present, ShowsTheFrameScaledAndThenOnlyWhatChanged) {
    struct Size {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {
        {"1 x", 640, 480},
        {"twice", 1280, 960},
        {"2.25 times, bars left and right", 1920, 1080},
        {"between 2 and 3, bars above and below", 1400, 1100},
        {"three times", 1920, 1440},
    };
    const sFrameRect all{0, 0, kWidth, kHeight};
    for (const bool gl : {false, true}) {
        SCOPED_TRACE(gl ? "OpenGL" : "software");
        open(gl);
        const sDrawRecord noise = wholeFrameBlit(picture);
        for (const Size& c : sizes) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(resizeTo(c.width, c.height));
            const int tolerance = c.width % kWidth == 0 && c.height % kHeight == 0 ? 0 : 2;
            renderer->redraw(&noise, &all, 1, &all, 1);
            present(&all, 1, true, c.width, c.height);
            std::string first;
            EXPECT_EQ(differing(expectedWindow(frame(), c.width, c.height), tolerance, &first), 0)
                << "presented whole, " << first;

            // One rectangle changed and said to be, another changed and not: presenting only what
            // changed, the window shows the first and not the second.
            const sFrameRect changed{101, 203, 139, 230}, unsaid{400, 100, 430, 130};
            const sDrawRecord square = plainQuad(101, 203, 139, 230, 1, 0.5f, 0);
            const sDrawRecord other = plainQuad(400, 100, 430, 130, 0, 0.5f, 1);
            renderer->redraw(&square, &changed, 1, &changed, 1);
            const Image said = frame();
            renderer->redraw(&other, &unsaid, 1, &unsaid, 1);
            present(&changed, 1, false, c.width, c.height);
            const bool inPart = !glRenderer || glRenderer->presentsInPart();
            EXPECT_EQ(
                differing(expectedWindow(inPart ? said : frame(), c.width, c.height), tolerance, &first), 0)
                << (inPart ? "the changed rectangle presented, " : "presented whole again, ") << first;
        }
        if (glRenderer)
            std::printf("OpenGL presents %s\n", glRenderer->presentsInPart() ? "in part" : "whole");
        renderer.reset();
        glRenderer = nullptr;
        platform::destroyWindow(window);
        window = nullptr;
    }
}

} // namespace
