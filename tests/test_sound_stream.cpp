// SPDX-License-Identifier: MIT
// OGG streams through the real worker thread and the real device output (SDL's callback, captured).
#include "tests/ogg_encoder.h"
#include "tests/sound_capture.h"
#include "tests/temp_dir.h"

#include "platform/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <pthread.h>
#include <sstream>
#include <sys/resource.h>
#include <thread>

using namespace sound_support;

namespace {

// Plays OGG streams while a worker thread refills a buffer of two halves, and judges the result
// from captured output, from frames the test mixes itself, and from the process's own thread list.
// Helpers make and decode tones, sort the output into tone and silence, and read each worker's
// scheduling. The fixture keeps the device open and records message boxes, since a file that isn't
// OGG is reported to the user. Timing matters throughout: captures start before the play they
// measure, and thread counts wait for joined threads to vanish.
constexpr long kRate = kDeviceRate;
// At 44100 frames a second, 440 Hz has a period of about 100 frames, so a window holds some two
// and a half periods and its rms stays near that of the whole tone.
constexpr std::size_t kWindow = 256;
// A half of the stream buffer and a device period, in frames.
constexpr std::size_t kHalf = 4096;
constexpr std::size_t kPeriod = 512;

// Stereo tone of `seconds` at `hertz`, each channel at half of full scale.
std::vector<int16_t> stereoTone(double seconds, double hertz) {
    const std::vector<int16_t> mono = sine(static_cast<std::size_t>(seconds * kRate), hertz, 16384);
    std::vector<int16_t> stereo;
    // Each mono value goes in twice, left then right, so the vector holds two values per frame.
    for (int16_t s : mono) stereo.insert(stereo.end(), {s, s});
    return stereo;
}

// Window by window: whether the tone sounds at its level, or silence.
enum class Level { silent, tone, other };
std::vector<Level> levels(const std::vector<int16_t>& left) {
    std::vector<Level> result;
    // A sine of amplitude 16384 has an rms of about 11585; windows from about 9850 to 13320 count
    // as tone. One that straddles an edge falls between the limits and becomes "other". A last
    // part shorter than a window is dropped.
    const double toneRms = 16384 / std::sqrt(2.0);
    for (std::size_t i = 0; i + kWindow <= left.size(); i += kWindow) {
        const double r = rms(std::vector<int16_t>(left.begin() + i, left.begin() + i + kWindow));
        result.push_back(r < 30                                   ? Level::silent
                         : std::abs(r - toneRms) < 0.15 * toneRms ? Level::tone
                                                                  : Level::other);
    }
    return result;
}

// Runs of equal levels, in windows, with the level of each.
std::vector<std::pair<Level, std::size_t>> runs(const std::vector<Level>& levels) {
    std::vector<std::pair<Level, std::size_t>> result;
    for (Level level : levels) {
        if (!result.empty() && result.back().first == level) {
            ++result.back().second;
        } else {
            result.push_back({level, 1});
        }
    }
    return result;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The kernel ids of this process's stream workers, by the name they run under.
std::vector<std::string> streamWorkerTasks() {
    std::vector<std::string> found;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return found;
    while (const dirent* entry = readdir(tasks)) {
        std::string name;
        // A thread may end between the listing and this read; the name then stays empty and the
        // thread isn't counted.
        std::getline(std::ifstream(std::string("/proc/self/task/") + entry->d_name + "/comm"), name);
        if (name == "vumo stream") found.push_back(entry->d_name);
    }
    closedir(tasks);
    return found;
}

// The stream workers of this process, once the count has settled on `expected` (a joined thread
// leaves the task list a moment after the join) or after a second.
int streamWorkers(int expected) {
    int count = static_cast<int>(streamWorkerTasks().size());
    // Up to 99 waits of 10 ms. The last count is returned even if it never matched, so the
    // caller's failure shows the real number.
    for (int attempt = 1; attempt < 100 && count != expected; ++attempt) {
        sleepMs(10);
        count = static_cast<int>(streamWorkerTasks().size());
    }
    return count;
}

// A task's scheduling policy (0 normal, 2 round-robin) and nice value, from its stat line.
struct Scheduling {
    int policy = -1;
    int nice = 0;
};
Scheduling schedulingOf(const std::string& task) {
    std::string stat;
    std::getline(std::ifstream("/proc/self/task/" + task + "/stat"), stat);
    // The fields after the name, which may hold spaces, are counted from the state, field 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::vector<std::string> field{std::istream_iterator<std::string>(fields),
                                   std::istream_iterator<std::string>()};
    // A line too short to hold the policy gives the default -1, which matches no real policy.
    if (field.size() <= 41 - 3) return {};
    return {std::atoi(field[41 - 3].c_str()), std::atoi(field[19 - 3].c_str())};
}

// What the host grants a thread of this process, tried on a thread of the test's own.
enum class Grant { realTime, lowerNice, nothing };
Grant priorityGranted() {
    Grant grant = Grant::nothing;
    // Tried on a thread of its own because on Linux both calls change just the calling thread, and
    // the change ends with it. Real time is tried first, being the stronger grant. The join comes
    // before `grant` is read.
    std::thread probe([&grant] {
        sched_param param{};
        param.sched_priority = 1;
        if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) {
            grant = Grant::realTime;
        } else if (setpriority(PRIO_PROCESS, 0, getpriority(PRIO_PROCESS, 0) - 1) == 0) {
            grant = Grant::lowerNice;
        }
    });
    probe.join();
    return grant;
}

