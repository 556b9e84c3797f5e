#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/ThreadPoolBackgroundExecutor.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede {
namespace runtime_doubles_tests {

const Instant start = Instant::fromReferenceSeconds(801144000);

TEST(ManualMainQueue, RunsInPostingOrderAndQueuesNestedPostsBehindEarlierOnes) {
    ManualMainQueue queue;
    std::vector<std::string> log;
    queue.post([&] {
        log.push_back("a");
        queue.post([&] { log.push_back("a.1"); });
        queue.post([&] {
            log.push_back("a.2");
            queue.post([&] { log.push_back("a.2.1"); });
        });
        log.push_back("a end");  // the nested posts have not run inside `a`
    });
    queue.post([&] { log.push_back("b"); });

    EXPECT_TRUE(log.empty());  // nothing runs on post
    EXPECT_EQ(queue.pendingCount(), 2u);
    EXPECT_TRUE(queue.runOne());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a end"}));
    // The four are b, a.1, a.2 and a.2.1: runUntilIdle also runs and counts what is posted while
    // it is running.
    EXPECT_EQ(queue.runUntilIdle(), 4u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a end", "b", "a.1", "a.2", "a.2.1"}));
    EXPECT_FALSE(queue.runOne());
    EXPECT_EQ(queue.runUntilIdle(), 0u);
}

TEST(ManualMainQueue, KnowsWhenAClosureOfItsOwnIsRunning) {
    ManualMainQueue queue;
    bool insideClosure = false;
    queue.post([&] { insideClosure = queue.isRunningClosure(); });
    EXPECT_FALSE(queue.isRunningClosure());
    queue.runUntilIdle();
    EXPECT_TRUE(insideClosure);
    EXPECT_FALSE(queue.isRunningClosure());
}

TEST(ManualMainQueue, DropsClosuresLeftAtTeardownWithoutRunningThem) {
    auto resource = std::make_shared<int>(0);
    bool ran = false;
    {
        ManualMainQueue queue;
        // The closure holds its own copy of the pointer, hence a count of 2. The count falling
        // back to 1 after the block shows that the closure was destroyed, and the flag that it
        // never ran.
        queue.post([&ran, resource] { ran = true; });
        EXPECT_EQ(resource.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(resource.use_count(), 1);
}

TEST(ManualMainQueue, AcceptsPostsFromOtherThreads) {
    ManualMainQueue queue;
    std::atomic<int> ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) queue.post([&] { ++ran; });
        });
    }
    // Joining first makes the count exact: all 4 * 250 posts are in the queue before it is run,
    // and the closures then run on this thread.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(queue.runUntilIdle(), 1000u);
    EXPECT_EQ(ran, 1000);
}

