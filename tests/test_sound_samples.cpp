// SPDX-License-Identifier: MIT
// Samples through the real device and mixer: WAV images of every kind, playing, volume, mixing.
#include "tests/sound_support.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace sound_support;

namespace {

// Checks samples frame by frame: the fixture holds the device's output back, so the mixer advances
// only when a test calls render(), and results can be compared exactly. Tests write a WAV image
// with put(), load it into a KSound, play it and compare the rendered frames. A derived fixture
// measures the level of a sine at a given volume and compares it with a table of attenuations. The
// device object must outlive the sounds under test, since they share its output.
class SoundSamples : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(KSound::directSoundPtr, nullptr) << "the dummy audio driver should open";
        KSound::directSoundPtr->holdOutput(true);
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp failed fatally, so the pointer may still be null
        // here.
        if (KSound::directSoundPtr) KSound::directSoundPtr->holdOutput(false);
    }
    std::string put(const std::string& name, const std::string& image) {
        dir.write(name, image);
        return dir.file(name);
    }

    KSound device; // keeps the shared device open for the whole test
    TempDir dir;
};

// Eight distinct values, so a frame that is lost, repeated or shifted shows up.
const std::vector<int16_t> kRamp = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};

TEST_F(SoundSamples, WavImagesLoadOrFail) {
    const std::string pcm = pcm16(kRamp);
    const std::string validFmt = fmtChunk(1, 44100, 16);
    const std::string badFmt = fmtChunk(1, 44100, 16, 3);
    struct Case {
        const char* name;
        std::string image;
        bool loads;
    };
    // The reader looks for tags and doesn't walk the chunks, which is why a fmt inside LIST
    // counts. The samples are 16 bytes: "one past the end" declares 17, and 2^31 doesn't fit a
    // signed 32-bit integer. The three-channel image gets 2 more bytes, making 18, or three whole
    // frames of 6, so only the channel count can be the reason for refusing it.
    const Case cases[] = {
        {"plain PCM", riff(validFmt + dataChunk(pcm)), true},
        {"8-bit stereo PCM", riff(fmtChunk(2, 22050, 8) + dataChunk(std::string(16, '\x80'))), true},
        {"no RIFF header at all", validFmt + dataChunk(pcm), true},
        {"data before fmt", riff(dataChunk(pcm) + validFmt), false},
        {"fmt tag inside an earlier chunk is the one used",
         riff(chunk("LIST", validFmt) + badFmt + dataChunk(pcm)), true},
        {"a bad fmt inside an earlier chunk wins too",
         riff(chunk("LIST", badFmt) + validFmt + dataChunk(pcm)), false},
        {"no data tag", riff(validFmt), false},
        {"data length 0", riff(validFmt + dataChunk("")), false},
        {"data length 2^31", riff(validFmt) + "data" + le32(0x80000000u) + pcm, false},
        {"data length one past the end", riff(validFmt) + "data" + le32(uint32_t(pcm.size() + 1)) + pcm,
         false},
        {"data length field cut by the end", riff(validFmt) + "data" + le16(16), false},
        {"fmt record cut by the end", "fmt " + le32(16) + fmtBody(1, 44100, 16).substr(0, 10), false},
        {"a format of three channels", riff(fmtChunk(3, 44100, 16) + dataChunk(pcm + pcm.substr(0, 2))),
         false},
        {"0 bytes", "", false},
        {"1 byte", "d", false},
        {"5 bytes", "data\x01", false},
        {"6 bytes", "data\x01\x00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KSound sound;
        EXPECT_EQ(sound.loadSample(put("sample.wav", c.image).c_str(), 200, false), c.loads);
        // Called after failed loads as well. With the output held, even an 8-frame sample can't
        // run out before isPlaying() is asked.
        sound.playSample();
        EXPECT_EQ(sound.isPlaying(), c.loads);
    }
}

// The test is for ".ogg" anywhere in the path, in small letters: "tunes.ogg/effect.wav" matches
// through its folder, while "effect.OGG" doesn't match and its WAV contents load.
TEST_F(SoundSamples, PathsChooseTheDecoderByASubstring) {
    const std::string wav = monoWav(kRamp);
    ASSERT_EQ(mkdir(dir.file("tunes.ogg").c_str(), 0700), 0);
    KSound sound;
    EXPECT_FALSE(sound.loadSample(dir.file("missing.wav").c_str(), 200, false));
    EXPECT_FALSE(sound.loadSample(put("tunes.ogg/effect.wav", wav).c_str(), 200, false))
        << "a folder named .ogg sends the file to the OGG decoder";
    EXPECT_TRUE(sound.loadSample(put("effect.OGG", wav).c_str(), 200, false)) << "capitals are read as WAV";
    EXPECT_FALSE(sound.loadSample(dir.path().c_str(), 200, false)) << "a directory is no file";
}

TEST_F(SoundSamples, PlaysTheSampleExactlyAndStopsAtItsEnd) {
    KSound sound;
    ASSERT_TRUE(sound.loadSample(put("ramp.wav", monoWav(kRamp)).c_str(), 100, false));
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_TRUE(silent(render(16))) << "loaded, not yet played";
    sound.playSample();
    // Frames come interleaved, so 12 frames are 24 values. The 8 mono frames, copied to both
    // sides, fill values 0 to 15, and silence starts at value 16.
    const std::vector<int16_t> out = render(12);
    for (std::size_t i = 0; i < kRamp.size(); ++i) {
        EXPECT_EQ(out[2 * i], kRamp[i]) << "left, frame " << i;
        EXPECT_EQ(out[2 * i + 1], kRamp[i]) << "right, frame " << i;
    }
    EXPECT_TRUE(silent(std::vector<int16_t>(out.begin() + 16, out.end())));
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(SoundSamples, PlayingAgainRestartsAndLoopingWraps) {
    KSound once, looped;
    ASSERT_TRUE(once.loadSample(put("once.wav", monoWav(kRamp)).c_str(), 100, false));
    ASSERT_TRUE(looped.loadSample(put("loop.wav", monoWav({-100, -200, -300})).c_str(), 100, true));
    once.playSample();
    // Leaves the sample at its sixth frame; without a restart the next values would be 6000 and
    // 7000.
    render(5);
    once.playSample();
    EXPECT_EQ(leftChannel(render(2)), (std::vector<int16_t>{1000, 2000})) << "restarted from its first frame";
    // Runs the remaining six frames out, so that they aren't mixed into the loop heard next.
    render(kRamp.size());

    looped.playSample();
    EXPECT_EQ(leftChannel(render(7)), (std::vector<int16_t>{-100, -200, -300, -100, -200, -300, -100}));
    EXPECT_TRUE(looped.isPlaying());
}

TEST_F(SoundSamples, ResamplesLinearlyConvertsEightBitsAndClips) {
    KSound slow, eightBit, loud1, loud2;
    // At 22050 Hz each output frame moves half a source frame: output 1 lies at 0.5, between 0 and
    // 1000, and gives 500.
    ASSERT_TRUE(slow.loadSample(put("slow.wav", monoWav({0, 1000, 2000, 3000}, 22050)).c_str(), 100, false));
    slow.playSample();
    EXPECT_EQ(leftChannel(render(6)), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500}));
    // Four source frames last 8 output frames and 6 were taken; this finishes the voice before the
    // next one plays.
    render(8);

    // Stereo unsigned 8-bit: 128 is the rest level, each step is 256 in 16-bit units.
    const std::string bytes = {char(0x80), char(0x81), char(0x7f), char(0xff)};
    ASSERT_TRUE(eightBit.loadSample(put("8bit.wav", riff(fmtChunk(2, 44100, 8) + dataChunk(bytes))).c_str(),
                                    100, false));
    eightBit.playSample();
    // Left and right alternate: the first frame is 0 and 256, the second -256 and (255 - 128) *
    // 256 = 32512.
    EXPECT_EQ(render(2), (std::vector<int16_t>{0, 256, -256, 32512}));

    const std::string full = monoWav({30000, -30000});
    ASSERT_TRUE(loud1.loadSample(put("loud1.wav", full).c_str(), 100, false));
    ASSERT_TRUE(loud2.loadSample(put("loud2.wav", full).c_str(), 100, false));
    loud1.playSample();
    loud2.playSample();
    // The sums are 60000 and -60000. Kept in 16 bits without clipping, the first would wrap to
    // -5536.
    EXPECT_EQ(leftChannel(render(2)), (std::vector<int16_t>{32767, -32768}))
        << "two voices summed and clipped";
}

