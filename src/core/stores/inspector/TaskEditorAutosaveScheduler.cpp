/*
 * Keeps at most one save waiting, as a task ID, a closure and a timer that are set and cleared
 * together. The timer and an explicit flush both take the save out first and then run it.
 */
#include "core/stores/inspector/TaskEditorAutosaveScheduler.hpp"

namespace dovede {

void TaskEditorAutosaveScheduler::schedule(WorkItemID itemID, Closure commit) {
    if (pendingItemID_ && *pendingItemID_ != itemID) {
        // With a save for task A waiting, a call for B runs A's here; another call for A only
        // stops the timer.
        flush();
    } else {
        timer_.cancel();
    }
    pendingItemID_ = std::move(itemID);
    pendingCommit_ = std::move(commit);
    timer_ = scheduler_.schedule(delay_, [this] { fire(); });
}

void TaskEditorAutosaveScheduler::fire() {
    if (!pendingItemID_) return;
    Closure commit = takePending();
    if (commit) commit();
}

void TaskEditorAutosaveScheduler::flush() {
    timer_.cancel();
    if (!pendingItemID_) return;
    Closure commit = takePending();
    if (commit) commit();
}

void TaskEditorAutosaveScheduler::cancel() {
    timer_.cancel();
    pendingItemID_.reset();
    pendingCommit_ = nullptr;
}

Closure TaskEditorAutosaveScheduler::takePending() {
    Closure commit = std::move(pendingCommit_);
    pendingCommit_ = nullptr;
    pendingItemID_.reset();
    timer_.cancel();
    return commit;
}

}  // namespace dovede
