// SPDX-License-Identifier: MIT
// Tracker modules: a tiny MOD written here, rendered by DUMB through the worker's refills and heard in
// the real device output.
#include "tests/sound_capture.h"
#include "tests/temp_dir.h"
#include "tests/tiny_mod.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>

using namespace sound_support;

namespace {

// Plays a tiny MOD through KSound and tells from the pitch of the captured output which order is
// sounding. The fixture holds a device object open and writes the file; the tests then load it,
// set the volume, start a capture and play. The load test also covers refused files and a plain
// sample that receives module calls.
constexpr long kRate = kDeviceRate;

// The pitch heard over a tenth of a second, from the first sound on.
double pitchAtStart(const std::vector<int16_t>& left) {
    const std::size_t start = firstSound(left);
    // A non-fatal check, because gtest's fatal ones need a function that returns void.
    EXPECT_LT(start + kRate / 10, left.size()) << "the module is heard";
    return frequency(left, start + 256, kRate / 10);
}

class SoundModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(KSound::directSoundPtr, nullptr);
        dir.write("tiny.mod", tinyMod());
        path = dir.file("tiny.mod");
    }
    KSound device;
    TempDir dir;
    std::string path;
};

// Works out at about 259 Hz and 518 Hz, an octave apart, so the tolerances of 8 and 12 Hz can't
// confuse the two orders.
const double kLow = 7093789.2 / (2 * 428) / 32, kHigh = 2 * kLow;

// At the device's own rate nothing is resampled between the module and the output.
TEST_F(SoundModule, AFullRateDeviceRendersModulesAtItsRate) {
    ASSERT_EQ(KSound::directSoundPtr->framesPerSecond(), 44100u);
    EXPECT_EQ(gFREQUENCY, 44100.0f);
}

TEST_F(SoundModule, PlaysThroughTheWorkerFromItsFirstOrder) {
    KSound module;
    ASSERT_TRUE(module.loadModule(path.c_str()));
    module.setVolume(100);
    // The capture must exist before the play starts, or the first sound could be missed.
    Capture capture(0.9);
    module.playStream(true);
    const std::vector<int16_t> left = capture.left();
    EXPECT_NEAR(pitchAtStart(left), kLow, 8);
    const std::size_t start = firstSound(left);
    EXPECT_NEAR(frequency(left, start + kRate * 4 / 10, kRate / 10), kHigh, 12) << "then the second order";
}

TEST_F(SoundModule, StopRewindsToTheFirstOrderAndPositionMovesTheRenderer) {
    KSound module;
    ASSERT_TRUE(module.loadModule(path.c_str()));
    module.setVolume(100);
    module.playStream(true);
    // Half a second is long enough to be in the second order, so a stop that failed to rewind
    // would replay at the high pitch.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    module.stopModule();
    EXPECT_FALSE(module.isPlaying());
    {
        Capture stopped(0.2);
        EXPECT_TRUE(silent(stopped.left()));
    }
    {
        Capture again(0.4);
        module.playStream(true);
        EXPECT_NEAR(pitchAtStart(again.left()), kLow, 8) << "order 0 after stopModule";
    }
    module.stopModule();
    // Has to follow stopModule, which goes back to order 0 and would undo the move.
    module.setModulePosition(1);
    Capture moved(0.4);
    module.playStream(true);
    EXPECT_NEAR(pitchAtStart(moved.left()), kHigh, 12) << "order 1 after setModulePosition(1)";
}

TEST_F(SoundModule, LoadsOnlyModulesAndLeavesOtherObjectsAlone) {
    dir.write("tiny.wav", monoWav({1, 2, 3}));
    dir.write("short.mod", tinyMod().substr(0, 600));
    // The folder's own dot tells a search for the file's extension from one that stops at an
    // earlier dot.
    mkdir(dir.file("v1.2").c_str(), 0755);
    dir.write("v1.2/tiny.mod", tinyMod());
    struct Case {
        const char* name;
        std::string path;
        bool loads;
    };
    const Case cases[] = {
        {"MOD by extension", dir.file("tiny.mod"), true},
        {"by the file's own extension, not a folder's", dir.file("v1.2/tiny.mod"), true},
        {"an unknown extension", dir.file("tiny.wav"), false},
        {"a MOD cut short", dir.file("short.mod"), false},
        {"a missing file", dir.file("none.xm"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KSound module;
        EXPECT_EQ(module.loadModule(c.path.c_str()), c.loads);
        // Also called after a refused load, where it must leave the object not playing.
        module.playStream(true);
        EXPECT_EQ(module.isPlaying(), c.loads);
    }

    KSound sample;
    ASSERT_TRUE(sample.loadSample(dir.file("tiny.wav").c_str(), 100, false));
    sample.setModulePosition(2);
    sample.stopModule();
    sample.fillModBuffer(0);
    // With the output held, render() pulls the frames itself and can compare them exactly.
    KSound::directSoundPtr->holdOutput(true);
    sample.playSample();
    EXPECT_EQ(leftChannel(render(3)), (std::vector<int16_t>{1, 2, 3})) << "a sample is not touched by them";
    KSound::directSoundPtr->holdOutput(false);
}

} // namespace