// The PCM the decoder gives for an OGG file, interleaved, with a decoder of the test's own.
std::vector<int16_t> decoded(const std::string& path) {
    std::vector<int16_t> pcm;
    OggVorbis_File decoder;
    if (ov_fopen(path.c_str(), &decoder) != 0) return pcm;
    char chunk[4096];
    int section = 0;
    // ov_read may return less than a full chunk, so each piece is appended at the current end. It
    // returns 0 at the end of the data and a negative number on an error, and both end the loop.
    // The arguments ask for little-endian, 2-byte, signed samples.
    for (long bytes; (bytes = ov_read(&decoder, chunk, sizeof chunk, 0, 2, 1, &section)) > 0;) {
        const std::size_t at = pcm.size();
        pcm.resize(at + static_cast<std::size_t>(bytes) / sizeof(int16_t));
        std::memcpy(pcm.data() + at, chunk, static_cast<std::size_t>(bytes));
    }
    ov_clear(&decoder);
    return pcm;
}

std::vector<int16_t> joined(std::initializer_list<std::vector<int16_t>> parts) {
    std::vector<int16_t> all;
    for (const std::vector<int16_t>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

::testing::AssertionResult sameFrames(const std::vector<int16_t>& heard, const std::vector<int16_t>& wanted) {
    // Lengths are compared first because std::mismatch reads the second range as far as the first
    // one reaches.
    if (heard.size() != wanted.size()) {
        return ::testing::AssertionFailure()
               << heard.size() / 2 << " frames heard, " << wanted.size() / 2 << " wanted";
    }
    const auto differ = std::mismatch(heard.begin(), heard.end(), wanted.begin());
    if (differ.first == heard.end()) return ::testing::AssertionSuccess();
    // Two values make a frame, so a difference at value 9 is reported as frame 4.
    return ::testing::AssertionFailure() << "frame " << (differ.first - heard.begin()) / 2 << " differs";
}

std::string gBoxTitle, gBoxText;
// Copies the text, so the test can compare it after the call has returned.
void recordBox(const char* title, const char* text) {
    gBoxTitle = title;
    gBoxText = text;
}

class SoundStream : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(KSound::directSoundPtr, nullptr);
        platform::setMessageBoxHandler(recordBox);
        // The strings are globals and would otherwise carry a box over from the test before.
        gBoxTitle.clear();
        gBoxText.clear();
    }
    void TearDown() override { platform::setMessageBoxHandler(nullptr); }
    std::string put(const std::string& name, const std::string& image) {
        dir.write(name, image);
        return dir.file(name);
    }
    std::string tone(const std::string& name, double seconds, double hertz = 440) {
        return put(name, encodeOgg(stereoTone(seconds, hertz), 2, kRate));
    }

    KSound device;
    TempDir dir;
};

