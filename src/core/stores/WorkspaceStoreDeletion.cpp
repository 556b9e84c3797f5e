// Deleting completed tasks and clearing the Done lane, with the pending set that hides
// cards while a shared deletion travels, the ordered shared deletion run, and the undo
// offer with its window.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/projections/TaskSurfaceProjector.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/TaskAwaitables.hpp"

namespace dovede {

namespace {

std::vector<WorkItemID> idsOf(const std::vector<WorkItem>& items) {
    std::vector<WorkItemID> ids;
    ids.reserve(items.size());
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

// The tasks of `before` that `after` no longer holds: the candidates first, in their
// order, then any other task the command took with it, by identifier.
std::vector<WorkItem> removedTasks(const WorkspaceSnapshot& before, const WorkspaceSnapshot& after,
                                   const std::vector<WorkItem>& candidates) {
    // With A, B, C and D before, only D after, and the candidates C then A, the result is C, A, B:
    // the candidates keep their order and B, which the command also took, follows.
    std::vector<WorkItem> removed;
    std::unordered_set<WorkItemID> listed;
    for (const auto& item : candidates) {
        // A candidate that survived the command is skipped, and a repeated one is listed once
        // because the second `insert` fails.
        if (after.workItems.contains(item.id) || !listed.insert(item.id).second) continue;
        const auto found = before.workItems.find(item.id);
        // The record as it stood just before the command is preferred to the candidate's copy,
        // since this is what an undo writes back.
        removed.push_back(found == before.workItems.end() ? item : found->second);
    }
    std::vector<WorkItem> others;
    for (const auto& [id, item] : before.workItems) {
        if (!after.workItems.contains(id) && !listed.contains(id)) others.push_back(item);
    }
    // Sorted so that the tail does not depend on the order in which the map is walked.
    std::sort(others.begin(), others.end(),
              [](const WorkItem& lhs, const WorkItem& rhs) { return lhs.id.rawValue < rhs.id.rawValue; });
    removed.insert(removed.end(), others.begin(), others.end());
    return removed;
}

}  // namespace

// --- Which tasks a clear removes

std::vector<WorkItem> WorkspaceStore::clearableCompletedItems() const {
    TaskSurfaceInput input = taskSurfaceProjectionInput();
    const auto agentTasks = youBoardExcludedItemIDs();
    // The exclusions go into the input before projecting, so the surface sets below are computed
    // without those tasks.
    input.excludedItemIDs = agentTasks;
    const TaskSurfaceProjection surface = TaskSurfaceProjector::project(input);
    const auto binding = activeSharedProjectBinding();
    // Only a shared project in collective mode clears from the whole board. A project without a
    // binding, like a shared one in another mode, clears from the personal set.
    const bool collective = binding && binding->boardMode == ProjectBoardMode::collective;
    const auto& surfaceItems = collective ? surface.boardItemIDs : surface.personalItemIDs;
    const auto protectedIDs = completedClearProtectedIDs();

    const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot_);
    std::vector<WorkItem> clearable;
    for (auto& item : sortedWorkItems(snapshot_, &assumptionBlocked)) {
        if (item.status != WorkStatus::complete) continue;
        // A completed task that is not on the surface, or is protected, stays; the clear takes
        // only what passes both tests.
        if (!surfaceItems.contains(item.id) || protectedIDs.contains(item.id)) continue;
        clearable.push_back(std::move(item));
    }
    return clearable;
}

CompletedClear WorkspaceStore::completedClearPlan() const { return completedClearPlan(clearableCompletedItems()); }

CompletedClear WorkspaceStore::completedClearPlan(const std::vector<WorkItem>& clearable) const {
    // The plan compares all completed tasks of the snapshot with the clearable ones, so
    // `completed` is gathered here without the surface and protection filters.
    // `clearCompletedItems` turns the answer into either a command with explicit ids or one that
    // names none.
    const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot_);
    std::vector<WorkItemID> completed;
    for (const auto& item : sortedWorkItems(snapshot_, &assumptionBlocked)) {
        if (item.status == WorkStatus::complete) completed.push_back(item.id);
    }
    return CompletedClear::plan(completed, idsOf(clearable), completedClearProtectedIDs());
}

