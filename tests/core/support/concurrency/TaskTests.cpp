#include <gtest/gtest.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/concurrency/ThreadPoolBackgroundExecutor.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede {
namespace task_tests {

const Instant start = Instant::fromReferenceSeconds(801144000);

// Every test coroutine takes a FrameGuard by value, so this counts the coroutine frames
// alive, started or not. The frame moves the guard in; the caller's moved-from argument,
// which lives on until the end of the caller's statement, does not count.
int liveFrames = 0;

struct FrameGuard {
    FrameGuard() { ++liveFrames; }
    FrameGuard(FrameGuard&& other) noexcept : counts(std::exchange(other.counts, false)) {}
    FrameGuard& operator=(FrameGuard&&) = delete;
    ~FrameGuard() {
        if (counts) --liveFrames;
    }

    bool counts = true;
};

struct Runtime {
    ManualMainQueue queue;
    VirtualScheduler scheduler{start};
    ManualBackgroundExecutor executor;
    std::vector<std::string> log;

    // Runs everything that can run, for as long as `seconds` of virtual time.
    void settle(double seconds = 1000) {
        do {
            executor.runAll();
            queue.runUntilIdle();
        } while (executor.pendingCount() > 0);
        scheduler.advance(seconds, queue);
        executor.runAll();
        queue.runUntilIdle();
    }
};

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { liveFrames = 0; }

    Runtime rt;
};

Task<int> fetchThenWait(Runtime& rt, int input, FrameGuard = {}) {
    rt.log.push_back("begin");
    const int doubled = co_await runInBackground(rt.executor, rt.queue, [input] { return input * 2; });
    rt.log.push_back(rt.queue.isRunningClosure() ? "fetched, on the main queue" : "fetched elsewhere");
    co_await sleep(rt.scheduler, rt.queue, 5);
    rt.log.push_back(rt.queue.isRunningClosure() ? "woke, on the main queue" : "woke elsewhere");
    co_return doubled + 1;
}