TEST_F(SoundStream, LoopingStreamCarriesTheToneWithOneShortGapAtTheEndOfTheData) {
    KSound music;
    ASSERT_TRUE(music.loadStream(tone("tone.ogg", 1.0).c_str()));
    music.setVolume(100);
    // Long enough for one second of tone, the gap and the start of the second round, but over
    // before the second gap, which would come about two seconds after the first sound.
    Capture capture(1.8);
    music.playStream(true);
    const std::vector<int16_t> left = capture.left();
    const std::size_t start = firstSound(left);
    ASSERT_LT(start, left.size() / 2) << "the music starts within the first refills";

    const auto pattern = runs(levels(std::vector<int16_t>(left.begin() + start, left.end())));
    // Tone, one gap shorter than a half (4096 frames), tone again; window edges may read as "other".
    std::vector<std::pair<Level, std::size_t>> sounding;
    for (const auto& run : pattern) {
        // Dropping "other" doesn't join its neighbours: a click inside the tone leaves two tone
        // runs, and the count of three below fails.
        if (run.first != Level::other) sounding.push_back(run);
    }
    ASSERT_GE(sounding.size(), 3u);
    EXPECT_EQ(sounding[0].first, Level::tone);
    EXPECT_NEAR(sounding[0].second * kWindow, kRate, 2 * kWindow + 2048) << "a second of tone before the gap";
    // The data ends partway through a half and the rest of that half is silent. With 44100 frames,
    // ten halves take 40960 and the last 3140 leave 956 silent.
    EXPECT_EQ(sounding[1].first, Level::silent);
    EXPECT_LE(sounding[1].second * kWindow, 4096u) << "the rest of one half at most";
    EXPECT_EQ(sounding[2].first, Level::tone);
    EXPECT_EQ(sounding.size(), 3u) << "no gap but the one at the end of the data";
    EXPECT_NEAR(frequency(left, start + 4096, kRate / 2), 440, 5);
}

TEST_F(SoundStream, PlayingOnceStopsAndClearsAtTheEndOfTheData) {
    KSound music;
    ASSERT_TRUE(music.loadStream(tone("short.ogg", 0.3).c_str()));
    music.setVolume(100);
    Capture capture(1.0);
    music.playStream(false);
    const std::vector<int16_t> left = capture.left();
    const std::size_t start = firstSound(left);
    ASSERT_LT(start, left.size());
    // On the reversed copy, firstSound gives the length of the silence at the end. Taking that and
    // the silence before the start from the total leaves the stretch that was heard.
    const std::size_t heard =
        left.size() - firstSound(std::vector<int16_t>(left.rbegin(), left.rend())) - start;
    EXPECT_LT(heard, static_cast<std::size_t>(0.3 * kRate)) << "what was decoded past the stop is not heard";
    // The tone is about 13230 frames, so up to three halves may be lost to the stop, but something
    // must have sounded.
    EXPECT_GT(heard, static_cast<std::size_t>(0.3 * kRate) - 3 * 4096);
    // 8192 frames are both halves of the buffer, so a buffer still going round with old sound
    // would be heard here.
    EXPECT_TRUE(silent(std::vector<int16_t>(left.end() - 8192, left.end())));
    EXPECT_FALSE(music.isPlaying());

    Capture again(0.6);
    music.playStream(false);
    EXPECT_LT(firstSound(again.left()), static_cast<std::size_t>(0.6 * kRate))
        << "and plays again on request";
}

TEST_F(SoundStream, StopSilencesAtOnceAndPlayStartsAgainFromTheBeginning) {
    // 440 Hz for half a second, then 880 Hz: which one sounds tells where the decoder stands.
    std::vector<int16_t> music = stereoTone(0.5, 440), high = stereoTone(1.0, 880);
    music.insert(music.end(), high.begin(), high.end());
    KSound stream;
    ASSERT_TRUE(stream.loadStream(put("two.ogg", encodeOgg(music, 2, kRate)).c_str()));
    stream.setVolume(100);
    stream.playStream(true);
    {
        // Counted in played frames, not wall time: a starved device plays less than the clock says.
        Capture playing(1.2);
        const std::vector<int16_t> left = playing.left();
        // 0.6 seconds in is past the change at 0.5, and the 0.2 seconds measured end well before
        // the music does at 1.5.
        const std::size_t past = firstSound(left) + kRate * 3 / 5;
        ASSERT_LT(past + kRate / 5, left.size());
        EXPECT_NEAR(frequency(left, past, kRate / 5), 880, 10);
    }
    // The stream is now in its 880 Hz part, so a play that merely went on would not give 440 Hz
    // below.
    stream.playStream(true);
    {
        Capture replayed(0.5);
        const std::vector<int16_t> left = replayed.left();
        // Skips two halves of the buffer; the measured stretch still ends at frame 12602, before
        // the pitch changes at 22050.
        const std::size_t start = firstSound(left) + 8192;
        ASSERT_LT(start + kRate / 10, left.size());
        EXPECT_NEAR(frequency(left, start, kRate / 10), 440, 10) << "a new worker, from the start";
    }
    stream.stopStream();
    EXPECT_FALSE(stream.isPlaying());
    Capture stopped(0.3);
    const std::vector<int16_t> after = stopped.left();
    // The first 1024 frames, two device periods, are allowed for sound already on its way out.
    EXPECT_TRUE(silent(std::vector<int16_t>(after.begin() + 1024, after.end())));
}