// Covers `deleteWorkItems`, which takes tasks of any status. Completed tasks of a shared project
// can still go through `deleteCompletedItem` and `clearCompletedItems`.
bool WorkspaceStore::supportsWorkItemDeletion() const { return !isActiveProjectShared(); }

std::size_t WorkspaceStore::undoableDeletedItemCount() const { return deletion_.undoableItems().size(); }

LocalDeletionSession::Hooks WorkspaceStore::deletionHooks() {
    // The hooks capture `this` and read the snapshot when they are called, not when they are made,
    // so they see the current tasks even after the snapshot was replaced. They must not be called
    // once the store is gone.
    return LocalDeletionSession::Hooks{
        .changed = [this](Field field) { notify(field); },
        .liveCompletedItemIDs =
            [this] {
                std::unordered_set<WorkItemID> liveDone;
                for (const auto& [id, item] : snapshot_.workItems) {
                    if (item.status == WorkStatus::complete) liveDone.insert(id);
                }
                return liveDone;
            },
        .releaseFiles = [this](LocalDeletionSession::HeldAttachmentBlobs held) {
            releaseDeletedAttachmentBlobs(std::move(held));
        },
    };
}

// --- Deleting and clearing

bool WorkspaceStore::dispatchAndCheckGrowth(const WorkspaceCommand& command) {
    // Whether the command took effect is read from the event history: 12 events before and 13
    // after give true, 12 and 12 give false. The holding calls enclose the dispatch alone, and
    // holding ends before the result is looked at, so a refused command does not leave it on.
    const std::size_t before = snapshot_.eventHistory.size();
    deletion_.beginHolding();
    dispatch(command);
    deletion_.endHolding();
    return snapshot_.eventHistory.size() > before;
}

void WorkspaceStore::clearCompletedItems() {
    Transaction transaction(*this);
    auto items = clearableCompletedItems();
    if (items.empty()) return;
    if (isActiveProjectShared()) {
        // In a shared project the cards are hidden and the undo is offered before any write has
        // landed, as the run takes a while. The local path below does the reverse and offers an
        // undo only for what the command really removed.
        deletion_.registerPending(idsOf(items));
        deletion_.offerUndo(items, LocalDeletionSession::DeletedTaskContext::of(items, snapshot_));
        startSharedCompletedDeletionRun(std::move(items));
        return;
    }
    // A full copy is needed because the dispatch changes `snapshot_`, while the removed records
    // and their context can only be read from the state before it.
    const WorkspaceSnapshot before = snapshot_;
    const CompletedClear plan = completedClearPlan(items);
    WorkspaceCommand command = std::holds_alternative<CompletedClear::Each>(plan.value)
                                   ? WorkspaceCommand{WorkspaceCommand::DeleteWorkItems{
                                         nextCommandID(), std::get<CompletedClear::Each>(plan.value).itemIDs}}
                                   : WorkspaceCommand{WorkspaceCommand::ClearCompletedWorkItems{nextCommandID()}};
    if (!dispatchAndCheckGrowth(command)) return;
    // The list is taken from the two snapshots and not from `items`, because the command that
    // names no ids decides for itself which tasks go.
    auto removed = removedTasks(before, snapshot_, items);
    deletion_.registerPending(idsOf(removed));
    auto context = LocalDeletionSession::DeletedTaskContext::of(removed, before);
    deletion_.offerUndo(std::move(removed), std::move(context));
}

