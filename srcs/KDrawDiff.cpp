// SPDX-License-Identifier: MIT
#include "srcs/KDrawDiff.h"

#include <cstring>

namespace {

// The furthest x reached on each diagonal k after d edits, at gTrace[d * d + d + k] for k in -d..d.
int16_t gTrace[(kMostDrawEdits + 1) * (kMostDrawEdits + 1)];
int16_t gFurthest[2 * kMostDrawEdits + 3];
constexpr int kOrigin = kMostDrawEdits + 1;

// Raw rectangles kept apart before they are merged; more are folded into one box.
constexpr int kRawRects = 64;

bool same(const sDrawList& a, int i, const sDrawList& b, int j) {
    return a.hashes[i] == b.hashes[j] && std::memcmp(&a.records[i], &b.records[j], sizeof(sDrawRecord)) == 0;
}

int16_t traced(int d, int k) {
    return gTrace[d * d + d + k];
}

// The number of edits from `before` to `after`, or -1 when more than kMostDrawEdits.
int shortestEdit(const sDrawList& before, const sDrawList& after) {
    const int n = before.count, m = after.count;
    gFurthest[kOrigin + 1] = 0;
    for (int d = 0; d <= kMostDrawEdits; ++d) {
        for (int k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && gFurthest[kOrigin + k - 1] < gFurthest[kOrigin + k + 1]);
            int x = down ? gFurthest[kOrigin + k + 1] : gFurthest[kOrigin + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(before, x, after, y)) {
                ++x;
                ++y;
            }
            gFurthest[kOrigin + k] = static_cast<int16_t>(x);
            gTrace[d * d + d + k] = static_cast<int16_t>(x);
            if (x >= n && y >= m) return d;
        }
    }
    return -1;
}

class RectSet {
public:
    void add(const sFrameRect& r) {
        if (r.empty()) return;
        if (_count == kRawRects) {
            for (int i = 1; i < _count; ++i) _rects[0] = _rects[0].unitedWith(_rects[i]);
            _count = 1;
        }
        _rects[_count++] = r;
    }

    int mergeInto(sFrameRect* out, int most) {
        uniteOverlapping();
        while (_count > most) {
            int bestI = 0, bestJ = 1;
            int32_t leastWaste = INT32_MAX;
            for (int i = 0; i < _count; ++i) {
                for (int j = i + 1; j < _count; ++j) {
                    const int32_t waste =
                        _rects[i].unitedWith(_rects[j]).area() - _rects[i].area() - _rects[j].area();
                    if (waste < leastWaste) {
                        leastWaste = waste;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            unite(bestI, bestJ);
            uniteOverlapping();
        }
        for (int i = 0; i < _count; ++i) out[i] = _rects[i];
        return _count;
    }

private:
    void unite(int i, int j) {
        _rects[i] = _rects[i].unitedWith(_rects[j]);
        _rects[j] = _rects[--_count];
    }

    // A pixel in two rectangles would be drawn twice, and blended twice.
    void uniteOverlapping() {
        for (bool again = true; again;) {
            again = false;
            for (int i = 0; i < _count && !again; ++i) {
                for (int j = i + 1; j < _count && !again; ++j) {
                    if (_rects[i].overlaps(_rects[j])) {
                        unite(i, j);
                        again = true;
                    }
                }
            }
        }
    }

    sFrameRect _rects[kRawRects];
    int _count = 0;
};

} // namespace

uint64_t drawHash(const sDrawRecord& draw) {
    // FNV-1a over the record's bytes: cheap, and only ever a first look before the bytes are compared.
    uint64_t hash = 14695981039346656037ull;
    const unsigned char* byte = reinterpret_cast<const unsigned char*>(&draw);
    for (std::size_t i = 0; i < sizeof draw; ++i) hash = (hash ^ byte[i]) * 1099511628211ull;
    return hash;
}

int changedArea(const sDrawList& before, const sDrawList& after, const sFrameRect& whole, sFrameRect* rects,
                int maxRects) {
    const int edits = shortestEdit(before, after);
    if (edits == 0) return 0;
    if (edits < 0 || maxRects < 1) {
        rects[0] = whole;
        return 1;
    }
    RectSet changed;
    int x = before.count, y = after.count;
    for (int d = edits; d > 0; --d) {
        const int k = x - y;
        const bool down = k == -d || (k != d && traced(d - 1, k - 1) < traced(d - 1, k + 1));
        const int previousK = down ? k + 1 : k - 1;
        const int previousX = traced(d - 1, previousK);
        const int previousY = previousX - previousK;
        // Down is a draw only `after` has; right, one only `before` had.
        changed.add(down ? after.bounds[previousY] : before.bounds[previousX]);
        x = previousX;
        y = previousY;
    }
    return changed.mergeInto(rects, maxRects);
}