TEST_F(SoundStream, LoadingASampleEndsThePlayingStream) {
    KSound sound;
    ASSERT_TRUE(sound.loadStream(tone("tone.ogg", 1.0).c_str()));
    sound.setVolume(100);
    sound.playStream(true);
    sleepMs(300);
    // The new sample is loaded but not played, so any sound after this could only come from the
    // old stream.
    ASSERT_TRUE(sound.loadSample(put("tick.wav", monoWav({1234, 1234})).c_str(), 100, false));
    EXPECT_FALSE(sound.isPlaying());
    Capture quiet(0.2);
    const std::vector<int16_t> left = quiet.left();
    EXPECT_TRUE(silent(std::vector<int16_t>(left.begin() + 1024, left.end())));
}

TEST_F(SoundStream, AStreamHasOneWorkerFromPlayUntilItIsReplacedOrDeleted) {
    // Waits for workers of earlier tests in the same process to leave the list, so that the counts
    // below start from none.
    ASSERT_EQ(streamWorkers(0), 0);
    {
        KSound music, other;
        ASSERT_TRUE(music.loadStream(tone("tone.ogg", 0.5).c_str()));
        ASSERT_TRUE(other.loadStream(dir.file("tone.ogg").c_str()));
        EXPECT_EQ(streamWorkers(0), 0) << "loading starts no worker";
        music.playStream(true);
        EXPECT_EQ(streamWorkers(1), 1);
        music.playStream(true);
        EXPECT_EQ(streamWorkers(1), 1) << "a new play joins the last play's worker";
        other.playStream(false);
        EXPECT_EQ(streamWorkers(2), 2);
        // Replacing the stream in `other` must end that worker alone; the one for `music` keeps
        // running.
        ASSERT_TRUE(other.loadSample(put("tick.wav", monoWav({1234, 1234})).c_str(), 100, false));
        EXPECT_EQ(streamWorkers(1), 1) << "a sample has no worker";
    }
    EXPECT_EQ(streamWorkers(0), 0) << "deleting a stream joins its worker";
}

// The test mixes the output itself, so the cursor can run on past both notifications before the
// worker refills anything, as it does when the worker is kept from running for a whole half.
TEST_F(SoundStream, AfterBothNotificationsTheWorkerRefillsTheHalfThatCameDue) {
    const std::string path = tone("tone.ogg", 1.0);
    const std::vector<int16_t> tune = decoded(path);
    // Two values per frame, five halves. The comparisons below use halves 0 to 3.
    ASSERT_GE(tune.size(), 2 * 5 * kHalf);
    // Frames `from` to `to` of the tune's half `n`, as one refill puts them into the buffer.
    auto half = [&tune](std::size_t n, std::size_t from = 0, std::size_t to = kHalf) {
        // Half 1, for example, is values 8192 to 16383.
        return std::vector<int16_t>(tune.begin() + 2 * (n * kHalf + from),
                                    tune.begin() + 2 * (n * kHalf + to));
    };
    // Mixes `frames`, then gives the worker ample time to answer what they signalled.
    auto play = [](std::size_t frames) {
        const std::vector<int16_t> heard = render(frames);
        sleepMs(250);
        return heard;
    };
    KSound music;
    ASSERT_TRUE(music.loadStream(path.c_str()));
    music.setVolume(100);
    // Held before the play starts, so the cursor moves only by the frames rendered here.
    KSound::directSoundPtr->holdOutput(true);
    music.playStream(true);
    // 512 frames and then 4096 put the cursor at 4608, which is 512 frames into the buffer's
    // second half. Two steps let the worker answer in between.
    play(kPeriod);
    play(kHalf);
    // From 4608, in half 1: through half 0 and into half 1 again, in one go.
    EXPECT_TRUE(sameFrames(play(2 * kHalf), joined({half(0, kPeriod), half(1), half(0, 0, kPeriod)})))
        << "each refill came in time";
    // The cursor is at 4608 again, and the second half still holds the tune's half 0, of which
    // 3584 frames are left. The first half came due and now holds the tune's half 2. Refilling the
    // half under the cursor as well would have replaced those 3584 frames and put the tune out of
    // order.
    EXPECT_TRUE(sameFrames(play(2 * kHalf - kPeriod), joined({half(0, kPeriod), half(2)})))
        << "the half under the cursor plays on with what it held; the one that came due has the next half";
    EXPECT_TRUE(sameFrames(play(kHalf), half(3))) << "and the tune goes on in order";
    KSound::directSoundPtr->holdOutput(false);
}