void WorkspaceStore::deleteCompletedItem(WorkItemID itemID) {
    Transaction transaction(*this);
    if (refuseContextWorkItemMutation(itemID)) return;
    const auto found = snapshot_.workItems.find(itemID);
    // An unknown or unfinished task ends the call without a message, unlike the context-only
    // refusal above, which sets `lastError`.
    if (found == snapshot_.workItems.end() || found->second.status != WorkStatus::complete) return;
    // The record and its context are copied before the dispatch, after which the task may be gone
    // from the snapshot and `found` must no longer be used.
    std::vector<WorkItem> items{found->second};
    auto context = LocalDeletionSession::DeletedTaskContext::of(items, snapshot_);
    if (isActiveProjectShared()) {
        deletion_.registerPending({itemID});
        deletion_.offerUndo(items, std::move(context));
        startSharedCompletedDeletionRun(std::move(items));
        return;
    }
    if (!dispatchAndCheckGrowth(WorkspaceCommand{WorkspaceCommand::DeleteCompletedWorkItem{nextCommandID(), itemID}})) {
        return;
    }
    deletion_.registerPending({itemID});
    deletion_.offerUndo(std::move(items), std::move(context));
}

void WorkspaceStore::deleteWorkItems(std::vector<WorkItemID> itemIDs) {
    Transaction transaction(*this);
    if (!supportsWorkItemDeletion()) return;
    // A mixed selection is carried out in part. For a, b and c with only b context-only, b's
    // refusal is put in `lastError` while a and c are still deleted.
    const auto contextOnly = contextOnlyWorkItemIDs();
    std::vector<WorkItemID> allowed;
    std::optional<WorkItemID> firstRefused;
    for (const auto& id : itemIDs) {
        if (contextOnly.contains(id)) {
            if (!firstRefused) firstRefused = id;
        } else {
            allowed.push_back(id);
        }
    }
    // Only the first refused task is reported, and the result is ignored on purpose, since the
    // allowed ones are still to be deleted.
    if (firstRefused) refuseContextWorkItemMutation(*firstRefused);

    std::vector<WorkItem> found;
    for (const auto& id : allowed) {
        // Ids without a record are dropped, so the command and the undo offer name the same
        // existing tasks.
        if (const auto item = snapshot_.workItems.find(id); item != snapshot_.workItems.end()) {
            found.push_back(item->second);
        }
    }
    if (found.empty()) return;
    // Must be read before the dispatch, while the blockers, links and attachments of these tasks
    // are still in the snapshot.
    auto context = LocalDeletionSession::DeletedTaskContext::of(found, snapshot_);
    if (!dispatchAndCheckGrowth(WorkspaceCommand{WorkspaceCommand::DeleteWorkItems{nextCommandID(), idsOf(found)}})) {
        return;
    }
    deletion_.offerUndo(std::move(found), std::move(context));
}

void WorkspaceStore::deleteWorkItem(WorkItemID itemID) { deleteWorkItems({itemID}); }

// --- The shared deletion run

void WorkspaceStore::startSharedCompletedDeletionRun(std::vector<WorkItem> items) {
    const auto binding = activeSharedProjectBinding();
    if (!binding) return;
    // The old run is ended before a new identifier is drawn, so that a run still waiting for its
    // write finds itself outdated when it resumes.
    cancelSharedCompletedDeletionRun();
    const std::int64_t runID = deletion_.startSharedRun();
    // The run is stopped by its identifier, not by destroying it: a write already in
    // flight must finish so that a deletion landing after an undo can be restored.
    taskScope_.start(submitSharedCompletedDeletions(std::move(items), runID, *binding));
}

