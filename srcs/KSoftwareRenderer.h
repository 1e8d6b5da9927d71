// SPDX-License-Identifier: MIT
// The frame drawn by the processor: every record replayed with pixman into a frame in memory, and only
// the rectangles that changed copied, scaled, into the window's surface. For drivers that rasterise in
// software anyway, where a whole textured present a frame costs more than the game's own drawing, and
// for hosts without an OpenGL context at all.
// Main thread only. Allocates when pictures are made and frames opened or resized, never per frame.
#pragma once

#include "srcs/KRenderer.h"

#include <cstdint>
#include <vector>

namespace platform {
struct Window;
}
union pixman_image;

class KSoftwareRenderer : public KRenderer {
public:
    // Presents into the window's surface; without a window the frame is only drawn and read.
    explicit KSoftwareRenderer(platform::Window* window);
    ~KSoftwareRenderer() override;
    KSoftwareRenderer(const KSoftwareRenderer&) = delete;
    KSoftwareRenderer& operator=(const KSoftwareRenderer&) = delete;

    const char* name() const override;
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

    struct sTap {
        int first, second, weight;
    };

private:
    // A rectangle of frame pixels, rows counted from the top as the frame lies in memory; right and
    // bottom exclusive.
    struct sBox {
        int left, top, right, bottom;
        bool empty() const { return right <= left || bottom <= top; }
    };
    // One picture, in the two forms the blends need: premultiplied for blending, and as the texels'
    // own colours for the draws that replace the frame's pixels (the same pixels where every texel is
    // opaque). Each form has an image that is only ever offset and one that is transformed, so that
    // neither has its transform taken away and given back per draw.
    struct sPicture {
        std::vector<uint32_t> premultiplied, straight;
        pixman_image* blended = nullptr;
        pixman_image* blendedTransformed = nullptr;
        pixman_image* replacing = nullptr;
        pixman_image* replacingTransformed = nullptr;
        int width = 0, height = 0;
        bool rectangle = false;
        bool wraps = false;
        bool inUse = false;

        // The texels' own colours, alpha in the top byte.
        const uint32_t* straightTexels() const {
            return straight.empty() ? premultiplied.data() : straight.data();
        }
    };
    // The window pixels' linear samples of the frame enlarged by a whole factor, side by side: for each
    // column and each row of the area, the two frame pixels between which it samples, and the weight of
    // the second (of 256); and one row of the result on its way into the surface.
    struct sSampler {
        std::vector<sTap> columns, rows;
        std::vector<uint32_t> pixels;
        pixman_image* row = nullptr;
        int width = 0, height = 0, factor = 0;
    };

    void replay(const sDrawRecord& draw, const sBox& clip);
    void replayQuad(const sDrawRecord& draw, const sBox& clip);
    void replayLine(const sDrawRecord& draw, const sBox& clip);
    // Composites the current source over the part of the box within the clip.
    void composite(int op, pixman_image* source, int sourceX, int sourceY, pixman_image* mask, sBox box,
                   const sBox& clip);
    // The one-pixel colour image as the colour, opaque: for the draws that replace the frame's pixels.
    void setSolid(const float colour[4]);
    const sPicture* picture(uint32_t name) const;
    void releasePicture(sPicture& picture);
    bool prepareSampler(const sPresentation& shown, int factor);
    void releaseSampler();
    // The area's pixels [x0, x1) x [y0, y1), from its top-left corner, sampled into the surface.
    void sample(const sPresentArea& area, int x0, int x1, int y0, int y1);
    // The window's surface as _surface; remade when it is not the one shown before.
    bool surfaceImage(bool* remade);

    platform::Window* _window;
    std::vector<sPicture> _pictures;
    std::vector<uint32_t> _framePixels;
    pixman_image* _frame = nullptr;
    int _width = 0, _height = 0;
    // One-pixel repeating images, their pixel set per draw: a colour, an opacity, a tint per channel.
    uint32_t _solidPixel = 0, _opacityPixel = 0, _tintPixel = 0;
    pixman_image* _solid = nullptr;
    pixman_image* _opacity = nullptr;
    pixman_image* _tint = nullptr;
    sSampler _sampler;
    // The window surface as an image, made again when the surface changes.
    pixman_image* _surface = nullptr;
    void* _surfacePixels = nullptr;
    int _surfaceWidth = 0, _surfaceHeight = 0, _surfacePitch = 0, _surfaceFormat = 0;
};
