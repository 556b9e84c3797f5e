#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/board/CompletedDeletionTracker.hpp"
#include "core/models/board/DoneClearPendingRemovalState.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/WorkspaceStoreField.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

class AttachmentBlobStoring;

// What the store remembers of the tasks it deleted: the offer to undo the last deletion
// with its window, the attachment files held while that offer stands, the completed
// tasks hidden while their removal is pending with the time after which they show
// again, and the number of the shared deletion run under way.
//
// The undo offer's flag and revision and the pending set are observed fields of the
// store: the session keeps them and reports every change of value through `changed`.
// Its timers run on the given scheduler and main queue; it cancels them when it dies.
class LocalDeletionSession {
public:
    // What a deletion removed besides the task records, so that an undo brings the tasks
    // back whole.
    struct DeletedTaskContext {
        std::vector<std::pair<WorkItemID, Blocker>> blockers;
        std::vector<TaskAttachment> attachments;
        // Unblocking task, blocked task.
        std::vector<std::pair<WorkItemID, WorkItemID>> unblockingLinks;
        // The dependency lists of the tasks that stay but depended on a deleted one.
        std::vector<std::pair<WorkItemID, std::vector<WorkItemID>>> dependents;

        // What deleting the tasks takes from beside them in the snapshot, in identifier
        // order.
        static DeletedTaskContext of(const std::vector<WorkItem>& items, const WorkspaceSnapshot& snapshot);

        friend bool operator==(const DeletedTaskContext&, const DeletedTaskContext&) = default;
    };

    // Attachment files whose records a deletion removed, kept while the deletion can be
    // undone, with the blob store of the project they belong to.
    struct HeldAttachmentBlobs {
        std::shared_ptr<AttachmentBlobStoring> store;
        std::vector<AttachmentBlobID> blobIDs;
    };

    // What the session asks of the store that owns it.
    struct Hooks {
        // An observed value changed.
        std::function<void(WorkspaceStoreField)> changed;
        // The completed tasks that exist now; the pending set keeps only those.
        std::function<std::unordered_set<WorkItemID>()> liveCompletedItemIDs;
        // Deletes the held files of a deletion that can no longer be undone.
        std::function<void(HeldAttachmentBlobs)> releaseFiles;
    };

    // How long completed tasks stay hidden while their removal is pending, in seconds.
    static constexpr double pendingExpiry = 20;

    // `undoWindow`: how long a deletion stays undoable, in seconds.
    LocalDeletionSession(Scheduler& scheduler, MainQueue& mainQueue, std::function<Instant()> clock,
                         double undoWindow, Hooks hooks);
    LocalDeletionSession(const LocalDeletionSession&) = delete;
    LocalDeletionSession& operator=(const LocalDeletionSession&) = delete;
    // Cancels the undo expiry, then the pending expiry.
    ~LocalDeletionSession();

    // --- The undo offer

    bool canUndo() const { return canUndo_; }
    std::int64_t undoRevision() const { return undoRevision_; }
    void setCanUndo(bool value);
    void setUndoRevision(std::int64_t value);
    double undoWindow() const { return undoWindow_; }
    const CompletedDeletionTracker& tracker() const { return tracker_; }
    const std::vector<WorkItem>& undoableItems() const { return tracker_.lastUndoableDeletedItems; }
    const DeletedTaskContext& undoContext() const { return undoContext_; }
    bool isUndoExpiryScheduled() const { return undoExpiryTask_.isActive(); }

    // Offers to undo the deletion of the tasks (none: nothing changes) until the window
    // has passed, replacing any offer before.
    void offerUndo(std::vector<WorkItem> items, DeletedTaskContext context);
    // Ends the offer when its window has passed at `now` (the clock's time when none).
    void expireUndoIfDue(std::optional<Instant> now);
    // Ends the offer: forgets the tasks and their context, and releases the held files.
    void endUndo();
    // Raises the undo revision by one, after an undo was carried out.
    void countUndo() { setUndoRevision(undoRevision_ + 1); }

    // --- Attachment files of the deletion that offers an undo

    // While holding, a deletion's files are held instead of deleted.
    void beginHolding() { holding_ = true; }
    void endHolding() { holding_ = false; }
    bool isHolding() const { return holding_; }
    // Holds the files of the deletion just made (none: holds nothing) and releases those
    // of the deletion before, whose offer this one replaces.
    void hold(std::shared_ptr<AttachmentBlobStoring> store, std::vector<AttachmentBlobID> blobIDs);
    // Stops holding the files an undo gave back to their tasks.
    void keep(const std::unordered_set<AttachmentBlobID>& restored);
    void releaseHeld();
    const std::optional<HeldAttachmentBlobs>& held() const { return held_; }

    // --- Completed tasks whose removal is pending

    const DoneClearPendingRemovalState& pending() const { return pending_; }
    void setPending(DoneClearPendingRemovalState value);
    // Hides the tasks until their removal lands or the pending expiry passes.
    void registerPending(const std::vector<WorkItemID>& itemIDs);
    // Keeps the pending set to tasks that still exist and are complete.
    void reconcilePending();
    // Removes the identifiers from the pending set; none removes all and also stops the
    // shared deletion run.
    void clearPending(const std::optional<std::vector<WorkItemID>>& itemIDs);
    bool isPendingExpiryScheduled() const { return pendingExpiryTask_.isActive(); }

    // --- The shared deletion run

    // Starts a new run, stopping the one before; answers its number.
    std::int64_t startSharedRun() { return ++tracker_.sharedRunID; }
    void cancelSharedRun() { ++tracker_.sharedRunID; }
    bool isSharedRunCurrent(std::int64_t runID) const { return tracker_.sharedRunID == runID; }

    // Cancels the undo expiry, then the pending expiry.
    void cancelTimers();

private:
    void schedulePendingExpiry();
    Task<void> expirePendingLater();
    Task<void> expireUndoLater(double seconds);

    Scheduler& scheduler_;
    MainQueue& mainQueue_;
    std::function<Instant()> clock_;
    double undoWindow_;
    Hooks hooks_;

    bool canUndo_ = false;
    std::int64_t undoRevision_ = 0;
    CompletedDeletionTracker tracker_;
    DeletedTaskContext undoContext_;
    std::optional<HeldAttachmentBlobs> held_;
    // True while a deletion that offers an undo is dispatched.
    bool holding_ = false;
    DoneClearPendingRemovalState pending_;

    Task<void> undoExpiryTask_;
    Task<void> pendingExpiryTask_;
};

}  // namespace dovede