Task<void> WorkspaceStore::submitSharedCompletedDeletions(std::vector<WorkItem> items, std::int64_t runID,
                                                          SharedWorkspaceProjectBinding binding) {
    // The deletions travel one at a time, in list order. The parameters are taken by value because
    // the coroutine outlives the call that started it, and the state is looked up afresh in each
    // round because it may change during the wait.
    for (const WorkItem& item : items) {
        if (!deletion_.isSharedRunCurrent(runID)) co_return;
        // A task taken out of the pending set is no longer meant to be deleted; it is skipped and
        // the run goes on with the others.
        if (!deletion_.pending().itemIDs.contains(item.id)) continue;
        const auto found = snapshot_.workItems.find(item.id);
        // The task has vanished or was reopened since the user cleared it. Its pending mark is
        // removed, so that a reopened card is not kept hidden, and no command is sent.
        if (found == snapshot_.workItems.end() || found->second.status != WorkStatus::complete) {
            std::vector<WorkItemID> gone{item.id};
            clearPendingCompletedDeletion(gone);
            continue;
        }
        WorkspaceCommand command{WorkspaceCommand::DeleteCompletedWorkItem{nextCommandID(), item.id}};
        const bool landed = co_await submitSharedCommand(std::move(command), SharedWriteKind::gesture);
        // While the run is current it continues whether or not the write landed. Otherwise it
        // stops here: if an undo comes while B of A, B, C is in flight and B still lands, B is
        // restored and C is never sent.
        if (deletion_.isSharedRunCurrent(runID)) continue;
        if (landed) {
            WorkItem landedItem = item;
            co_await restoreSharedCompletedDeletionIfNeeded(std::move(landedItem), binding);
        }
        co_return;
    }
}

Task<void> WorkspaceStore::restoreSharedCompletedDeletionIfNeeded(WorkItem item,
                                                                  SharedWorkspaceProjectBinding binding) {
    const auto active = activeSharedProjectBinding();
    // The project may have been switched during the wait. The restore is submitted without a
    // binding, so it must go no further unless both the workspace and the server project are still
    // those of the deletion.
    if (!active || active->workspaceID != binding.workspaceID || active->serverProjectID != binding.serverProjectID) {
        co_return;
    }
    // Already back, for instance through the undo itself, so a second restore is not sent.
    if (snapshot_.workItems.contains(item.id)) co_return;
    std::vector<WorkItem> restored{std::move(item)};
    WorkspaceCommand command{WorkspaceCommand::RestoreWorkItems{nextCommandID(), std::move(restored)}};
    (void)co_await submitSharedCommand(std::move(command), SharedWriteKind::followUp);
}

void WorkspaceStore::cancelSharedCompletedDeletionRun() { deletion_.cancelSharedRun(); }

// --- The pending set and the undo offer

void WorkspaceStore::clearPendingCompletedDeletion(const std::optional<std::vector<WorkItemID>>& itemIDs) {
    deletion_.clearPending(itemIDs);
}

void WorkspaceStore::expireUndoDeleteIfNeeded(std::optional<Instant> now) { deletion_.expireUndoIfDue(now); }

void WorkspaceStore::clearUndoableDelete() { deletion_.endUndo(); }

void WorkspaceStore::undoLastDelete() {
    Transaction transaction(*this);
    // Run first, so that an offer whose window has passed is withdrawn before the check below and
    // cannot be used.
    expireUndoDeleteIfNeeded(std::nullopt);
    if (!deletion_.canUndo() || deletion_.undoableItems().empty()) return;
    // Copied because the list is needed through the dispatches and until the calls at the end that
    // close the offer.
    const std::vector<WorkItem> items = deletion_.undoableItems();

    if (isActiveProjectShared()) {
        // Cancelled before the snapshot is examined, so the run sends no further deletions. One
        // already in flight is put back by the run itself when it lands.
        cancelSharedCompletedDeletionRun();
        std::vector<WorkItem> landed;
        for (const auto& item : items) {
            // Only tasks missing from the snapshot need a restore. If A is gone and B was never
            // sent, A is restored and B merely has its pending mark cleared below.
            if (!snapshot_.workItems.contains(item.id)) landed.push_back(item);
        }
        if (!landed.empty()) dispatch(WorkspaceCommand{WorkspaceCommand::RestoreWorkItems{nextCommandID(), landed}});
    } else {
        // When the restore is refused the method returns with the offer and the pending marks
        // untouched.
        if (!dispatchAndCheckGrowth(WorkspaceCommand{WorkspaceCommand::RestoreWorkItems{nextCommandID(), items}})) {
            return;
        }
        // Follows the restore because each step in there skips tasks that the snapshot does not
        // hold.
        restoreDeletedTaskContext(deletion_.undoContext());
    }
    // `items` is known to hold at least one task from the check above, so `front()` is valid.
    setSelectedItemID(items.front().id);
    setIsCreatingTask(false);
    clearPendingCompletedDeletion(idsOf(items));
    clearUndoableDelete();
    deletion_.countUndo();
}

