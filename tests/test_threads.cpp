// SPDX-License-Identifier: MIT
// Auto-reset events waited on one or several at once, signalled from other threads as the mixer does.
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// Long enough that a wait ending by its time limit instead of the signal cannot pass for a wake.
constexpr uint32_t kLongWaitMs = 20000;

class Events : public ::testing::Test {
protected:
    void SetUp() override {
        for (platform::AutoResetEvent*& event : events) {
            event = platform::createEvent();
            ASSERT_NE(event, nullptr);
        }
    }
    void TearDown() override {
        for (platform::AutoResetEvent* event : events) platform::closeEvent(event);
    }
    // A limit of 0 makes this a poll, but one that consumes: bit i of the result stands for
    // events[i], and a signal it reports is gone for the next call.
    uint32_t look() { return platform::waitEvents(events, 2, 0); }

    // Null from the start, so that TearDown, which runs even when an assertion stops SetUp
    // halfway, never reads an unset pointer.
    platform::AutoResetEvent* events[2] = {};
};

TEST_F(Events, AWaitTakesEverySignalThereIsAndEachOnlyOnce) {
    EXPECT_EQ(look(), 0u);
    platform::setEvent(events[1]);
    EXPECT_EQ(look(), 2u) << "a signal with nobody waiting is kept";
    EXPECT_EQ(look(), 0u) << "and taken by the wait that saw it";
    platform::setEvent(events[0]);
    platform::setEvent(events[1]);
    platform::setEvent(events[1]);
    // Bit 0 and bit 1 together: 1 + 2 = 3.
    EXPECT_EQ(platform::waitEvents(events, 2, 10), 3u) << "both at once; a second signal adds nothing";
    EXPECT_EQ(look(), 0u);
    EXPECT_EQ(platform::waitEvents(events, 2, 20), 0u) << "nothing within the time";

    // The bit follows the place in the array, null entries counted: events[0] stands at index 1
    // here, so its signal reads as 1 << 1 = 2.
    platform::AutoResetEvent* withGap[2] = {nullptr, events[0]};
    platform::setEvent(events[0]);
    EXPECT_EQ(platform::waitEvents(withGap, 2, 0), 2u) << "a null entry never fires";
    // The array holds only two entries, so a count above the limit has to be refused before any
    // entry is read.
    EXPECT_EQ(platform::waitEvents(withGap, platform::kMaxWaitedEvents + 1, 0), 0u);
}

TEST_F(Events, ASignalFromAnotherThreadWakesTheWaitOnEitherEvent) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        // The pause lets the wait below begin first; a signal that came early would be kept and
        // give the same bit.
        std::thread signaller([this, which] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            platform::setEvent(events[which]);
        });
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(platform::waitEvents(events, 2, kLongWaitMs), 1u << which);
        // A wake comes after some 20 ms and a timeout after 20 s, so the 10 s bound tells them
        // apart even on a slow machine.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kLongWaitMs / 2)) << "woken, not timed out";
        signaller.join();
    }
}

TEST_F(Events, TwoWaitersOnOneEventShareItsSignalsOneEach) {
    std::atomic<uint32_t> taken[2] = {};
    std::atomic<int> done{0};
    std::thread waiters[2];
    for (int i = 0; i < 2; ++i) {
        waiters[i] = std::thread([this, &taken, &done, i] {
            // Stored before done is raised, so a counted waiter has its result in place.
            taken[i] = platform::waitEvents(events, 1, kLongWaitMs);
            ++done;
        });
    }
    const Clock::time_point start = Clock::now();
    platform::setEvent(events[0]);
    // The second signal only once the first is taken, so that the two cannot fall together.
    while (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(done, 1) << "one signal wakes one waiter for good";
    platform::setEvent(events[0]);
    for (std::thread& waiter : waiters) waiter.join();
    EXPECT_EQ(taken[0], 1u);
    EXPECT_EQ(taken[1], 1u);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kLongWaitMs / 2));
    EXPECT_EQ(look(), 0u) << "no signal is left over";
}

} // namespace
