#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/board/CompletedClear.hpp"
#include "core/models/board/CompletedDeletionTracker.hpp"
#include "core/models/board/DoneClearPendingRemovalState.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/stores/LocalDeletionSession.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class WorkspaceKernelPort;
class AccessStore;
class AttachmentsStore;
class BoardStore;
class SelectionStore;
class AccountDataFolder;

// Deletion and undo: deleting tasks and completed tasks, clearing the Done lane, the
// pending set that hides cards while a shared deletion travels, the ordered shared deletion
// run, and the offer to undo the last deletion with its window. Its state value is the
// `LocalDeletionSession` it owns (the undo offer, the held attachment files, the pending
// set). Reached from the workspace store as `store.deletion()`; it lives and dies with that
// store.
//
// Every deletion and its undo is one transaction of the store: the board, the selection and
// the undo offer are told together. `subscribe` hears only notifications that carry one of
// this store's fields.
class DeletionStore final : public FeatureStore {
public:
    // `undoWindow`: how long a deletion stays undoable, in seconds.
    DeletionStore(WorkspaceKernelPort& port, const AccessStore& access, AttachmentsStore& attachments, const BoardStore& board, SelectionStore& selection, const AccountDataFolder& folder, double undoWindow);
    DeletionStore(const DeletionStore&) = delete;
    DeletionStore& operator=(const DeletionStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void afterSnapshotChange() override { reconcilePendingCompletedDeletion(); }

    // The observed fields this store writes.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // --- Observed fields

    bool canUndoLastDelete() const { return session_.canUndo(); }
    std::int64_t undoDeleteRevision() const { return session_.undoRevision(); }
    const DoneClearPendingRemovalState& pendingCompletedDeletionState() const { return session_.pending(); }
    void setCanUndoLastDelete(bool value) { session_.setCanUndo(value); }
    void setUndoDeleteRevision(std::int64_t value) { session_.setUndoRevision(value); }
    void setPendingCompletedDeletionState(DoneClearPendingRemovalState value) { session_.setPending(std::move(value)); }

    // --- Deleting and clearing
    //
    // Task identifiers are taken by value: a caller may pass one that lives in the store's
    // snapshot or selection, which these operations replace.

    void deleteCompletedItem(WorkItemID itemID);
    void clearCompletedItems();
    void undoLastDelete();
    // Deletes tasks of a local project; does nothing in a shared project.
    void deleteWorkItems(std::vector<WorkItemID> itemIDs);
    void deleteWorkItem(WorkItemID itemID);
    // The completed tasks a clear removes, in display order.
    std::vector<WorkItem> clearableCompletedItems() const;
    CompletedClear completedClearPlan() const;
    bool supportsWorkItemDeletion() const;
    std::size_t undoableDeletedItemCount() const;
    void clearUndoableDelete();
    // Removes the identifiers from the pending set; none removes all and also stops the
    // shared deletion run.
    void clearPendingCompletedDeletion(const std::optional<std::vector<WorkItemID>>& itemIDs);
    void expireUndoDeleteIfNeeded(std::optional<Instant> now);
    // Keeps the pending completed deletions to tasks that still exist and are complete.
    void reconcilePendingCompletedDeletion();

    // --- What it works with (read-only; never notifies)

    const CompletedDeletionTracker& completedDeletionTracker() const { return session_.tracker(); }
    // Whether the pending completed deletions are waiting to expire.
    bool isPendingCompletedDeletionExpiryScheduled() const { return session_.isPendingExpiryScheduled(); }
    // Whether the undo offer of the last deletion is waiting to expire.
    bool isUndoDeleteExpiryScheduled() const { return session_.isUndoExpiryScheduled(); }
    // How long a delete stays undoable, in seconds.
    double undoDeleteWindow() const { return session_.undoWindow(); }
    static constexpr double pendingCompletedDeletionExpiry = LocalDeletionSession::pendingExpiry;

    // --- What the kernel asks of it

    // Whether a deletion that can still be undone holds the files its tasks orphaned.
    bool isHoldingOrphanedBlobs() const { return session_.isHolding(); }
    // Keeps files orphaned by a deletion until its undo offer ends.
    void holdOrphanedBlobs(std::shared_ptr<AttachmentBlobStoring> store, std::vector<AttachmentBlobID> blobIDs) {
        session_.hold(std::move(store), std::move(blobIDs));
    }
    // Stops the undo and pending-deletion timers, before the store's tasks are cancelled.
    void cancelTimers() { session_.cancelTimers(); }

private:

    LocalDeletionSession::Hooks hooks();
    CompletedClear completedClearPlan(const std::vector<WorkItem>& clearable) const;
    // Dispatches and answers whether the snapshot's history grew.
    bool dispatchAndCheckGrowth(const WorkspaceCommand& command);
    void startSharedCompletedDeletionRun(std::vector<WorkItem> items);
    Task<void> submitSharedCompletedDeletions(std::vector<WorkItem> items, std::int64_t runID,
                                              SharedWorkspaceProjectBinding binding);
    Task<void> restoreSharedCompletedDeletionIfNeeded(WorkItem item, SharedWorkspaceProjectBinding binding);
    void cancelSharedCompletedDeletionRun();
    void restoreDeletedTaskContext(const LocalDeletionSession::DeletedTaskContext& context);

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    AttachmentsStore& attachments_;
    const BoardStore& board_;
    SelectionStore& selection_;
    const AccountDataFolder& folder_;
    // The undo offer, the held attachment files and the pending completed deletions.
    LocalDeletionSession session_;
};

}  // namespace dovede
