/*
 * Keeps what is needed to undo the latest task deletion and tracks completed tasks whose removal
 * is pending, each with its own timer coroutine. The tasks and the context captured from a
 * snapshot become the undo offer, which ends on expiry or on request, and ending it also releases
 * the held attachment files. The pending set is changed as a copy and stored through one setter,
 * which reports to the owner when the value differs. The context must be captured from a snapshot
 * that still holds the tasks' blockers, attachments and links.
 */
#include "core/stores/LocalDeletionSession.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

LocalDeletionSession::DeletedTaskContext LocalDeletionSession::DeletedTaskContext::of(
    const std::vector<WorkItem>& items, const WorkspaceSnapshot& snapshot) {
    DeletedTaskContext context;
    std::unordered_set<WorkItemID> ids;
    for (const auto& item : items) ids.insert(item.id);
    // Blockers and attachments follow the order of `items`; the links and dependents below are
    // sorted instead.
    for (const auto& item : items) {
        if (const auto blocker = snapshot.blockers.find(item.id); blocker != snapshot.blockers.end()) {
            context.blockers.emplace_back(item.id, blocker->second);
        }
        if (const auto list = snapshot.attachmentsByWorkItem.find(item.id);
            list != snapshot.attachmentsByWorkItem.end()) {
            context.attachments.insert(context.attachments.end(), list->second.begin(), list->second.end());
        }
    }
    for (const auto& [unblocking, blocked] : snapshot.unblockingLinks) {
        // One deleted end is enough: deleting A keeps the pairs A-C and D-A, but not D-E.
        if (ids.contains(unblocking) || ids.contains(blocked)) context.unblockingLinks.emplace_back(unblocking, blocked);
    }
    // Sorting makes the result independent of the order in which the snapshot's links are
    // iterated, so equal deletions give equal contexts.
    std::sort(context.unblockingLinks.begin(), context.unblockingLinks.end(), [](const auto& lhs, const auto& rhs) {
        return std::tie(lhs.first.rawValue, lhs.second.rawValue) < std::tie(rhs.first.rawValue, rhs.second.rawValue);
    });
    for (const auto& [id, item] : snapshot.workItems) {
        // A deleted task carries its dependency list in its own record, so just the tasks that
        // stay are looked at.
        if (ids.contains(id)) continue;
        if (std::any_of(item.dependencyIDs.begin(), item.dependencyIDs.end(),
                        [&](const WorkItemID& dependency) { return ids.contains(dependency); })) {
            // The whole list is kept, not just the deleted identifiers: if C depends on A and B
            // and A is deleted, C is stored with both, in their original order.
            context.dependents.emplace_back(id, item.dependencyIDs);
        }
    }
    std::sort(context.dependents.begin(), context.dependents.end(),
              [](const auto& lhs, const auto& rhs) { return lhs.first.rawValue < rhs.first.rawValue; });
    return context;
}

LocalDeletionSession::LocalDeletionSession(Scheduler& scheduler, MainQueue& mainQueue,
                                           std::function<Instant()> clock, double undoWindow, Hooks hooks)
    : scheduler_(scheduler),
      mainQueue_(mainQueue),
      clock_(std::move(clock)),
      undoWindow_(undoWindow),
      hooks_(std::move(hooks)) {}

// The timer coroutines resume into this object's members, so they are cancelled before those
// members are destroyed.
LocalDeletionSession::~LocalDeletionSession() { cancelTimers(); }

void LocalDeletionSession::cancelTimers() {
    undoExpiryTask_.cancel();
    pendingExpiryTask_.cancel();
}

// --- The undo offer

void LocalDeletionSession::setCanUndo(bool value) {
    // An offer that replaces a standing one finds the flag already true and reports nothing here.
    if (canUndo_ == value) return;
    canUndo_ = value;
    hooks_.changed(WorkspaceStoreField::canUndoLastDelete);
}

void LocalDeletionSession::setUndoRevision(std::int64_t value) {
    if (undoRevision_ == value) return;
    undoRevision_ = value;
    hooks_.changed(WorkspaceStoreField::undoDeleteRevision);
}

void LocalDeletionSession::offerUndo(std::vector<WorkItem> items, DeletedTaskContext context) {
    if (items.empty()) return;
    tracker_.lastUndoableDeletedItems = std::move(items);
    tracker_.undoDeleteExpiresAt = clock_().addingSeconds(undoWindow_);
    undoContext_ = std::move(context);
    // Comes after the tasks, expiry and context are stored, so an observer told of the change can
    // already read the complete offer.
    setCanUndo(true);
    // The timer counts whole milliseconds. Rounding up makes it fire at or after the
    // expiry, so its check always ends the offer; a negative window ends it at once.
    undoExpiryTask_ = expireUndoLater(std::max(0.0, std::ceil(undoWindow_ * 1000) / 1000));
    undoExpiryTask_.start();
}