TEST_F(SoundStream, TheWorkerRunsAheadOfOrdinaryThreadsWhereTheHostAllows) {
    const Grant grant = priorityGranted();
    KSound music;
    ASSERT_TRUE(music.loadStream(tone("tone.ogg", 0.5).c_str()));
    music.playStream(true);
    // Read once, without waiting: the worker must already carry its name when playStream returns.
    const std::vector<std::string> workers = streamWorkerTasks();
    ASSERT_EQ(workers.size(), 1u);
    const Scheduling worker = schedulingOf(workers[0]);
    switch (grant) {
    case Grant::realTime:
        EXPECT_EQ(worker.policy, SCHED_RR);
        break;
    case Grant::lowerNice:
        EXPECT_EQ(worker.policy, SCHED_OTHER);
        // Compared with the test thread's own nice value, as the process may not have been started
        // at 0.
        EXPECT_LT(worker.nice, getpriority(PRIO_PROCESS, 0));
        break;
    case Grant::nothing:
        EXPECT_EQ(worker.policy, SCHED_OTHER) << "and it plays at the normal priority all the same";
        break;
    }
}

TEST_F(SoundStream, VolumeSetBeforeTheLoadIsAppliedByPlay) {
    KSound music;
    // loadStream takes no volume, unlike loadSample, so the value set here is still in force when
    // the stream plays.
    music.setVolume(50);
    ASSERT_TRUE(music.loadStream(tone("tone.ogg", 0.5).c_str()));
    music.playStream(true);
    EXPECT_EQ(music.getBufferVolume(), -fechnerTable[50]);
    // During play the change reaches the buffer at once, without a new playStream.
    music.setVolume(0);
    EXPECT_EQ(music.getBufferVolume(), -fechnerTable[0]);
}