struct Fired {
    std::string name;
    double atSeconds;  // since the scheduler's start
    friend bool operator==(const Fired&, const Fired&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fired.
// It makes a failed comparison print as "poll@30".
void PrintTo(const Fired& fired, std::ostream* out) { *out << fired.name << "@" << fired.atSeconds; }

class VirtualSchedulerTest : public ::testing::Test {
protected:
    // The caller must keep the returned handle, since dropping it cancels the timer. The time is
    // read from the scheduler inside the closure, so it is the clock at firing and not the time
    // asked for.
    TimerHandle at(double delay, std::string name) {
        return scheduler.schedule(delay, [this, name] { fired.push_back({name, scheduler.now().secondsSince(start)}); });
    }

    VirtualScheduler scheduler{start};
    std::vector<Fired> fired;
};

TEST_F(VirtualSchedulerTest, FiresDueTimersInDueOrderAtTheirOwnTimes) {
    std::vector<TimerHandle> timers;
    timers.push_back(at(30, "poll"));
    timers.push_back(at(0.45, "autosave"));
    timers.push_back(at(5, "debounce"));
    timers.push_back(at(5, "debounce twin"));  // same due time: scheduling order
    timers.push_back(at(0, "now"));
    timers.push_back(at(-3, "overdue"));       // fires as soon as possible, not in the past

    EXPECT_EQ(scheduler.pendingCount(), 6u);
    // Advancing by nothing still fires what is already due. The delay of -3 counts as due now, so
    // "overdue" comes after "now" by scheduling order and is recorded at 0.
    scheduler.advance(0);
    EXPECT_EQ(fired, (std::vector<Fired>{{"now", 0}, {"overdue", 0}}));

    scheduler.advance(5);
    EXPECT_EQ(fired, (std::vector<Fired>{{"now", 0}, {"overdue", 0}, {"autosave", 0.45}, {"debounce", 5}, {"debounce twin", 5}}));
    EXPECT_EQ(scheduler.now(), start.addingSeconds(5));
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    EXPECT_EQ(scheduler.nextDueTime(), start.addingSeconds(30));
    EXPECT_TRUE(timers[0].isPending());
    EXPECT_FALSE(timers[1].isPending());

    // 5 + 24.999 leaves the clock just short of 30, and the next 0.001 reaches it: a timer fires
    // when its due time is reached, not only once it is passed.
    scheduler.advance(24.999);
    EXPECT_EQ(fired.size(), 5u);
    scheduler.advance(0.001);
    EXPECT_EQ(fired.back(), (Fired{"poll", 30}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_EQ(scheduler.nextDueTime(), std::nullopt);
}

TEST_F(VirtualSchedulerTest, FiresTimersScheduledByFiredClosuresWhenTheyFallDueInTheWindow) {
    // A retry with growing delays: 2, 6, 18 seconds after each failure.
    std::vector<TimerHandle> retries;
    // A std::function can call itself through its own name. The inner closure copies delay,
    // because the parameter is gone by the time the timer fires, and the handles go into a vector
    // outside so that the timers stay alive.
    std::function<void(double)> retryAfter = [&](double delay) {
        retries.push_back(scheduler.schedule(delay, [&, delay] {
            fired.push_back({"retry", scheduler.now().secondsSince(start)});
            if (delay < 18) retryAfter(delay * 3);
        }));
    };
    retryAfter(2);

    // The second delay counts from the firing at 2, not from the end of the window, so it falls
    // due at 2 + 6 = 8. The third is due at 8 + 18 = 26, which the next advance of 16 just
    // reaches.
    scheduler.advance(10);
    EXPECT_EQ(fired, (std::vector<Fired>{{"retry", 2}, {"retry", 8}}));
    EXPECT_EQ(scheduler.now(), start.addingSeconds(10));
    scheduler.advance(16);
    EXPECT_EQ(fired, (std::vector<Fired>{{"retry", 2}, {"retry", 8}, {"retry", 26}}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(VirtualSchedulerTest, CancellingIsIdempotentAndHarmlessAfterFiring) {
    TimerHandle cancelledEarly = at(1, "cancelled early");
    TimerHandle firing = at(1, "fires");
    cancelledEarly.cancel();
    cancelledEarly.cancel();
    EXPECT_FALSE(cancelledEarly.isPending());
    EXPECT_EQ(scheduler.pendingCount(), 1u);

    scheduler.advance(1);
    EXPECT_EQ(fired, (std::vector<Fired>{{"fires", 1}}));
    firing.cancel();  // after it fired
    firing.cancel();
    scheduler.advance(10);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(VirtualSchedulerTest, DroppingOrReplacingAHandleCancelsItsTimer) {
    {
        TimerHandle dropped = at(1, "dropped");
    }
    TimerHandle replaced = at(1, "replaced");
    // Assigning over a handle cancels the timer it held, so nothing fires at 1.
    replaced = at(2, "replacement");
    TimerHandle movedFrom = at(3, "moved");
    TimerHandle movedTo = std::move(movedFrom);
    movedFrom.cancel();  // empty after the move: cancels nothing

    scheduler.advance(5);
    EXPECT_EQ(fired, (std::vector<Fired>{{"replacement", 2}, {"moved", 3}}));
}

TEST_F(VirtualSchedulerTest, AClosureMayCancelItsOwnAndOtherTimers) {
    TimerHandle later = at(2, "later");
    TimerHandle self;
    // The handle is declared before the closure that refers to it. Cancelling it from inside must
    // not destroy the running closure, which still uses its captures afterwards to cancel the
    // other timer and record itself.
    self = scheduler.schedule(1, [&] {
        self.cancel();
        later.cancel();
        fired.push_back({"self", scheduler.now().secondsSince(start)});
    });
    scheduler.advance(3);
    EXPECT_EQ(fired, (std::vector<Fired>{{"self", 1}}));
}

TEST(VirtualScheduler, HandlesOutliveTheSchedulerAndTeardownDropsPendingClosures) {
    auto resource = std::make_shared<int>(0);
    TimerHandle handle;
    {
        VirtualScheduler scheduler;
        handle = scheduler.schedule(1, [resource] {});
        EXPECT_TRUE(handle.isPending());
    }
    // The scheduler releases its pending closures when it is destroyed, even though a handle to
    // the timer still exists.
    EXPECT_EQ(resource.use_count(), 1);
    handle.cancel();  // the scheduler is gone
}

TEST(VirtualScheduler, ServesAsTheWorkspaceClock) {
    VirtualScheduler scheduler(start);
    const WorkspaceClock& clock = scheduler;
    scheduler.advance(90);
    EXPECT_EQ(clock.now(), start.addingSeconds(90));
}

TEST(VirtualScheduler, AdvancingWithAQueueLetsQueuedWorkScheduleFurtherTimers) {
    // A periodic poll whose next round is scheduled from the main queue, the way a task
    // resumed by a timer schedules its next sleep.
    VirtualScheduler scheduler(start);
    ManualMainQueue queue;
    std::vector<double> polls;
    TimerHandle next;
    std::function<void()> schedulePoll = [&] {
        // The timer only posts; the poll itself runs from the queue and schedules the next round.
        // Storing the new handle in next replaces that of the timer that has already fired.
        next = scheduler.schedule(30, [&] {
            queue.post([&] {
                polls.push_back(scheduler.now().secondsSince(start));
                schedulePoll();
            });
        });
    };
    schedulePoll();

    // Given the queue, advance runs the posted work as it goes, so each round starts at its own
    // due time. The clock ends at 95 with the next round due at 120.
    scheduler.advance(95, queue);
    EXPECT_EQ(polls, (std::vector<double>{30, 60, 90}));
    // Without the queue, the round due at 120 only reaches the queue, and the following
    // rounds are never scheduled within the window.
    scheduler.advance(95);
    EXPECT_EQ(polls.size(), 3u);
    // The clock stands at 95 + 95 = 190 when the waiting round finally runs, so it is recorded at
    // 190 and the next falls due at 220.
    EXPECT_EQ(queue.runUntilIdle(), 1u);
    EXPECT_EQ(polls, (std::vector<double>{30, 60, 90, 190}));
    EXPECT_EQ(scheduler.nextDueTime(), start.addingSeconds(220));
}

TEST(BackgroundExecutors, InlineRunsAtOnceAndManualWaitsForTheTest) {
    std::vector<std::string> log;
    InlineBackgroundExecutor inlineExecutor;
    inlineExecutor.submit([&] { log.push_back("inline"); });
    EXPECT_EQ(log, (std::vector<std::string>{"inline"}));

    ManualBackgroundExecutor manual;
    manual.submit([&] {
        log.push_back("first");
        manual.submit([&] { log.push_back("nested"); });
    });
    manual.submit([&] { log.push_back("second"); });
    EXPECT_EQ(manual.pendingCount(), 2u);
    EXPECT_TRUE(manual.runOne());
    EXPECT_EQ(log.back(), "first");
    // The nested closure went in behind "second", so two were left and they run in that order.
    EXPECT_EQ(manual.runAll(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"inline", "first", "second", "nested"}));
    EXPECT_FALSE(manual.runOne());
}

TEST(BackgroundExecutors, ThreadPoolRunsWorkOffTheCallingThreadAndFinishesEverythingBeforeJoining) {
    const auto mainThread = std::this_thread::get_id();
    // Several workers write these at once, so they are atomic. They are declared outside the block
    // because the closures refer to them until the pool's destructor has finished.
    std::atomic<int> ran = 0;
    std::atomic<bool> ranOnMainThread = false;
    {
        ThreadPoolBackgroundExecutor pool(3);
        for (int i = 0; i < 200; ++i) {
            pool.submit([&] {
                if (std::this_thread::get_id() == mainThread) ranOnMainThread = true;
                ++ran;
            });
        }
    }  // joins after the queue is drained
    EXPECT_EQ(ran, 200);
    EXPECT_FALSE(ranOnMainThread);
}

}  // namespace runtime_doubles_tests
}  // namespace dovede
