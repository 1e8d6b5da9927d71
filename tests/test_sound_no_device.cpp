// SPDX-License-Identifier: MIT
// With an audio driver that cannot open there is no sound device: loads fail, the rest is harmless.
#include "tests/ogg_encoder.h"
#include "tests/sound_support.h"
#include "tests/temp_dir.h"
#include "tests/tiny_mod.h"

#include "platform/system.h"

#include <gtest/gtest.h>

using namespace sound_support;

namespace {

// Runs one pass over KSound with no device open: four loads must fail, and the playing, stopping,
// filling and volume calls must do no harm. A message box handler counts boxes, so a failure shown
// to the user is noticed.
int gBoxes = 0;
void countBox(const char*, const char*) {
    ++gBoxes;
}

TEST(SoundWithoutDevice, LoadsFailAndEverythingElseIsHarmless) {
    // Installed before the first KSound exists, so a box raised while the device fails to open is
    // counted too.
    platform::setMessageBoxHandler(countBox);
    TempDir dir;
    dir.write("tone.wav", monoWav(sine(441, 1000, 10000)));
    dir.write("tune.mod", tinyMod());
    dir.write("tune.ogg", encodeOgg(sine(4410, 440, 10000), 1, 44100));
    {
        // The inner block destroys both objects before the instance count is read; objects that
        // failed to open a device must still balance it.
        KSound sound;
        EXPECT_EQ(KSound::directSoundPtr, nullptr);
        EXPECT_FALSE(sound.loadSample(dir.file("tone.wav").c_str(), 200, false));
        EXPECT_FALSE(sound.loadModule(dir.file("tune.mod").c_str()));
        EXPECT_FALSE(sound.loadStream(dir.file("tune.ogg").c_str()));
        EXPECT_FALSE(sound.loadSample(dir.file("tune.ogg").c_str(), 200, false));
        KSound second;
        EXPECT_EQ(KSound::directSoundPtr, nullptr) << "each new object tries again, and fails again";
        sound.playSample();
        sound.playStream(true);
        sound.stopStream();
        sound.stopModule();
        sound.setModulePosition(3);
        sound.fillOggBuffer(0);
        sound.fillModBuffer(1);
        sound.setVolume(55);
        EXPECT_EQ(sound.getVolume(), 55) << "the channel volume is still recorded";
        EXPECT_FALSE(sound.isPlaying());
    }
    EXPECT_EQ(KSound::_instanceCount, 0);
    EXPECT_EQ(gBoxes, 0) << "nothing is shown to the user";
    platform::setMessageBoxHandler(nullptr);
}

} // namespace
