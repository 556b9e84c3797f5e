#pragma once

#include <optional>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/concurrency/Closure.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede {

// Debounces the task editor's saves: the last action scheduled for a task runs once the
// user has paused for `delay`. A waiting save for another task is never lost: it runs at
// once when a save for a different task is scheduled. Main thread only. Destroying the
// scheduler drops a waiting save (its timer goes with it).
class TaskEditorAutosaveScheduler {
public:
    // The inspector's pause before saving task text.
    static constexpr double textDelay = 0.45;

    TaskEditorAutosaveScheduler(Scheduler& scheduler, double delaySeconds)
        : scheduler_(scheduler), delay_(delaySeconds) {}
    TaskEditorAutosaveScheduler(const TaskEditorAutosaveScheduler&) = delete;
    TaskEditorAutosaveScheduler& operator=(const TaskEditorAutosaveScheduler&) = delete;

    double delay() const { return delay_; }
    bool isPending() const { return pendingItemID_.has_value(); }
    const std::optional<WorkItemID>& pendingItemID() const { return pendingItemID_; }

    // Replaces the waiting save (a replaced action never runs) and restarts the pause.
    void schedule(WorkItemID itemID, Closure commit);
    // Runs a waiting save now.
    void flush();
    // Drops a waiting save without running it.
    void cancel();

private:
    void fire();
    // Takes the waiting save out before running it, so that the save may schedule again.
    Closure takePending();

    Scheduler& scheduler_;
    double delay_;
    TimerHandle timer_;
    std::optional<WorkItemID> pendingItemID_;
    Closure pendingCommit_;
};

}  // namespace dovede
