/*
 * Drives the autosave pause and the delayed notification on a virtual clock, so time passes only
 * when a test advances it. The autosave tests schedule closures that append a name to one list,
 * which shows which commits ran, in what order and how often. The notify tests read the pending
 * flag from outside, through an observer and from within the action itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/models/inspector/EditorCommitCadence.hpp"
#include "core/stores/inspector/DeferredNotify.hpp"
#include "core/stores/inspector/TaskEditorAutosaveScheduler.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede {
namespace task_editor_autosave_scheduler_tests {

const WorkItemID taskA("work.a");
const WorkItemID taskB("work.b");

struct AutosaveFixture : ::testing::Test {
    VirtualScheduler scheduler;
    // Built from the scheduler declared above it; members are initialised in declaration order and
    // destroyed in reverse, so the two must keep this order.
    TaskEditorAutosaveScheduler autosave{scheduler, TaskEditorAutosaveScheduler::textDelay};
    std::vector<std::string> ran;

    Closure commitNamed(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
};

TEST_F(AutosaveFixture, RunsTheLastActionOnceAfterThePause) {
    autosave.schedule(taskA, commitNamed("a1"));
    scheduler.advance(0.3);
    autosave.schedule(taskA, commitNamed("a2"));
    scheduler.advance(0.3);
    EXPECT_TRUE(ran.empty()) << "each schedule restarts the pause";
    EXPECT_TRUE(autosave.isPending());
    // The second schedule came at 0.3, so at 0.6 only 0.3 of its pause had passed. This step
    // brings it to 0.45, and "a2" runs.
    scheduler.advance(0.15);
    EXPECT_EQ(ran, std::vector<std::string>{"a2"});
    EXPECT_FALSE(autosave.isPending());
    EXPECT_EQ(autosave.pendingItemID(), std::nullopt);
    scheduler.advance(10);
    EXPECT_EQ(ran, std::vector<std::string>{"a2"});
}

TEST_F(AutosaveFixture, SchedulingAnotherTaskFlushesTheWaitingCommitAtOnce) {
    autosave.schedule(taskA, commitNamed("a"));
    scheduler.advance(0.1);
    autosave.schedule(taskB, commitNamed("b1"));
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_EQ(autosave.pendingItemID(), taskB);
    // Same task again, so "b1" is replaced and never runs; a schedule for a different task would
    // have flushed it, as happened to "a".
    autosave.schedule(taskB, commitNamed("b2"));
    scheduler.advance(EditorCommitCadence::local);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b2"}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(AutosaveFixture, FlushAndCancel) {
    autosave.cancel();  // idle: nothing happens
    autosave.flush();
    EXPECT_TRUE(ran.empty());

    autosave.schedule(taskA, commitNamed("flushed"));
    autosave.flush();
    EXPECT_EQ(ran, std::vector<std::string>{"flushed"});
    scheduler.advance(1);
    EXPECT_EQ(ran.size(), 1u) << "a flushed commit does not fire again";

    autosave.schedule(taskA, commitNamed("cancelled"));
    autosave.cancel();
    scheduler.advance(1);
    // A flush after a cancel finds nothing waiting, so "cancelled" must not appear.
    autosave.flush();
    EXPECT_EQ(ran, std::vector<std::string>{"flushed"});
}

TEST_F(AutosaveFixture, ACommitMayScheduleTheNextOne) {
    autosave.schedule(taskA, [this] {
        ran.push_back("first");
        // Runs inside the first commit. If the scheduler cleared its waiting slot after calling
        // the action instead of before, this new schedule would be wiped out.
        autosave.schedule(taskA, commitNamed("second"));
    });
    scheduler.advance(0.45);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_TRUE(autosave.isPending());
    scheduler.advance(0.45);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(TaskEditorAutosaveScheduler, ReleasingTheSchedulerDropsTheWaitingCommit) {
    VirtualScheduler scheduler;
    int runs = 0;
    auto autosave = std::make_unique<TaskEditorAutosaveScheduler>(scheduler, EditorCommitCadence::shared);
    autosave->schedule(taskA, [&] { ++runs; });
    autosave.reset();
    scheduler.advance(10);
    EXPECT_EQ(runs, 0);
}

TEST(DeferredNotify, ClosesTheWindowBeforeRunningTheActionAfterThreeSeconds) {
    VirtualScheduler scheduler;
    DeferredNotify notify(scheduler);
    std::vector<bool> changes;
    notify.setPendingObserver([&](bool pending) { changes.push_back(pending); });
    std::optional<bool> pendingSeenByAction;

    notify.begin([&] { pendingSeenByAction = notify.isPending(); });
    EXPECT_TRUE(notify.isPending());
    scheduler.advance(2.9);
    // Tests that the optional is still empty, meaning the action has not run; the check after the
    // next step wants it filled with false.
    EXPECT_FALSE(pendingSeenByAction);
    scheduler.advance(0.1);
    EXPECT_EQ(pendingSeenByAction, false);
    EXPECT_FALSE(notify.isPending());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(DeferredNotify, BeginRestartsTheWindowWithoutRenotifyingAndCancelDropsTheAction) {
    VirtualScheduler scheduler;
    DeferredNotify notify(scheduler);
    int observed = 0;
    notify.setPendingObserver([&](bool) { ++observed; });
    std::vector<std::string> ran;

    notify.begin([&] { ran.push_back("first"); });
    scheduler.advance(2);
    notify.begin([&] { ran.push_back("second"); });
    EXPECT_EQ(observed, 1) << "setting pending to the value it has notifies nobody";
    // The second begin came at 2, so the window now ends at 5: nothing at 4, "second" one second
    // later.
    scheduler.advance(2);
    EXPECT_TRUE(ran.empty());
    scheduler.advance(1);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});

    notify.begin([&] { ran.push_back("cancelled"); });
    notify.cancel();
    notify.cancel();
    EXPECT_FALSE(notify.isPending());
    scheduler.advance(5);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    // True on the first begin, false when "second" ran, true on the third begin, false on the
    // first cancel. The repeated cancel changes nothing and adds no call.
    EXPECT_EQ(observed, 4);
}

TEST(DeferredNotify, ReleasingTheObjectDropsTheAction) {
    VirtualScheduler scheduler;
    bool ran = false;
    auto notify = std::make_unique<DeferredNotify>(scheduler);
    notify->begin([&] { ran = true; });
    notify.reset();
    scheduler.advance(5);
    EXPECT_FALSE(ran);
}

}  // namespace task_editor_autosave_scheduler_tests
}  // namespace dovede
