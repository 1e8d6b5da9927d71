// SPDX-License-Identifier: MIT
// Two renderers fed the same pictures and the same draws, so that a test can hold the frame one draws
// to the frame the other draws: the first is the window's and shows it, the second only draws into
// memory. Each draw is also marked exact or loose: an unturned, unzoomed draw on whole pixels must give
// the same pixels in both, while a turned or zoomed blit or a line may differ by two levels inside and
// more along its edges, where the two rasterisers may sample or light differently.
#pragma once

#include "srcs/KBlendFactors.h"
#include "srcs/KRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class PairedRenderer : public KRenderer {
public:
    PairedRenderer(std::unique_ptr<KRenderer> first, std::unique_ptr<KRenderer> second)
        : _first(std::move(first)), _second(std::move(second)) {}

    KRenderer& second() { return *_second; }

    // The frame's pixels the loose draws of the frame last redrawn may differ at, rows from the bottom;
    // and how many of them may differ by more than two levels: their outlines.
    const std::vector<bool>& loosePixels() const { return _loose; }
    int64_t looseEdges() const { return _looseEdges; }

    const char* name() const override { return _first->name(); }
    uint32_t makePicture(const uint8_t* rgba, int width, int height, bool rectangle, bool linear,
                         bool wrap) override {
        const uint32_t name = _first->makePicture(rgba, width, height, rectangle, linear, wrap);
        if (name != 0) {
            _pictures[name] = {_second->makePicture(rgba, width, height, rectangle, linear, wrap), width,
                               height, rectangle};
        }
        return name;
    }
    void freePicture(uint32_t name) override {
        _first->freePicture(name);
        const auto found = _pictures.find(name);
        if (found == _pictures.end()) return;
        _second->freePicture(found->second.name);
        _pictures.erase(found);
    }
    int largestPictureSide(bool rectangle) const override {
        return std::min(_first->largestPictureSide(rectangle), _second->largestPictureSide(rectangle));
    }
    bool openFrame(int width, int height) override {
        _width = width;
        _height = height;
        _loose.assign(static_cast<std::size_t>(width) * height, false);
        return _first->openFrame(width, height) && _second->openFrame(width, height);
    }
    void closeFrame() override {
        _first->closeFrame();
        _second->closeFrame();
    }
    void redraw(const sDrawRecord* draws, const sFrameRect* bounds, int count, const sFrameRect* rects,
                int rectCount) override {
        _first->redraw(draws, bounds, count, rects, rectCount);
        _second->redraw(renamed(draws, count), bounds, count, rects, rectCount);
        std::fill(_loose.begin(), _loose.end(), false);
        _looseEdges = 0;
        for (int i = 0; i < count; ++i) {
            if (!exact(draws[i])) markLoose(bounds[i]);
        }
    }
    void draw(const sDrawRecord& draw) override {
        _first->draw(draw);
        _second->draw(*renamed(&draw, 1));
    }
    void present(const sFrameRect* changed, int count, bool whole, const sPresentation& shown) override {
        _first->present(changed, count, whole, shown);
    }
    bool readFrame(int x, int y, int w, int h, uint8_t* rgb) override {
        return _first->readFrame(x, y, w, h, rgb);
    }
    int64_t memoryBytes() const override { return _first->memoryBytes(); }

private:
    struct sPicture {
        uint32_t name;
        int width, height;
        bool rectangle;
    };

    const sDrawRecord* renamed(const sDrawRecord* draws, int count) {
        _renamed.assign(draws, draws + count);
        for (sDrawRecord& draw : _renamed) {
            const auto found = _pictures.find(draw.texture);
            draw.texture = found == _pictures.end() ? 0 : found->second.name;
        }
        return _renamed.data();
    }

    static bool whole(float value) { return std::floor(value) == value; }

    // A clear, or a quad on whole pixels, upright, that puts one texel on each pixel if it has a picture.
    bool exact(const sDrawRecord& draw) const {
        if (draw.kind == EDrawKind::clear) return true;
        if (draw.kind == EDrawKind::line) return false;
        for (int i = 0; i < 4; ++i) {
            if (!whole(draw.x[i]) || !whole(draw.y[i])) return false;
        }
        const bool upright = draw.x[0] == draw.x[1] && draw.x[2] == draw.x[3] && draw.y[0] == draw.y[3] &&
                             draw.y[1] == draw.y[2];
        if (!upright) return false;
        if (draw.target == 0) return true;
        const auto found = _pictures.find(draw.texture);
        if (found == _pictures.end()) return false;
        const sPicture& picture = found->second;
        const float scaleU = picture.rectangle ? 1.0f : static_cast<float>(picture.width);
        const float scaleV = picture.rectangle ? 1.0f : static_cast<float>(picture.height);
        return std::fabs((draw.u[3] - draw.u[0]) * scaleU) == std::fabs(draw.x[3] - draw.x[0]) &&
               std::fabs((draw.v[1] - draw.v[0]) * scaleV) == std::fabs(draw.y[1] - draw.y[0]) &&
               draw.u[1] == draw.u[0] && draw.v[3] == draw.v[0];
    }

    void markLoose(const sFrameRect& bounds) {
        if (bounds.empty()) return;
        for (int y = std::max<int>(bounds.bottom, 0); y < std::min<int>(bounds.top, _height); ++y) {
            for (int x = std::max<int>(bounds.left, 0); x < std::min<int>(bounds.right, _width); ++x) {
                _loose[static_cast<std::size_t>(y) * _width + x] = true;
            }
        }
        _looseEdges += 2 * (bounds.right - bounds.left + bounds.top - bounds.bottom);
    }

    std::unique_ptr<KRenderer> _first, _second;
    std::map<uint32_t, sPicture> _pictures;
    std::vector<sDrawRecord> _renamed;
    std::vector<bool> _loose;
    int64_t _looseEdges = 0;
    int _width = 0, _height = 0;
};