void WorkspaceStore::restoreDeletedTaskContext(const LocalDeletionSession::DeletedTaskContext& context) {
    // The restored records come back without what the deletion took from beside them:
    // their blockers, the links naming them, the other tasks' dependencies on them and
    // their attachments are written again.
    for (const auto& [itemID, blocker] : context.blockers) {
        // A blocker that the task has by now is left alone and not overwritten by the remembered
        // one.
        if (!snapshot_.workItems.contains(itemID) || snapshot_.blockers.contains(itemID)) continue;
        dispatch(WorkspaceCommand{WorkspaceCommand::UpdateBlocker{
            .commandID = nextCommandID(), .itemID = itemID, .kind = blocker.kind, .reason = blocker.reason,
            .ownerID = blocker.ownerID}});
    }
    for (const auto& [unblocking, blocked] : context.unblockingLinks) {
        if (!snapshot_.workItems.contains(unblocking) || !snapshot_.workItems.contains(blocked)) continue;
        // An identical link is not written again, which saves a needless command; a link to
        // another task is replaced.
        if (const auto link = snapshot_.unblockingLinks.find(unblocking);
            link != snapshot_.unblockingLinks.end() && link->second == blocked) {
            continue;
        }
        dispatch(WorkspaceCommand{WorkspaceCommand::LinkUnblockingTask{nextCommandID(), unblocking, blocked}});
    }
    for (const auto& [itemID, dependencies] : context.dependents) {
        // Looked up anew for each entry, because every dispatch in this method can change the
        // snapshot.
        const auto item = snapshot_.workItems.find(itemID);
        if (item == snapshot_.workItems.end()) continue;
        std::vector<WorkItemID> wanted;
        for (const auto& dependency : dependencies) {
            // Dependencies that are still missing are left out, so the command names only tasks
            // that exist.
            if (snapshot_.workItems.contains(dependency)) wanted.push_back(dependency);
        }
        // Compared as sets, so order does not count: A, B against B, A is the same and sends
        // nothing. If the task now depends on B alone and A and B are wanted, the sizes 1 and 2
        // differ and the list is written.
        std::unordered_set<WorkItemID> current(item->second.dependencyIDs.begin(), item->second.dependencyIDs.end());
        const bool same = current.size() == wanted.size() &&
                          std::all_of(wanted.begin(), wanted.end(),
                                      [&](const WorkItemID& dependency) { return current.contains(dependency); });
        if (same) continue;
        dispatch(WorkspaceCommand{
            WorkspaceCommand::UpdateWorkItemDependencies{nextCommandID(), itemID, std::move(wanted)}});
    }
    std::unordered_set<AttachmentBlobID> restoredBlobs;
    for (const auto& attachment : context.attachments) {
        if (!snapshot_.workItems.contains(attachment.workItemID)) continue;
        const auto list = snapshot_.attachmentsByWorkItem.find(attachment.workItemID);
        const bool present = list != snapshot_.attachmentsByWorkItem.end() &&
                             std::any_of(list->second.begin(), list->second.end(),
                                         [&](const TaskAttachment& existing) { return existing.id == attachment.id; });
        if (!present) {
            dispatch(WorkspaceCommand{WorkspaceCommand::AddAttachment{nextCommandID(), attachment.workItemID, attachment}});
        }
        // Noted for an attachment that was already present too, since its file is in use either
        // way.
        restoredBlobs.insert(attachment.blobID);
    }
    // Tells the session which held files belong to restored tasks again. `undoLastDelete` ends the
    // offer only after this, so the order of those calls matters.
    deletion_.keep(restoredBlobs);
}

}  // namespace dovede