TEST_F(SoundSamples, ALoopResampledBetweenFramesRunsItsLastFrameIntoItsFirst) {
    KSound slow;
    ASSERT_TRUE(slow.loadSample(put("slow.wav", monoWav({0, 1000, 2000, 3000}, 22050)).c_str(), 100, true));
    slow.playSample();
    // Output frame 7 lies at source position 3.5, between 3000 and the first frame's 0, hence
    // 1500; frame 8 is back at the start.
    EXPECT_EQ(leftChannel(render(10)),
              (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500}))
        << "halfway between the last frame and the first";
}

// The level of a full-scale sine through the mixer, in dB against the sine itself.
class SoundVolume : public SoundSamples {
protected:
    double levelAt(int channelVolume) {
        const std::vector<int16_t> tone = sine(4410, 1000, 32767);
        KSound sound;
        // Loaded at 200, which plays at full level, so a setVolume that had no effect would be
        // heard as 0 dB.
        EXPECT_TRUE(sound.loadSample(put("tone.wav", monoWav(tone)).c_str(), 200, false));
        sound.playSample();
        // Must come after the load, which sets the channel volume itself.
        sound.setVolume(channelVolume);
        const std::vector<int16_t> out = leftChannel(render(tone.size()));
        if (channelVolume >= 100) {
            EXPECT_EQ(out, tone) << "full level is unity gain";
        }
        // Zero has no logarithm, so -1000 stands for complete silence; no audible level comes near
        // it.
        return rms(out) == 0 ? -1000 : decibels(rms(out) / rms(tone));
    }
};