TEST_F(SoundStream, FilesThatAreNotOggAreRefused) {
    KSound music;
    EXPECT_FALSE(music.loadStream(dir.file("missing.ogg").c_str()));
    EXPECT_EQ(gBoxText, "") << "a missing file is silent";
    struct Case {
        const char* name;
        std::string image;
    };
    // The text begins with the four letters that open an Ogg page, so checking those alone would
    // let it through.
    const Case cases[] = {
        {"a WAV file", monoWav({1, 2, 3, 4})}, {"an empty file", ""}, {"text", "OggS but not"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round, so that the box from the case before can't pass for this one.
        gBoxText.clear();
        EXPECT_FALSE(music.loadStream(put("not.ogg", c.image).c_str()));
        EXPECT_EQ(gBoxTitle, "error");
        EXPECT_EQ(gBoxText, "error could not detect ogg file");
        // Playing and stopping after a refused load must do nothing.
        music.playStream(true);
        music.stopStream();
        EXPECT_FALSE(music.isPlaying());
    }
}

TEST_F(SoundStream, OggSamplesAreDecodedWhole) {
    const std::string image = encodeOgg(stereoTone(0.2, 440), 2, kRate);
    ASSERT_EQ(mkdir(dir.file("folder.ogg").c_str(), 0700), 0);
    struct Case {
        const char* name;
        std::string path;
        bool loads;
    };
    // The first three cases hold the same valid OGG, so only the path decides: ".ogg" in the name
    // or the folder picks the OGG decoder, while ".OGG" goes to the WAV reader, which finds no WAV
    // in it.
    const Case cases[] = {
        {"an .ogg file", put("tick.ogg", image), true},
        {"in a folder named .ogg", put("folder.ogg/tick", image), true},
        {"capital .OGG is read as WAV", put("tick.OGG", image), false},
        {"an OGG that decodes to nothing", put("empty.ogg", encodeOgg({}, 2, kRate)), false},
        {"a WAV named .ogg", put("wav.ogg", monoWav({1, 2})), false},
        {"a missing .ogg", dir.file("none.ogg"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KSound sound;
        EXPECT_EQ(sound.loadSample(c.path.c_str(), 100, false), c.loads);
    }

    KSound sample;
    // The file was written when the table above was built.
    ASSERT_TRUE(sample.loadSample(dir.file("tick.ogg").c_str(), 100, false));
    KSound::directSoundPtr->holdOutput(true);
    sample.playSample();
    // Renders about 11025 frames of a tone that lasts 8820: frames 1000 to 8000 lie inside it and
    // the last 1000 after its end.
    const std::vector<int16_t> left = leftChannel(render(static_cast<std::size_t>(0.25 * kRate)));
    KSound::directSoundPtr->holdOutput(false);
    EXPECT_NEAR(frequency(left, 1000, 7000), 440, 10);
    EXPECT_NEAR(rms(std::vector<int16_t>(left.begin() + 1000, left.begin() + 8000)), 16384 / std::sqrt(2.0),
                1000);
    EXPECT_TRUE(silent(std::vector<int16_t>(left.end() - 1000, left.end()))) << "played once";
}

TEST_F(SoundStream, TheInMemoryFileReadsSeeksAndTellsWithinItsImage) {
    KSound music;
    ASSERT_TRUE(music.loadStream(tone("tone.ogg", 0.2).c_str()));
    // Seeking to the end and asking for the position gives the image's size. It leaves the
    // position there, hence the seek back to 0 before reading.
    const long size = [&] {
        KSound::oggMemSeek(&music, 0, SEEK_END);
        return KSound::oggMemTell(&music);
    }();
    ASSERT_GT(size, 10);
    std::vector<char> into(size + 16);
    KSound::oggMemSeek(&music, 0, SEEK_SET);
    EXPECT_EQ(KSound::oggMemRead(into.data(), 1, size - 1, &music), size_t(size - 1));
    // One byte is left of the 16 asked for, so a read near the end is shortened and doesn't fail;
    // the next one returns 0.
    EXPECT_EQ(KSound::oggMemRead(into.data(), 1, 16, &music), 1u) << "the last byte still comes";
    EXPECT_EQ(KSound::oggMemRead(into.data(), 1, 16, &music), 0u);

    struct Seek {
        const char* name;
        ogg_int64_t offset;
        int whence;
        long position;
    };
    // The order matters, since "onward" starts from the 5 reached before it and ends at 8. Targets
    // outside the image land at its end, even those below zero, and the seek still returns 0. An
    // offset of 2^32 + 2 keeps only its low 32 bits, which are 2.
    const Seek seeks[] = {
        {"from the start", 5, SEEK_SET, 5},
        {"onward", 3, SEEK_CUR, 8},
        {"from the end", -4, SEEK_END, size - 4},
        {"past the end", 100, SEEK_END, size},
        {"below zero", -50, SEEK_SET, size},
        {"only the low 32 bits", (ogg_int64_t{1} << 32) + 2, SEEK_SET, 2},
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(KSound::oggMemSeek(&music, s.offset, s.whence), 0);
        EXPECT_EQ(KSound::oggMemTell(&music), s.position);
    }
    EXPECT_EQ(KSound::oggMemTell(nullptr), -1);
    EXPECT_EQ(KSound::oggMemSeek(nullptr, 0, SEEK_SET), -1);
    // The return type is unsigned, so the error value -1 appears as the largest size_t.
    EXPECT_EQ(KSound::oggMemRead(into.data(), 1, 1, nullptr), size_t(-1));
}

} // namespace
