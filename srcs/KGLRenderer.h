// SPDX-License-Identifier: MIT
// The OpenGL renderer: pictures as textures, the frame as a framebuffer object redrawn under the
// scissor, presented by framebuffer blits and a swap. Where the driver has no framebuffer objects there
// is no frame: the draws go straight into the window, which cannot be scaled. Its files are the only
// ones of the engine that include OpenGL's headers. Main thread only, with the window's context current.
#pragma once

#include "srcs/KRenderer.h"

#include <memory>

namespace platform {
struct Window;
}

// What the current context's driver says of itself.
struct sGLDriver {
    bool rectangleTextures; // GL_EXT_texture_rectangle or GL_NV_texture_rectangle
    bool swapControlListed; // GL_EXT_swap_control among the GL extensions
    // A rasteriser on the processor (Mesa's llvmpipe, softpipe, swrast), as the driver answers or its
    // renderer's name says.
    bool softwareRasteriser;
    // kept: named as another system's software renderers are; Mesa's never are.
    bool foreignSoftware;
    char renderer[128];
};

class KGLRenderer : public KRenderer {
public:
    // For the window whose context is current.
    explicit KGLRenderer(platform::Window* window);
    ~KGLRenderer() override;
    KGLRenderer(const KGLRenderer&) = delete;
    KGLRenderer& operator=(const KGLRenderer&) = delete;

    static sGLDriver describeDriver();
    // kept: true asks for one vertical blank anew before every swap, cheap, and sure to hold whatever
    // else set it meanwhile.
    void keepSwapInterval(bool keep) { _keepSwapInterval = keep; }
    // Whether its presents show only what changed (decided at the first present).
    bool presentsInPart() const;

    const char* name() const override { return "gl"; }
    uint32_t makePicture(const uint8_t* rgba, int width, int height, bool rectangle, bool linear,
                         bool wrap) override;
    void freePicture(uint32_t name) override;
    int largestPictureSide(bool rectangle) const override;
    bool openFrame(int width, int height) override;
    void closeFrame() override;
    void redraw(const sDrawRecord* draws, const sFrameRect* bounds, int count, const sFrameRect* rects,
                int rectCount) override;
    void draw(const sDrawRecord& draw) override;
    void present(const sFrameRect* changed, int count, bool whole, const sPresentation& shown) override;
    bool readFrame(int x, int y, int w, int h, uint8_t* rgb) override;
    int64_t memoryBytes() const override;

    struct sState;

private:
    void drawIntoFrame();
    void prepareEnlarged(int width, int height);
    // How presents show only what changed, decided at the first and again where buffer age fails.
    void decideDamage();
    // The frame scaled into the window's back buffer: whole, or only the drawable's pixels `only`.
    void drawFrameIntoWindow(const sFrameRect* changed, int count, const sPresentation& shown,
                             const sPresentArea* only, int onlyCount);
    void blitFrame(const sPresentation& shown, bool sharp);

    platform::Window* _window;
    bool _keepSwapInterval = false;
    std::unique_ptr<sState> _state;
};