TEST_F(SoundVolume, FollowsTheFechnerTable) {
    struct Case {
        const char* name;
        int volume;
        double decibels;
    };
    // The scale is far from linear: -18.62 dB at 50 percent is about 0.117 of the amplitude, not
    // half.
    const Case cases[] = {
        {"100 percent is unity", 100, 0.0},
        {"200 percent saturates at full level", 200, 0.0},
        {"50 percent", 50, -18.62},
        {"1 percent", 1, -66.23},
        {"99 percent", 99, -2.0},
        {"0 percent is silence", 0, -1000},
        {"a negative product is silence", -40, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(levelAt(c.volume), c.decibels, 0.05);
    }
}

// Attenuation in hundredths of a decibel for each volume percent, as the game has always sounded.
const int32_t kAttenuation[101] = {
    10000, 6623, 5623, 5495, 5370, 5248, 5129, 5012, 4898, 4786, 4677, 4571, 4467, 4365, 4266, 4169, 4074,
    3981,  3890, 3802, 3715, 3631, 3548, 3467, 3388, 3311, 3236, 3162, 3090, 3020, 2951, 2884, 2818, 2754,
    2692,  2630, 2570, 2512, 2455, 2399, 2344, 2291, 2239, 2188, 2138, 2089, 2042, 1995, 1950, 1905, 1862,
    1820,  1778, 1738, 1698, 1660, 1622, 1585, 1549, 1514, 1479, 1445, 1413, 1380, 1349, 1318, 1288, 1259,
    1230,  1202, 1175, 1148, 1122, 1096, 1072, 1070, 1068, 1066, 1064, 1062, 1060, 1058, 1056, 1054, 1052,
    1050,  1048, 1046, 1044, 1042, 1040, 1038, 1032, 1030, 1028, 1000, 800,  600,  400,  200,  0};

TEST_F(SoundVolume, EveryPercentIsHeardAtItsAttenuation) {
    for (int percent = 0; percent <= 100; ++percent) {
        SCOPED_TRACE(percent);
        const double heard = levelAt(percent);
        // Entry 0 is 100 dB down, which leaves a full-scale sine at about 0.33 of one 16-bit step,
        // so nothing is heard and silence is expected in place of the table's value.
        EXPECT_NEAR(heard, percent == 0 ? -1000 : -kAttenuation[percent] / 100.0, 0.05);
    }
    KSound sound;
    ASSERT_TRUE(sound.loadSample(put("v.wav", monoWav(kRamp)).c_str(), 100, false));
    sound.playSample();
    // The heard level is only checked to 0.05 dB, too coarse to tell neighbours such as 1068 and
    // 1066 apart. The buffer's own volume is compared exactly.
    for (int percent = 0; percent <= 100; ++percent) {
        sound.setVolume(percent);
        EXPECT_EQ(sound.getBufferVolume(), -kAttenuation[percent]) << percent << " percent, to the hundredth";
    }
}

TEST_F(SoundVolume, IsStoredWithoutABufferAndAppliedOnPlay) {
    KSound sound;
    sound.setVolume(50);
    EXPECT_EQ(sound.getVolume(), 50);
    EXPECT_EQ(sound.getBufferVolume(), kSilentVolume) << "nothing loaded";
    ASSERT_TRUE(sound.loadSample(put("v.wav", monoWav(kRamp)).c_str(), 70, false));
    EXPECT_EQ(sound.getVolume(), 70) << "the load sets the channel volume";
    EXPECT_EQ(sound.getBufferVolume(), 0) << "a new buffer is at full level until played";
    sound.playSample();
    EXPECT_EQ(sound.getBufferVolume(), -fechnerTable[70]);
    // More than doubling this number already passes the 32-bit limit of 2147483647, so scaling it
    // before limiting it could turn it negative.
    sound.setVolume(1000000000);
    EXPECT_EQ(sound.getBufferVolume(), 0) << "a huge volume must not overflow into silence";
}

} // namespace
