// SPDX-License-Identifier: MIT
// KSoftwareRenderer's pictures and frame: made, freed, cleared, replayed into and read back.
#include "srcs/KSoftwareRenderer.h"

#include <pixman.h>

#include <algorithm>

namespace {

// The largest side a picture may have: what the drivers the game meets take for either target.
constexpr int kLargestSide = 8192;

// Alpha lands in the top byte, the order of pixman's a8r8g8b8 words. Nothing is masked, so each
// argument must be within 0 to 255.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// a x b / 255, rounded as pixman and the OpenGL drivers round it.
uint32_t multiplied(uint32_t a, uint32_t b) {
    // The 0x80 makes it round to nearest: 255 x 128 gives 32768, then 128, where without it the
    // result would be 127.
    const uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

// The image reads the vector's own memory without a copy, so the vector must be neither resized
// nor freed while the image lives. The stride is in bytes.
pixman_image_t* imageOver(std::vector<uint32_t>& pixels, pixman_format_code_t format, int width, int height,
                          bool wrap) {
    pixman_image_t* image = pixman_image_create_bits(format, width, height, pixels.data(), width * 4);
    if (image) pixman_image_set_repeat(image, wrap ? PIXMAN_REPEAT_NORMAL : PIXMAN_REPEAT_NONE);
    return image;
}

// The repeat lets one pixel cover an area of any size. The stride is 4 even for the one-byte a8
// format, since pixman wants whole 32-bit words.
pixman_image_t* onePixel(uint32_t* pixel, pixman_format_code_t format) {
    pixman_image_t* image = pixman_image_create_bits(format, 1, 1, pixel, 4);
    if (image) pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
    return image;
}

// Takes the pointer by reference and nulls it, so that releasing twice does nothing the second
// time.
void unref(pixman_image_t*& image) {
    if (image) pixman_image_unref(image);
    image = nullptr;
}

} // namespace

KSoftwareRenderer::KSoftwareRenderer(platform::Window* window) : _window(window) {
    _solid = onePixel(&_solidPixel, PIXMAN_a8r8g8b8);
    _opacity = onePixel(&_opacityPixel, PIXMAN_a8);
    _tint = onePixel(&_tintPixel, PIXMAN_a8r8g8b8);
    // With component alpha, each channel of the mask multiplies the same channel of the source,
    // instead of the mask's alpha multiplying them all.
    if (_tint) pixman_image_set_component_alpha(_tint, 1);
}

KSoftwareRenderer::~KSoftwareRenderer() {
    closeFrame();
    for (sPicture& picture : _pictures) releasePicture(picture);
    unref(_solid);
    unref(_opacity);
    unref(_tint);
}

const char* KSoftwareRenderer::name() const {
    return "software";
}

uint32_t KSoftwareRenderer::makePicture(const uint8_t* rgba, int width, int height, bool rectangle,
                                        bool linear, bool wrap) {
    // The filter is each draw's own; a picture keeps none.
    static_cast<void>(linear);
    if (!rgba || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return 0;
    if (!_solid || !_opacity || !_tint) return 0;
    // The first free slot is taken again before the list grows, so the names of the other pictures
    // never change.
    std::size_t slot = 0;
    while (slot < _pictures.size() && _pictures[slot].inUse) ++slot;
    if (slot == _pictures.size()) _pictures.emplace_back();
    sPicture& picture = _pictures[slot];
    const std::size_t texels = static_cast<std::size_t>(width) * height;
    picture.premultiplied.resize(texels);
    bool opaque = true;
    for (std::size_t i = 0; i < texels; ++i) {
        const uint8_t* texel = rgba + i * 4;
        const uint32_t a = texel[3];
        opaque = opaque && a == 255;
        // A texel of 200, 100, 0 with alpha 128 is stored as 100, 50, 0 with alpha 128, the form
        // pixman blends.
        picture.premultiplied[i] =
            argb(a, multiplied(texel[0], a), multiplied(texel[1], a), multiplied(texel[2], a));
    }
    // Multiplying by an alpha of 255 changes nothing, so an opaque picture needs no second copy;
    // any other keeps its unmultiplied colours for the replacing images, whose x8r8g8b8 format
    // ignores alpha.
    if (!opaque) {
        picture.straight.resize(texels);
        for (std::size_t i = 0; i < texels; ++i) {
            const uint8_t* texel = rgba + i * 4;
            picture.straight[i] = argb(texel[3], texel[0], texel[1], texel[2]);
        }
    }
    std::vector<uint32_t>& own = opaque ? picture.premultiplied : picture.straight;
    // A pixman image carries its own transform and filter, so two images over the same texels can
    // hold different settings without a second copy of them.
    picture.blended = imageOver(picture.premultiplied, PIXMAN_a8r8g8b8, width, height, wrap);
    picture.blendedTransformed = imageOver(picture.premultiplied, PIXMAN_a8r8g8b8, width, height, wrap);
    picture.replacing = imageOver(own, PIXMAN_x8r8g8b8, width, height, wrap);
    picture.replacingTransformed = imageOver(own, PIXMAN_x8r8g8b8, width, height, wrap);
    picture.width = width;
    picture.height = height;
    picture.rectangle = rectangle;
    picture.wraps = wrap;
    picture.inUse = true;
    if (!picture.blended || !picture.blendedTransformed || !picture.replacing ||
        !picture.replacingTransformed) {
        releasePicture(picture);
        return 0;
    }
    // One more than the slot, which leaves 0 to mean no picture.
    return static_cast<uint32_t>(slot + 1);
}

void KSoftwareRenderer::releasePicture(sPicture& picture) {
    unref(picture.blended);
    unref(picture.blendedTransformed);
    unref(picture.replacing);
    unref(picture.replacingTransformed);
    // Comes after the images are released, because they point into the vectors this frees.
    picture = sPicture{};
}

void KSoftwareRenderer::freePicture(uint32_t name) {
    if (name == 0 || name > _pictures.size()) return;
    releasePicture(_pictures[name - 1]);
}

const KSoftwareRenderer::sPicture* KSoftwareRenderer::picture(uint32_t name) const {
    // A freed name finds nothing until its slot is taken again, and then it finds the new picture;
    // callers must drop a name once they free it.
    if (name == 0 || name > _pictures.size() || !_pictures[name - 1].inUse) return nullptr;
    return &_pictures[name - 1];
}

int KSoftwareRenderer::largestPictureSide(bool rectangle) const {
    static_cast<void>(rectangle);
    return kLargestSide;
}

bool KSoftwareRenderer::openFrame(int width, int height) {
    // The old frame goes first, so a refused size leaves no frame rather than the previous one.
    closeFrame();
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
    if (!_solid || !_opacity || !_tint) return false;
    _framePixels.assign(static_cast<std::size_t>(width) * height, argb(255, 0, 0, 0));
    _frame = imageOver(_framePixels, PIXMAN_x8r8g8b8, width, height, false);
    if (!_frame) {
        closeFrame();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

void KSoftwareRenderer::closeFrame() {
    unref(_frame);
    unref(_surface);
    _surfacePixels = nullptr;
    releaseSampler();
    // Swapping with an empty vector gives the memory back, which clear() would not. The image over
    // these pixels is already released above.
    std::vector<uint32_t>().swap(_framePixels);
    _width = _height = 0;
}

void KSoftwareRenderer::redraw(const sDrawRecord* draws, const sFrameRect* bounds, int count,
                               const sFrameRect* rects, int rectCount) {
    if (!_frame) return;
    for (int r = 0; r < rectCount; ++r) {
        const sFrameRect& rect = rects[r];
        // Turns rows counted from the bottom into stored rows, top first, and cuts them to the
        // frame: at height 480, a rectangle from row 40 up to 100 clips to rows 380 to 440.
        const sBox clip{std::max<int>(rect.left, 0), std::max(_height - rect.top, 0),
                        std::min<int>(rect.right, _width), std::min(_height - rect.bottom, _height)};
        if (clip.empty()) continue;
        // Each rectangle starts again from black, so where two overlap, the draws are not blended
        // twice. The stride here counts 32-bit words, not bytes as in imageOver.
        pixman_fill(_framePixels.data(), _width, 32, clip.left, clip.top, clip.right - clip.left,
                    clip.bottom - clip.top, argb(255, 0, 0, 0));
        for (int i = 0; i < count; ++i) {
            // The list order is kept, since a later draw may blend over an earlier one.
            if (bounds[i].overlaps(rect)) replay(draws[i], clip);
        }
    }
}

void KSoftwareRenderer::draw(const sDrawRecord& draw) {
    if (_frame) replay(draw, {0, 0, _width, _height});
}

int64_t KSoftwareRenderer::memoryBytes() const {
    // Pixels take 4 bytes each; the pictures' texels are not counted.
    return static_cast<int64_t>(_framePixels.size() + _sampler.pixels.size()) * 4 +
           static_cast<int64_t>(_sampler.columns.size() + _sampler.rows.size()) * sizeof(sTap);
}

bool KSoftwareRenderer::readFrame(int x, int y, int w, int h, uint8_t* rgb) {
    // A request reaching past the frame is refused whole, with rgb untouched.
    if (!_frame || !rgb || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > _width || y + h > _height)
        return false;
    for (int row = 0; row < h; ++row) {
        // Row 0 of the request is the frame's bottom row, which is stored last: at height 480 and
        // y 0, it is read from stored row 479.
        const uint32_t* from = &_framePixels[static_cast<std::size_t>(_height - 1 - (y + row)) * _width + x];
        uint8_t* to = rgb + static_cast<std::size_t>(row) * w * 3;
        for (int i = 0; i < w; ++i) {
            to[i * 3] = static_cast<uint8_t>(from[i] >> 16);
            to[i * 3 + 1] = static_cast<uint8_t>(from[i] >> 8);
            to[i * 3 + 2] = static_cast<uint8_t>(from[i]);
        }
    }
    return true;
}