Task<void> LocalDeletionSession::expireUndoLater(double seconds) {
    co_await sleep(scheduler_, mainQueue_, seconds);
    expireUndoIfDue(std::nullopt);
}

void LocalDeletionSession::expireUndoIfDue(std::optional<Instant> now) {
    if (!tracker_.undoDeleteExpiresAt) return;
    // The expiry instant itself counts as passed. The stored expiry decides, not the timer that
    // woke, so an early call leaves a newer offer standing.
    if (now.value_or(clock_()) >= *tracker_.undoDeleteExpiresAt) endUndo();
}

void LocalDeletionSession::endUndo() {
    // When the timer itself led here, its coroutine is already past its single wait, so the rest
    // of this method still runs.
    undoExpiryTask_.cancel();
    tracker_.lastUndoableDeletedItems.clear();
    tracker_.undoDeleteExpiresAt.reset();
    undoContext_ = {};
    setCanUndo(false);
    // The deletion can no longer be undone: its files go now.
    releaseHeld();
}

// --- Held attachment files

void LocalDeletionSession::hold(std::shared_ptr<AttachmentBlobStoring> store, std::vector<AttachmentBlobID> blobIDs) {
    // This deletion replaces the undo offer of the one before, whose files go now; its
    // own files stay until its offer ends.
    releaseHeld();
    if (!blobIDs.empty()) held_ = HeldAttachmentBlobs{std::move(store), std::move(blobIDs)};
}

void LocalDeletionSession::keep(const std::unordered_set<AttachmentBlobID>& restored) {
    if (!held_) return;
    // This may leave an empty list behind, which `releaseHeld` drops without calling the hook.
    std::erase_if(held_->blobIDs, [&](const AttachmentBlobID& id) { return restored.contains(id); });
}

void LocalDeletionSession::releaseHeld() {
    if (!held_) return;
    // Moved out and reset before the hook runs, so a call back into the session finds nothing held
    // and cannot release the same files twice.
    HeldAttachmentBlobs released = std::move(*held_);
    held_.reset();
    if (!released.store || released.blobIDs.empty()) return;
    hooks_.releaseFiles(std::move(released));
}

// --- Pending completed deletions

void LocalDeletionSession::setPending(DoneClearPendingRemovalState value) {
    if (pending_ == value) {
        // A value that compares equal is still stored; just the report is skipped.
        pending_ = std::move(value);
        return;
    }
    pending_ = std::move(value);
    hooks_.changed(WorkspaceStoreField::pendingCompletedDeletionState);
}

void LocalDeletionSession::registerPending(const std::vector<WorkItemID>& itemIDs) {
    if (itemIDs.empty()) return;
    DoneClearPendingRemovalState next = pending_;
    next.register_(itemIDs);
    setPending(std::move(next));
    // Identifiers that are not live completed tasks drop out at once, and the timer starts only if
    // some are left.
    reconcilePending();
    if (!pending_.itemIDs.empty()) schedulePendingExpiry();
}

void LocalDeletionSession::reconcilePending() {
    if (pending_.itemIDs.empty()) return;
    DoneClearPendingRemovalState next = pending_;
    next.reconcile(hooks_.liveCompletedItemIDs());
    setPending(next);
    if (next.itemIDs.empty()) pendingExpiryTask_.cancel();
}

void LocalDeletionSession::clearPending(const std::optional<std::vector<WorkItemID>>& itemIDs) {
    // Raising the run number makes `isSharedRunCurrent` false for the run under way, even when
    // nothing is pending.
    if (!itemIDs) cancelSharedRun();
    if (!pending_.itemIDs.empty()) {
        DoneClearPendingRemovalState next = pending_;
        if (itemIDs) {
            next.remove(*itemIDs);
        } else {
            next.finish();
        }
        setPending(std::move(next));
        // While other identifiers remain pending, their timer keeps running.
        if (!pending_.itemIDs.empty()) return;
    }
    pendingExpiryTask_.cancel();
}

void LocalDeletionSession::schedulePendingExpiry() {
    // Tasks whose deletion has not landed by then show again.
    pendingExpiryTask_ = expirePendingLater();
    pendingExpiryTask_.start();
}

Task<void> LocalDeletionSession::expirePendingLater() {
    co_await sleep(scheduler_, mainQueue_, pendingExpiry);
    // Tasks that are gone or no longer completed leave the set first; whatever is still active is
    // then finished as a whole.
    reconcilePending();
    if (pending_.isActive()) {
        DoneClearPendingRemovalState finished = pending_;
        finished.finish();
        setPending(std::move(finished));
    }
}

}  // namespace dovede