TEST_F(TaskTest, AwaitsBackgroundWorkAndASleepAndResumesOnlyThroughTheMainQueue) {
    std::optional<int> result;
    Instant finishedAt;
    Task<int> task = fetchThenWait(rt, 20);
    EXPECT_TRUE(rt.log.empty());  // lazy: nothing runs before start
    task.start([&](int value) {
        result = value;
        finishedAt = rt.scheduler.now();
    });
    EXPECT_EQ(rt.log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(rt.executor.pendingCount(), 1u);
    EXPECT_TRUE(task.isActive());

    rt.executor.runAll();  // the work is done, but the task waits for the main queue
    EXPECT_EQ(rt.log.size(), 1u);
    EXPECT_EQ(rt.queue.pendingCount(), 1u);
    rt.queue.runUntilIdle();
    EXPECT_EQ(rt.log.back(), "fetched, on the main queue");
    EXPECT_EQ(rt.scheduler.pendingCount(), 1u);

    rt.scheduler.advance(4.9);
    EXPECT_EQ(rt.queue.pendingCount(), 0u);
    rt.scheduler.advance(0.1);  // the timer fires, and again the task waits for the queue
    EXPECT_EQ(rt.log.size(), 2u);
    EXPECT_FALSE(result);
    rt.queue.runUntilIdle();
    EXPECT_EQ(rt.log.back(), "woke, on the main queue");
    EXPECT_EQ(result, 41);
    EXPECT_EQ(finishedAt, start.addingSeconds(5));
    EXPECT_FALSE(task.isActive());

    EXPECT_EQ(liveFrames, 1);  // the finished frame stays with its Task
    task = {};
    EXPECT_EQ(liveFrames, 0);
}

Task<std::thread::id> threadOfBackgroundWork(BackgroundExecutor& executor, MainQueue& queue) {
    co_return co_await runInBackground(executor, queue, [] { return std::this_thread::get_id(); });
}

TEST(TaskOnThreads, RunsTheWorkOnAWorkerAndResumesOnTheMainThread) {
    ManualMainQueue queue;
    auto pool = std::make_unique<ThreadPoolBackgroundExecutor>(2);
    std::thread::id workThread;
    std::thread::id completionThread;
    Task<std::thread::id> task = threadOfBackgroundWork(*pool, queue);
    task.start([&](std::thread::id worker) {
        workThread = worker;
        completionThread = std::this_thread::get_id();
    });
    pool.reset();  // finishes the work, which posts the result to the queue
    EXPECT_EQ(workThread, std::thread::id());
    queue.runUntilIdle();
    EXPECT_NE(workThread, std::thread::id());
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(completionThread, std::this_thread::get_id());
}

Task<int> tenTimesLater(Runtime& rt, int value, FrameGuard = {}) {
    co_await sleep(rt.scheduler, rt.queue, 1);
    co_return value * 10;
}

Task<> note(Runtime& rt, std::string entry, FrameGuard = {}) {
    rt.log.push_back(entry);
    co_return;
}

Task<int> sumOfTwoLookups(Runtime& rt, FrameGuard = {}) {
    const int first = co_await tenTimesLater(rt, 1);
    co_await note(rt, "between, at " + std::to_string(rt.scheduler.now().secondsSince(start)));
    Task<int> second = tenTimesLater(rt, 2);
    const int secondValue = co_await std::move(second);
    co_return first + secondValue;
}

TEST_F(TaskTest, AwaitsOtherTasksAndFreesEachFrameWhenItEnds) {
    std::optional<int> result;
    Task<int> task = sumOfTwoLookups(rt);
    task.start([&](int value) { result = value; });
    EXPECT_EQ(liveFrames, 2);  // the task and the lookup it awaits

    rt.scheduler.advance(1, rt.queue);
    EXPECT_EQ(rt.log, (std::vector<std::string>{"between, at 1.000000"}));
    EXPECT_EQ(liveFrames, 2);  // first lookup and the note are gone, the second waits
    rt.scheduler.advance(1, rt.queue);
    EXPECT_EQ(result, 30);
    task.cancel();
    EXPECT_EQ(liveFrames, 0);
}

Task<int> immediately(int value) { co_return value; }

Task<std::expected<std::unique_ptr<std::string>, std::string>> loadName(Runtime& rt, bool succeeds) {
    auto loaded = co_await runInBackground(rt.executor, rt.queue, [succeeds]() -> std::expected<std::unique_ptr<std::string>, std::string> {
        if (!succeeds) return std::unexpected("The server could not be reached.");
        return std::make_unique<std::string>("Ann");
    });
    co_return loaded;
}

TEST_F(TaskTest, CompletesAtOnceWithoutSuspendingAndCarriesMoveOnlyResultsAndErrorsAsValues) {
    std::optional<int> immediate;
    Task<int> task = immediately(7);
    task.start([&](int value) { immediate = value; });
    EXPECT_EQ(immediate, 7);  // inside start

    std::vector<std::string> outcomes;
    for (bool succeeds : {true, false}) {
        loadName(rt, succeeds).startDetached([&](auto result) {
            outcomes.push_back(result ? **result : result.error());
        });
    }
    rt.settle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Ann", "The server could not be reached."}));
}

Task<std::shared_ptr<int>> fetchResource(Runtime& rt, std::shared_ptr<int> resource, FrameGuard = {}) {
    rt.log.push_back("asked");
    auto fetch = [resource] { return resource; };
    auto fetched = co_await runInBackground(rt.executor, rt.queue, fetch);
    rt.log.push_back("fetched");
    co_await sleep(rt.scheduler, rt.queue, 5);
    rt.log.push_back("woke");
    co_return fetched;
}

TEST_F(TaskTest, CancellingDropsTheResultAndCancelsThePendingSleep) {
    struct Case {
        const char* name;
        std::function<void(Runtime&)> runUntilCancelPoint;
        std::vector<std::string> logAtCancel;
    };
    const std::vector<Case> cases = {
        {"while the work is queued", [](Runtime&) {}, {"asked"}},
        {"while the work's result waits on the main queue", [](Runtime& rt) { rt.executor.runAll(); }, {"asked"}},
        {"while sleeping",
         [](Runtime& rt) {
             rt.executor.runAll();
             rt.queue.runUntilIdle();
         },
         {"asked", "fetched"}},
        {"after the timer fired, before the main queue resumes it",
         [](Runtime& rt) {
             rt.executor.runAll();
             rt.queue.runUntilIdle();
             rt.scheduler.advance(5);
         },
         {"asked", "fetched"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        liveFrames = 0;
        auto resource = std::make_shared<int>(1);
        bool completed = false;
        Task<std::shared_ptr<int>> task = fetchResource(runtime, resource);
        task.start([&](std::shared_ptr<int>) { completed = true; });
        c.runUntilCancelPoint(runtime);

        task.cancel();
        EXPECT_EQ(liveFrames, 0);
        EXPECT_EQ(runtime.scheduler.pendingCount(), 0u);
        EXPECT_FALSE(task.isActive());
        task.cancel();  // idempotent

        runtime.settle();
        EXPECT_EQ(runtime.log, c.logAtCancel);
        EXPECT_FALSE(completed);
        EXPECT_EQ(resource.use_count(), 1);  // the result was dropped, not kept anywhere
    }
}

TEST_F(TaskTest, CancellingAnOuterTaskCancelsTheTaskItAwaits) {
    bool completed = false;
    Task<int> task = sumOfTwoLookups(rt);
    task.start([&](int) { completed = true; });
    EXPECT_EQ(rt.scheduler.pendingCount(), 1u);
    task = {};
    EXPECT_EQ(liveFrames, 0);
    EXPECT_EQ(rt.scheduler.pendingCount(), 0u);
    rt.settle();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(rt.log.empty());
}

TEST_F(TaskTest, CancellingBeforeStartOrAfterCompletionIsHarmless) {
    Task<int> never = fetchThenWait(rt, 1);
    EXPECT_EQ(liveFrames, 1);
    never.cancel();
    EXPECT_EQ(liveFrames, 0);
    EXPECT_TRUE(rt.log.empty());

    std::optional<int> result;
    Task<int> done = fetchThenWait(rt, 1);
    done.start([&](int value) { result = value; });
    rt.settle();
    EXPECT_EQ(result, 3);
    done.cancel();
    done.cancel();
    EXPECT_EQ(result, 3);
    EXPECT_EQ(liveFrames, 0);
}

Task<> cancelsItselfAfterWaking(Runtime& rt, Task<>* self, FrameGuard = {}) {
    co_await sleep(rt.scheduler, rt.queue, 1);
    self->cancel();  // as a store does when it replaces the operation in flight
    rt.log.push_back("runs on until it suspends");
    co_await runInBackground(rt.executor, rt.queue, [] { return 0; });
    rt.log.push_back("never");
}

TEST_F(TaskTest, ATaskCancelledFromItsOwnBodyStartsNothingMoreAndGoesWhenItSuspends) {
    bool completed = false;
    Task<> task = cancelsItselfAfterWaking(rt, &task);
    task.start([&] { completed = true; });
    rt.scheduler.advance(1, rt.queue);
    EXPECT_EQ(rt.log, (std::vector<std::string>{"runs on until it suspends"}));
    EXPECT_EQ(rt.executor.pendingCount(), 0u);
    EXPECT_EQ(liveFrames, 0);
    rt.settle();
    EXPECT_FALSE(completed);
}

TEST_F(TaskTest, ACompletionMayReplaceTheTaskThatCalledIt) {
    // The refresh pattern: each completed round starts the next one in the same member.
    Task<int> refresh;
    std::vector<int> results;
    std::function<void(int)> startRound = [&](int input) {
        refresh = fetchThenWait(rt, input);
        refresh.start([&](int value) {
            results.push_back(value);
            if (results.size() < 3) {
                startRound(value);
            } else {
                refresh = {};
            }
        });
    };
    startRound(1);
    rt.settle(5);
    rt.settle(5);
    rt.settle(5);
    EXPECT_EQ(results, (std::vector<int>{3, 7, 15}));
    EXPECT_EQ(liveFrames, 0);
    EXPECT_FALSE(refresh.isActive());
}

TEST_F(TaskTest, DetachedTasksFreeThemselvesWhenTheyEnd) {
    std::vector<int> results;
    fetchThenWait(rt, 1).startDetached([&](int value) { results.push_back(value); });
    immediately(5).startDetached([&](int value) { results.push_back(value); });
    EXPECT_EQ(results, (std::vector<int>{5}));
    EXPECT_EQ(liveFrames, 1);
    rt.settle();
    EXPECT_EQ(results, (std::vector<int>{5, 3}));
    EXPECT_EQ(liveFrames, 0);
}

TEST_F(TaskTest, DetachedTasksStillWaitingAreFreedWhenTheRuntimeIsTornDown) {
    auto runtime = std::make_unique<Runtime>();
    bool completed = false;
    for (int i = 0; i < 3; ++i) fetchThenWait(*runtime, i).startDetached([&](int) { completed = true; });
    runtime->executor.runOne();                  // one result waits on the queue
    runtime->executor.runOne();                  // one task will be sleeping
    runtime->queue.runUntilIdle();
    runtime->executor.runOne();                  // and the last result waits on the queue
    EXPECT_EQ(runtime->scheduler.pendingCount(), 2u);
    EXPECT_EQ(runtime->queue.pendingCount(), 1u);
    EXPECT_EQ(liveFrames, 3);

    runtime.reset();
    EXPECT_EQ(liveFrames, 0);
    EXPECT_FALSE(completed);
}

// A stand-in for a store: its operations are member coroutines capturing `this`, kept in
// members that cancel them when the store goes.
class FakeStore {
public:
    explicit FakeStore(Runtime& rt) : rt_(rt) {}

    void refresh() {
        refresh_ = fetchThenWait(rt_, 10);
        refresh_.start([this](int value) { results.push_back(value); });
    }
    void startPolling() {
        poll_ = rt_.scheduler.schedule(30, [this] { ++polls; });
    }
    void sendLater(int value) {
        tasks_.start(send(value));
    }

    std::vector<int> results;
    int polls = 0;

private:
    Task<> send(int value, FrameGuard = {}) {
        co_await sleep(rt_.scheduler, rt_.queue, 5);
        const int sent = co_await runInBackground(rt_.executor, rt_.queue, [value] { return value; });
    results.push_back(sent);
    }

    Runtime& rt_;
    Task<int> refresh_;
    TimerHandle poll_;
    TaskScope tasks_;  // last: goes first
};

TEST_F(TaskTest, TearingDownTheOwnerCancelsEveryTimerAndTask) {
    auto store = std::make_unique<FakeStore>(rt);
    store->refresh();
    store->startPolling();
    store->sendLater(1);
    store->sendLater(2);
    rt.scheduler.advance(5, rt.queue);  // the sends now wait on background work
    store->sendLater(3);                 // and this one sleeps
    EXPECT_EQ(liveFrames, 4);
    EXPECT_EQ(rt.executor.pendingCount(), 3u);  // the refresh's work and two sends
    EXPECT_EQ(rt.scheduler.pendingCount(), 2u);  // the poll and the sleeping send

    store.reset();
    EXPECT_EQ(liveFrames, 0);
    EXPECT_EQ(rt.scheduler.pendingCount(), 0u);
    rt.settle();  // late results reach nothing (a sanitizer build would catch a touch)
    EXPECT_EQ(rt.queue.pendingCount(), 0u);
}

Task<int> sleepFor(Runtime& rt, double seconds, FrameGuard = {}) {
    co_await sleep(rt.scheduler, rt.queue, seconds);
    co_return static_cast<int>(seconds);
}

TEST_F(TaskTest, AScopeTracksItsTasksAndCancelsThoseStillRunning) {
    std::vector<int> results;
    auto record = [&](int value) { results.push_back(value); };
    TaskScope scope;
    scope.start(sleepFor(rt, 1), record);
    scope.start(sleepFor(rt, 2), record);
    scope.start(immediately(0), record);
    EXPECT_EQ(scope.activeCount(), 2u);

    rt.scheduler.advance(1.5, rt.queue);
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
    EXPECT_EQ(scope.activeCount(), 1u);

    // A completion may cancel its own scope, taking the other tasks with it: at 1.75, before
    // the task due at 2.
    scope.start(sleepFor(rt, 0.25), [&](int value) {
        results.push_back(value);
        scope.cancelAll();
    });
    scope.start(sleepFor(rt, 3), record);
    EXPECT_EQ(scope.activeCount(), 3u);
    rt.scheduler.advance(1, rt.queue);
    EXPECT_EQ(results, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(scope.activeCount(), 0u);
    EXPECT_EQ(liveFrames, 0);
    EXPECT_EQ(rt.scheduler.pendingCount(), 0u);
    rt.settle();
    EXPECT_EQ(results, (std::vector<int>{0, 1, 0}));
}

}  // namespace task_tests
}  // namespace dovede
