// SPDX-License-Identifier: MIT
// What changed between two frames' draws: the draws one frame has and the other has not, found by the
// shortest edit between the two lists (matched draws keep their order, so a pixel that only matched
// draws touch is the same in both frames), their bounds merged into a few rectangles that never overlap.
#pragma once

#include "srcs/KDrawRecord.h"

// One frame's draws, with what is derived from each: its hash and the pixels it can touch.
struct sDrawList {
    const sDrawRecord* records;
    const uint64_t* hashes;
    const sFrameRect* bounds;
    int count;
};

// Most edits the comparison looks for; past them every pixel counts as changed.
constexpr int kMostDrawEdits = 256;

uint64_t drawHash(const sDrawRecord& draw);

// Writes at most maxRects disjoint rectangles covering every changed pixel of a frame of `whole`
// (the whole frame itself when too much changed) and returns how many; 0 when nothing changed.
int changedArea(const sDrawList& before, const sDrawList& after, const sFrameRect& whole, sFrameRect* rects,
                int maxRects);
