// SPDX-License-Identifier: MIT
// The recorded game's file through the real writer and reader: every kind of change between frames
// comes back as it went, small; and a file cut short, garbled, too long or from another version is
// refused whole, before a frame of it is played.
#include "game/game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds a varied run of frames, records it in memory through KReplayWriter, and reads it back
// through CheckReplay and KReplayReader. The same recording, spoiled in a different way for each
// case, shows which fault CheckReplay reports, and the last test feeds the writer until it is
// full. A recording is made by begin, then add for each frame, then finish, which returns the
// number of bytes used. The frames keep most of their state from one to the next, and the size
// limit in the first test depends on that.
std::vector<sFrameInput> someFrames() {
    std::vector<sFrameInput> frames;
    sFrameInput in{};
    in.held = 1u << 17;
    for (int f = 0; f < 3000; ++f) {
        if (f % 700 == 0)
            in.x = static_cast<int16_t>(-5 + f), in.y = static_cast<int16_t>(640 - f / 3); // far
        // Both position changes can fall in one frame: frame 0 jumps to (-5, 640) and then steps
        // on to (-2, 513).
        if (f % 50 < 9)
            in.x = static_cast<int16_t>(in.x + 3), in.y = static_cast<int16_t>(in.y - 127); // near
        in.pressed = f % 97 == 0 ? 1u << 6 | 1u << 20 : 0;
        // Toggled rather than set, so the bit is held in frames 1 to 300, free in 301 to 600 and
        // so on, while bit 17 stays held throughout.
        if (f % 300 == 1) in.held ^= 1u << 16;
        in.arrowModifiers = f % 400 < 3 ? 1 : 0;
        in.returnModifiers = f == 1000 ? 4 : 0;
        // Both ends of int16_t, reached from 0 and left again in a single step.
        in.stickX = static_cast<int16_t>(f % 500 < 20 ? -32768 : 0);
        in.stickY = static_cast<int16_t>(f % 500 < 20 ? 32767 : 0);
        frames.push_back(in);
    }
    return frames;
}

std::vector<unsigned char> recorded(const std::vector<sFrameInput>& frames) {
    static unsigned char image[kReplayBytes];
    KReplayWriter writer(image);
    writer.begin(EPace::fast, 12345, 77, 75);
    for (const sFrameInput& f : frames) EXPECT_TRUE(writer.add(f));
    const std::size_t size = writer.finish(1234, 0xabcdef01u);
    // Every call reuses the static buffer, so the recording is copied out before the next call
    // overwrites it.
    return std::vector<unsigned char>(image, image + size);
}

TEST(ReplayFile, FramesComeBackAsTheyWentInAFewBytesEach) {
    const std::vector<sFrameInput> frames = someFrames();
    const std::vector<unsigned char> file = recorded(frames);
    // 3000 frames, most of them as the one before: under two bytes a frame.
    EXPECT_LT(file.size(), 2 * frames.size());
    sReplayHeader header{};
    ASSERT_EQ(CheckReplay(file.data(), file.size(), &header), EReplayFault::none);
    EXPECT_EQ(header.pace, EPace::fast);
    EXPECT_EQ(header.seed, 12345u);
    EXPECT_EQ(header.cubeClock, 77);
    EXPECT_EQ(header.drain, 75);
    EXPECT_EQ(header.frames, frames.size());
    EXPECT_EQ(header.score, 1234);
    EXPECT_EQ(header.result, 0xabcdef01u);
    KReplayReader reader(file.data(), file.size());
    sFrameInput in{};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        ASSERT_TRUE(reader.next(&in)) << "frame " << f;
        ASSERT_TRUE(in == frames[f]) << "frame " << f;
    }
    // The reader has to stop after the last frame, not just get all of them right.
    EXPECT_FALSE(reader.next(&in));
}

TEST(ReplayFile, AFileThatIsNotTheRecordedGameWholeIsRefused) {
    const std::vector<unsigned char> good = recorded(someFrames());
    struct Case {
        const char* name;
        void (*spoil)(std::vector<unsigned char>&);
        EReplayFault fault;
    };
    // The offsets tie these cases to the header's layout: byte 8 is the format, 9 the pace, 12
    // part of the program's version, 30 part of the frame count and 58 the drain. A change to that
    // layout has to move them too. The last case has a wrong length as well, yet must be reported
    // as too long.
    const Case cases[] = {
        {"empty", [](std::vector<unsigned char>& f) { f.clear(); }, EReplayFault::notAReplay},
        {"another kind of file", [](std::vector<unsigned char>& f) { f[0] = 'P'; }, EReplayFault::notAReplay},
        {"header cut short", [](std::vector<unsigned char>& f) { f.resize(40); }, EReplayFault::notAReplay},
        {"another format", [](std::vector<unsigned char>& f) { f[8] = 2; }, EReplayFault::otherFormat},
        {"another version of the game", [](std::vector<unsigned char>& f) { f[12] ^= 1; },
         EReplayFault::otherProgram},
        {"an unknown pace", [](std::vector<unsigned char>& f) { f[9] = 3; }, EReplayFault::damaged},
        {"a drain outside the bottom row", [](std::vector<unsigned char>& f) { f[58] = 81; },
         EReplayFault::damaged},
        {"a frame's byte garbled", [](std::vector<unsigned char>& f) { f[f.size() / 2] ^= 0x10; },
         EReplayFault::damaged},
        {"cut short by a byte", [](std::vector<unsigned char>& f) { f.pop_back(); },
         EReplayFault::wrongLength},
        {"a byte more", [](std::vector<unsigned char>& f) { f.push_back(0x80); }, EReplayFault::wrongLength},
        {"a frame more announced", [](std::vector<unsigned char>& f) { ++f[30]; }, EReplayFault::wrongLength},
        {"longer than a recording holds", [](std::vector<unsigned char>& f) { f.resize(kReplayBytes + 1); },
         EReplayFault::tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh copy, so one fault cannot hide another.
        std::vector<unsigned char> file = good;
        c.spoil(file);
        sReplayHeader header{};
        EXPECT_EQ(CheckReplay(file.data(), file.size(), &header), c.fault);
        EXPECT_STRNE(ReplayFaultText(c.fault), "");
    }
}

TEST(ReplayFile, AGameLongerThanARecordingHoldsIsNotRecorded) {
    static unsigned char image[kReplayBytes];
    KReplayWriter writer(image);
    writer.begin(EPace::classic, 1, 0, 72);
    sFrameInput in{};
    std::size_t added = 0;
    // Every frame unlike the one before: the pointer far away each time.
    for (; added < kReplayBytes; ++added) {
        in.x = static_cast<int16_t>(added % 2 ? 1000 : -1000);
        in.held = static_cast<uint32_t>(added);
        if (!writer.add(in)) break;
    }
    // If the writer never refused a frame, the loop would run out at kReplayBytes and this would
    // fail.
    EXPECT_LT(added, kReplayBytes);
    EXPECT_FALSE(writer.add(sFrameInput{})) << "a recording stays ended once full";
    // A length of 0 tells the caller that there is no recording to keep.
    EXPECT_EQ(writer.finish(10, 0), 0u);
}

} // namespace
