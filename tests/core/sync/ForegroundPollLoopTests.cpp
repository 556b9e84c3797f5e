/*
 * Checks on virtual time when a poll loop starts its ticks. Each test names the account to follow,
 * or none when the app leaves the front, then moves the clock and counts ticks begun and ticks
 * ended. The tick closure raises one counter, may wait, then raises the other, so a cancelled tick
 * shows as begun and not ended.
 */
#include <gtest/gtest.h>

#include "core/sync/ForegroundPollLoop.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede {
namespace foreground_poll_loop_tests {

struct ForegroundPollLoopTest : ::testing::Test {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    int started = 0;
    int finished = 0;
    // At zero a tick ends in the turn it began; above zero it waits that long, so it can be cut
    // short between the two counters.
    double tickSeconds = 0;
    // Declared after the queue, scheduler and counters its closure uses, so it is destroyed before
    // them.
    ForegroundPollLoop loop{scheduler,
                            [this]() -> Task<void> {
                                ++started;
                                if (tickSeconds > 0) co_await sleep(scheduler, queue, tickSeconds);
                                ++finished;
                            },
                            30};
    const UUID ann = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    const UUID bob = *UUID::parse("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
};

TEST_F(ForegroundPollLoopTest, TicksAtOnceThenThirtySecondsAfterEachTickReturns) {
    tickSeconds = 5;
    loop.follow(ann);
    EXPECT_EQ(started, 1) << "no initial delay";
    scheduler.advance(5, queue);
    EXPECT_EQ(finished, 1);
    // The tick ended at 5 s, so the next is due at 35 s; this stops at 34.9 s.
    scheduler.advance(29.9, queue);
    EXPECT_EQ(started, 1) << "the interval counts from the end of the tick";
    scheduler.advance(0.1, queue);
    EXPECT_EQ(started, 2);
}

TEST_F(ForegroundPollLoopTest, TheSameAccountAgainDoesNotRestart) {
    loop.follow(ann);
    loop.follow(ann);
    EXPECT_EQ(started, 1);
    scheduler.advance(30, queue);
    EXPECT_EQ(started, 2);
}

TEST_F(ForegroundPollLoopTest, LeavingTheActivePhaseEndsTheLoopAndReturningTicksAtOnce) {
    loop.follow(ann);
    loop.follow(std::nullopt);
    scheduler.advance(120, queue);
    EXPECT_EQ(started, 1);
    loop.follow(ann);
    EXPECT_EQ(started, 2);
}

// Minimised and restored twenty times in twenty seconds: no tick beyond the one the
// cadence holds; a restore once the interval has passed ticks at once, and only once.
TEST_F(ForegroundPollLoopTest, RestoresWithinTheIntervalTickNoSoonerThanTheCadence) {
    loop.follow(ann);
    ASSERT_EQ(started, 1);
    // Twenty rounds of 1 s reach 20 s; the 9.9 s and 0.1 s below then reach 30 s.
    for (int restore = 0; restore < 20; ++restore) {
        scheduler.advance(0.5, queue);
        loop.follow(std::nullopt);
        scheduler.advance(0.5, queue);
        loop.follow(ann);
    }
    EXPECT_EQ(started, 1) << "every restore came within 30 seconds of the last tick";
    scheduler.advance(9.9, queue);
    EXPECT_EQ(started, 1);
    scheduler.advance(0.1, queue);
    EXPECT_EQ(started, 2) << "the tick the cadence held, 30 seconds after the first";

    loop.follow(std::nullopt);
    scheduler.advance(45, queue);
    loop.follow(ann);
    EXPECT_EQ(started, 3) << "due: at once";
    loop.follow(std::nullopt);
    loop.follow(ann);
    EXPECT_EQ(started, 3);
    scheduler.advance(30, queue);
    EXPECT_EQ(started, 4) << "and on at the interval";
}

// The interval counts from when a tick returned, or from when leaving the front cut it
// short; another account's loop does not wait for it.
TEST_F(ForegroundPollLoopTest, ATickCutShortCountsFromTheCutAndAnotherAccountDoesNotWait) {
    tickSeconds = 5;
    loop.follow(ann);
    scheduler.advance(2, queue);
    loop.follow(std::nullopt);
    EXPECT_EQ(finished, 0);
    // Cut at 2 s, so the next tick is due at 32 s; this reaches 31 s.
    scheduler.advance(29, queue);
    loop.follow(ann);
    EXPECT_EQ(started, 1) << "29 seconds after the cut";
    scheduler.advance(1, queue);
    EXPECT_EQ(started, 2);

    // The second tick runs from 32 s to 37 s. The first account would now wait until 67 s, yet the
    // other ticks at once.
    scheduler.advance(5, queue);
    loop.follow(std::nullopt);
    loop.follow(bob);
    EXPECT_EQ(started, 3);
}

TEST_F(ForegroundPollLoopTest, AnotherAccountCancelsTheRunningTickAndStartsAfresh) {
    tickSeconds = 5;
    loop.follow(ann);
    loop.follow(bob);
    EXPECT_EQ(started, 2);
    scheduler.advance(5, queue);
    EXPECT_EQ(finished, 1) << "the first account's tick was cancelled";
    // Only the second account's tick ended, at 5 s, so one new tick starts at 35 s; a surviving
    // first loop would add another.
    scheduler.advance(30, queue);
    EXPECT_EQ(started, 3) << "one loop runs, not two";
}

}  // namespace foreground_poll_loop_tests
}  // namespace dovede
