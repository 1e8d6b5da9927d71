// SPDX-License-Identifier: MIT
// Any recorded game's file: the reader refuses it or accepts it whole, and a file it accepts reads as
// exactly the frames its header announces, which written again make a file it accepts with the same
// frames. An input whose first byte is odd is taken as the frames alone, wrapped in a header of this
// version with their true size and checksum and the frame count its next four bytes give, so that the
// fuzzer reaches the frames' records without first finding a checksum.
#include "game/game.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The reader's header fields, where the writer puts them.
const std::size_t kFramesAt = 30, kSizeAt = 46, kSumAt = 50, kHeaderBytes = 59;

void put32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::vector<unsigned char> wrapped(const uint8_t* data, std::size_t size) {
    static unsigned char image[kReplayBytes];
    KReplayWriter writer(image);
    writer.begin(EPace::classic, 1, 0, 72);
    writer.add(sFrameInput{});
    writer.finish(0, 0);
    std::vector<unsigned char> file(image, image + kHeaderBytes);
    uint32_t frames = 0;
    if (size >= 4) std::memcpy(&frames, data, 4);
    const uint8_t* body = size >= 4 ? data + 4 : data;
    const std::size_t bodySize = size >= 4 ? size - 4 : 0;
    file.insert(file.end(), body, body + bodySize);
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < bodySize; ++i) hash = (hash ^ body[i]) * 16777619u;
    put32(file.data() + kFramesAt, frames % 100000);
    put32(file.data() + kSizeAt, static_cast<uint32_t>(bodySize));
    put32(file.data() + kSumAt, hash);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> file = size > 0 && (data[0] & 1)
                                                ? wrapped(data + 1, size - 1)
                                                : std::vector<unsigned char>(data, data + size);
    sReplayHeader header{};
    if (CheckReplay(file.data(), file.size(), &header) != EReplayFault::none) return 0;
    std::vector<sFrameInput> frames;
    KReplayReader reader(file.data(), file.size());
    sFrameInput frame{};
    while (frames.size() <= header.frames && reader.next(&frame)) frames.push_back(frame);
    if (frames.size() != header.frames) std::abort();

    static unsigned char image[kReplayBytes];
    KReplayWriter writer(image);
    writer.begin(header.pace, header.seed, header.cubeClock, header.drain);
    for (const sFrameInput& f : frames) {
        if (!writer.add(f)) return 0; // written plainly, a crafted file's frames may take more room
    }
    const std::size_t again = writer.finish(header.score, header.result);
    sReplayHeader reread{};
    if (again == 0 || CheckReplay(image, again, &reread) != EReplayFault::none ||
        reread.frames != header.frames)
        std::abort();
    KReplayReader second(image, again);
    for (const sFrameInput& f : frames) {
        if (!second.next(&frame) || !(frame == f)) std::abort();
    }
    return 0;
}
