// Deleting completed tasks and clearing the Done lane, with the pending set that hides
// cards while a shared deletion travels, the ordered shared deletion run, and the undo
// offer with its window.
#include "core/stores/deletion/DeletionStore.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/board/TaskSurfaceProjector.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"

namespace dovede {

namespace {

// Keeps the input's order and any duplicates, so a deletion command or the pending set built from
// it follows the list the caller holds.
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
    // With `before` holding A, B, C and D, `after` holding only C, and candidates B then A, the
    // result is B, A, D: D was not a candidate but went with the command, so it must be restorable
    // too.
    std::vector<WorkItem> removed;
    // Does two jobs: a candidate named twice is taken once, and the pass over `before` can tell
    // which removed tasks are already in the result.
    std::unordered_set<WorkItemID> listed;
    for (const auto& item : candidates) {
        if (after.workItems.contains(item.id) || !listed.insert(item.id).second) continue;
        const auto found = before.workItems.find(item.id);
        // The record as it stood in `before` wins over the candidate's copy; the candidate is the
        // fallback when `before` lacks it.
        removed.push_back(found == before.workItems.end() ? item : found->second);
    }
    std::vector<WorkItem> others;
    for (const auto& [id, item] : before.workItems) {
        if (!after.workItems.contains(id) && !listed.contains(id)) others.push_back(item);
    }
    // Sorting by identifier makes the order independent of how the map iterates.
    std::sort(others.begin(), others.end(),
              [](const WorkItem& lhs, const WorkItem& rhs) { return lhs.id.rawValue < rhs.id.rawValue; });
    removed.insert(removed.end(), others.begin(), others.end());
    return removed;
}

}  // namespace

// --- Which tasks a clear removes

std::vector<WorkItem> DeletionStore::clearableCompletedItems() const {
    // A task can be cleared when it is complete, lies on the surface the board shows, and is not
    // protected. The surface comes from the board's own projection input, with the tasks the board
    // excludes put in as exclusions, so they never reach the set tested below.
    TaskSurfaceInput input = board_.taskSurfaceProjectionInput();
    const auto agentTasks = board_.youBoardExcludedItemIDs();
    input.excludedItemIDs = agentTasks;
    const TaskSurfaceProjection surface = TaskSurfaceProjector::project(input);
    const auto binding = port_.activeSharedProjectBinding();
    // Only a shared project in collective mode reads the board's set. A local project has no
    // binding and therefore falls to the personal set, as does a shared project in another mode.
    const bool collective = binding && binding->boardMode == ProjectBoardMode::collective;
    const auto& surfaceItems = collective ? surface.boardItemIDs : surface.personalItemIDs;
    const auto protectedIDs = board_.completedClearProtectedIDs();

    // Worked out once and passed by address to the sort, which decides the order of the result and
    // so the order in which a shared run deletes.
    const auto assumptionBlocked = assumptionBlockedItemIDs(port_.snapshot());
    std::vector<WorkItem> clearable;
    for (auto& item : sortedWorkItems(port_.snapshot(), &assumptionBlocked)) {
        if (item.status != WorkStatus::complete) continue;
        if (!surfaceItems.contains(item.id) || protectedIDs.contains(item.id)) continue;
        clearable.push_back(std::move(item));
    }
    return clearable;
}

// Works out the clearable tasks itself. `clearCompletedItems` uses the other overload with the
// list it already has, so that its plan and its removal rest on the same tasks.
CompletedClear DeletionStore::completedClearPlan() const { return completedClearPlan(clearableCompletedItems()); }

// Weighs the completed tasks of the whole snapshot, on the surface or not, against the clearable
// and protected ones. The answer tells `clearCompletedItems` whether to name the tasks one by one
// or to send the general clear command.
CompletedClear DeletionStore::completedClearPlan(const std::vector<WorkItem>& clearable) const {
    const auto assumptionBlocked = assumptionBlockedItemIDs(port_.snapshot());
    std::vector<WorkItemID> completed;
    for (const auto& item : sortedWorkItems(port_.snapshot(), &assumptionBlocked)) {
        if (item.status == WorkStatus::complete) completed.push_back(item.id);
    }
    return CompletedClear::plan(completed, idsOf(clearable), board_.completedClearProtectedIDs());
}

// Gates `deleteWorkItems` only. Completed tasks of a shared project can still be deleted, through
// `deleteCompletedItem` and `clearCompletedItems`.
bool DeletionStore::supportsWorkItemDeletion() const { return !port_.isActiveProjectShared(); }

std::size_t DeletionStore::undoableDeletedItemCount() const { return session_.undoableItems().size(); }

// `session_` is the last member declared, so it is built after the port and the attachments store
// that its hooks reach, and destroyed before the references to them. Keep it last when adding
// members.
DeletionStore::DeletionStore(WorkspaceKernelPort& port, const AccessStore& access, AttachmentsStore& attachments, const BoardStore& board, SelectionStore& selection, const AccountDataFolder& folder, double undoWindow)
    : port_(port), access_(access), attachments_(attachments), board_(board), selection_(selection), folder_(folder),
      session_(port.scheduler(), port.mainQueue(), port.clock(), undoWindow, hooks()) {}

WorkspaceStoreFieldSet DeletionStore::fields() {
    return {WorkspaceStoreField::canUndoLastDelete, WorkspaceStoreField::undoDeleteRevision,
            WorkspaceStoreField::pendingCompletedDeletionState};
}

WorkspaceStoreSubscription DeletionStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

LocalDeletionSession::Hooks DeletionStore::hooks() {
    // The hooks capture `this`. That holds because the session is a member and the store can be
    // neither copied nor moved, so the pointer stays good as long as the session lives.
    return LocalDeletionSession::Hooks{
        .changed = [this](WorkspaceStoreField field) { port_.notify(field); },
        .liveCompletedItemIDs =
            [this] {
                // Built afresh from the current snapshot on each call, so a task that was reopened
                // or removed since the last call is no longer in the set.
                std::unordered_set<WorkItemID> liveDone;
                for (const auto& [id, item] : port_.snapshot().workItems) {
                    if (item.status == WorkStatus::complete) liveDone.insert(id);
                }
                return liveDone;
            },
        .releaseFiles = [this](LocalDeletionSession::HeldAttachmentBlobs held) {
            attachments_.releaseDeletedAttachmentBlobs(std::move(held));
        },
    };
}

// Called from `afterSnapshotChange`, so pending cards are checked against the new snapshot without
// the deleting methods having to ask for it.
void DeletionStore::reconcilePendingCompletedDeletion() { session_.reconcilePending(); }

// --- Deleting and clearing

bool DeletionStore::dispatchAndCheckGrowth(const WorkspaceCommand& command) {
    // Success is read from the history, not from the answer of `dispatch`: with 12 events before
    // and 13 after, the command took effect; with 12 after, it did not, and callers then make no
    // undo offer. The holding brackets must enclose the dispatch, since the files it orphans are
    // to be kept for the undo.
    const std::size_t before = port_.snapshot().eventHistory.size();
    session_.beginHolding();
    port_.dispatch(command);
    session_.endHolding();
    return port_.snapshot().eventHistory.size() > before;
}

void DeletionStore::clearCompletedItems() {
    WorkspaceKernelPort::Transaction transaction(port_);
    auto items = clearableCompletedItems();
    if (items.empty()) return;
    if (port_.isActiveProjectShared()) {
        // The tasks must be pending before the run starts, because the run skips any task that is
        // not in the pending set. The undo offer is made here as well, while the snapshot still
        // holds the tasks and what belongs to them.
        session_.registerPending(idsOf(items));
        session_.offerUndo(items, LocalDeletionSession::DeletedTaskContext::of(items, port_.snapshot()));
        startSharedCompletedDeletionRun(std::move(items));
        return;
    }
    // A full copy, because the dispatch replaces the snapshot and both the comparison and the undo
    // context need the earlier state.
    const WorkspaceSnapshot before = port_.snapshot();
    const CompletedClear plan = completedClearPlan(items);
    // The `Each` plan names its tasks in the command. The other command carries no task
    // identifiers, so what it removed is known only by comparing snapshots afterwards.
    WorkspaceCommand command = std::holds_alternative<CompletedClear::Each>(plan.value)
                                   ? WorkspaceCommand{WorkspaceCommand::DeleteWorkItems{
                                         folder_.nextCommandID(), std::get<CompletedClear::Each>(plan.value).itemIDs}}
                                   : WorkspaceCommand{WorkspaceCommand::ClearCompletedWorkItems{folder_.nextCommandID()}};
    // Without a new event nothing was removed, so neither the pending set nor an earlier undo
    // offer is touched.
    if (!dispatchAndCheckGrowth(command)) return;
    auto removed = removedTasks(before, port_.snapshot(), items);
    session_.registerPending(idsOf(removed));
    // Taken from `before`, since the deletion also takes blockers, links and attachments with it.
    // It is a statement of its own so that `removed` is read before the next call moves it away.
    auto context = LocalDeletionSession::DeletedTaskContext::of(removed, before);
    session_.offerUndo(std::move(removed), std::move(context));
}

void DeletionStore::deleteCompletedItem(WorkItemID itemID) {
    WorkspaceKernelPort::Transaction transaction(port_);
    if (port_.refuseContextWorkItemMutation(itemID)) return;
    const auto found = port_.snapshot().workItems.find(itemID);
    if (found == port_.snapshot().workItems.end() || found->second.status != WorkStatus::complete) return;
    // The record and its context are copied out before anything is dispatched; the iterator points
    // into the snapshot, which a dispatch replaces.
    std::vector<WorkItem> items{found->second};
    auto context = LocalDeletionSession::DeletedTaskContext::of(items, port_.snapshot());
    // In a shared project the card is hidden and the undo offered before the write is sent. In a
    // local project both wait until the deletion is known to have taken effect.
    if (port_.isActiveProjectShared()) {
        session_.registerPending({itemID});
        session_.offerUndo(items, std::move(context));
        startSharedCompletedDeletionRun(std::move(items));
        return;
    }
    if (!dispatchAndCheckGrowth(WorkspaceCommand{WorkspaceCommand::DeleteCompletedWorkItem{folder_.nextCommandID(), itemID}})) {
        return;
    }
    session_.registerPending({itemID});
    session_.offerUndo(std::move(items), std::move(context));
}

void DeletionStore::deleteWorkItems(std::vector<WorkItemID> itemIDs) {
    WorkspaceKernelPort::Transaction transaction(port_);
    if (!supportsWorkItemDeletion()) return;
    // Tasks that are there for context only are taken out of the request, but they do not stop the
    // others. For A, B and C with A and C context-only, the refusal is raised once, for A, and B
    // is still deleted.
    const auto contextOnly = access_.contextOnlyWorkItemIDs();
    std::vector<WorkItemID> allowed;
    std::optional<WorkItemID> firstRefused;
    for (const auto& id : itemIDs) {
        if (contextOnly.contains(id)) {
            if (!firstRefused) firstRefused = id;
        } else {
            allowed.push_back(id);
        }
    }
    // Called for its effect; the answer is not needed, because the refused tasks are already out
    // of the list.
    if (firstRefused) port_.refuseContextWorkItemMutation(*firstRefused);

    std::vector<WorkItem> found;
    // Identifiers unknown to the snapshot are dropped here, and the command is built from what was
    // found, so the undo offer and the command name the same tasks.
    for (const auto& id : allowed) {
        if (const auto item = port_.snapshot().workItems.find(id); item != port_.snapshot().workItems.end()) {
            found.push_back(item->second);
        }
    }
    if (found.empty()) return;
    auto context = LocalDeletionSession::DeletedTaskContext::of(found, port_.snapshot());
    if (!dispatchAndCheckGrowth(WorkspaceCommand{WorkspaceCommand::DeleteWorkItems{folder_.nextCommandID(), idsOf(found)}})) {
        return;
    }
    // The pending set is left alone: it covers completed deletions, while this method takes tasks
    // of any status.
    session_.offerUndo(std::move(found), std::move(context));
}

void DeletionStore::deleteWorkItem(WorkItemID itemID) { deleteWorkItems({itemID}); }

// --- The shared deletion run

void DeletionStore::startSharedCompletedDeletionRun(std::vector<WorkItem> items) {
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding) return;
    // The earlier run is cancelled before the new identifier is drawn. The other way round, the
    // cancellation would stop the run just being started.
    cancelSharedCompletedDeletionRun();
    const std::int64_t runID = session_.startSharedRun();
    // The run is stopped by its identifier, not by destroying it: a write already in
    // flight must finish so that a deletion landing after an undo can be restored.
    port_.tasks().start(submitSharedCompletedDeletions(std::move(items), runID, *binding));
}

Task<void> DeletionStore::submitSharedCompletedDeletions(std::vector<WorkItem> items, std::int64_t runID,
                                                          SharedWorkspaceProjectBinding binding) {
    // Sends one deletion at a time and waits for each before the next. The list and the binding
    // are taken by value, so the coroutine owns them while it is suspended.
    for (const WorkItem& item : items) {
        // Checked again for each task, because an undo or a newer run may have come in during the
        // last wait.
        if (!session_.isSharedRunCurrent(runID)) co_return;
        if (!session_.pending().itemIDs.contains(item.id)) continue;
        // Looked up anew on each pass, since the snapshot may have changed while the previous
        // write travelled. A task that is gone or no longer complete leaves the pending set, and
        // nothing is sent for it.
        const auto found = port_.snapshot().workItems.find(item.id);
        if (found == port_.snapshot().workItems.end() || found->second.status != WorkStatus::complete) {
            std::vector<WorkItemID> gone{item.id};
            clearPendingCompletedDeletion(gone);
            continue;
        }
        WorkspaceCommand command{WorkspaceCommand::DeleteCompletedWorkItem{folder_.nextCommandID(), item.id}};
        const bool landed = co_await port_.submitSharedCommand(std::move(command), SharedWriteKind::gesture);
        // A run that is still current goes on to the next task whatever became of this write; the
        // outcome matters only once the run has been stopped.
        if (session_.isSharedRunCurrent(runID)) continue;
        // Suppose A, B and C are being cleared and the undo comes while B is in flight.
        // `undoLastDelete` restores A, which is already gone, B is restored here once its deletion
        // lands, and C is never sent.
        if (landed) {
            WorkItem landedItem = item;
            co_await restoreSharedCompletedDeletionIfNeeded(std::move(landedItem), binding);
        }
        co_return;
    }
}

Task<void> DeletionStore::restoreSharedCompletedDeletionIfNeeded(WorkItem item,
                                                                  SharedWorkspaceProjectBinding binding) {
    // Another project may have been opened during the wait. Both identifiers must match those from
    // the start of the run, or the task would be restored into the wrong project.
    const auto active = port_.activeSharedProjectBinding();
    if (!active || active->workspaceID != binding.workspaceID || active->serverProjectID != binding.serverProjectID) {
        co_return;
    }
    // If the task is already back, a second restore is not sent.
    if (port_.snapshot().workItems.contains(item.id)) co_return;
    std::vector<WorkItem> restored{std::move(item)};
    WorkspaceCommand command{WorkspaceCommand::RestoreWorkItems{folder_.nextCommandID(), std::move(restored)}};
    (void)co_await port_.submitSharedCommand(std::move(command), SharedWriteKind::followUp);
}

void DeletionStore::cancelSharedCompletedDeletionRun() { session_.cancelSharedRun(); }

// --- The pending set and the undo offer

void DeletionStore::clearPendingCompletedDeletion(const std::optional<std::vector<WorkItemID>>& itemIDs) {
    session_.clearPending(itemIDs);
}

void DeletionStore::expireUndoDeleteIfNeeded(std::optional<Instant> now) { session_.expireUndoIfDue(now); }

void DeletionStore::clearUndoableDelete() { session_.endUndo(); }

void DeletionStore::undoLastDelete() {
    WorkspaceKernelPort::Transaction transaction(port_);
    // An offer whose window has run out is ended first, so the check below does not accept it.
    expireUndoDeleteIfNeeded(std::nullopt);
    if (!session_.canUndo() || session_.undoableItems().empty()) return;
    // A copy, so the list stays whole whatever the dispatches below change in the session.
    const std::vector<WorkItem> items = session_.undoableItems();

    if (port_.isActiveProjectShared()) {
        // Cancelling comes first: a deletion still in flight then finds its run stopped and
        // restores its own task when it lands.
        cancelSharedCompletedDeletionRun();
        std::vector<WorkItem> landed;
        for (const auto& item : items) {
            // Only tasks already missing from the snapshot need restoring. Those whose deletion
            // was not sent are still there and reappear once they leave the pending set below.
            if (!port_.snapshot().workItems.contains(item.id)) landed.push_back(item);
        }
        if (!landed.empty()) port_.dispatch(WorkspaceCommand{WorkspaceCommand::RestoreWorkItems{folder_.nextCommandID(), landed}});
    } else {
        // If the restore did not take effect, the offer and the pending set stay as they are, so
        // the undo remains open until its window ends.
        if (!dispatchAndCheckGrowth(WorkspaceCommand{WorkspaceCommand::RestoreWorkItems{folder_.nextCommandID(), items}})) {
            return;
        }
        // Must run after the tasks are back, since it skips tasks the snapshot lacks, and before
        // `clearUndoableDelete` ends the offer the context belongs to.
        restoreDeletedTaskContext(session_.undoContext());
    }
    // `front` is valid because an empty list returned above.
    selection_.setSelectedItemID(items.front().id);
    selection_.setIsCreatingTask(false);
    clearPendingCompletedDeletion(idsOf(items));
    clearUndoableDelete();
    session_.countUndo();
}

void DeletionStore::restoreDeletedTaskContext(const LocalDeletionSession::DeletedTaskContext& context) {
    // The restored records come back without what the deletion took from beside them:
    // their blockers, the links naming them, the other tasks' dependencies on them and
    // their attachments are written again.
    for (const auto& [itemID, blocker] : context.blockers) {
        // A blocker that is already there is left as it is and not overwritten with the older one.
        if (!port_.snapshot().workItems.contains(itemID) || port_.snapshot().blockers.contains(itemID)) continue;
        port_.dispatch(WorkspaceCommand{WorkspaceCommand::UpdateBlocker{
            .commandID = folder_.nextCommandID(), .itemID = itemID, .kind = blocker.kind, .reason = blocker.reason,
            .ownerID = blocker.ownerID}});
    }
    for (const auto& [unblocking, blocked] : context.unblockingLinks) {
        // A link needs both its tasks. If either was not restored or has since gone, the link is
        // dropped.
        if (!port_.snapshot().workItems.contains(unblocking) || !port_.snapshot().workItems.contains(blocked)) continue;
        if (const auto link = port_.snapshot().unblockingLinks.find(unblocking);
            link != port_.snapshot().unblockingLinks.end() && link->second == blocked) {
            continue;
        }
        port_.dispatch(WorkspaceCommand{WorkspaceCommand::LinkUnblockingTask{folder_.nextCommandID(), unblocking, blocked}});
    }
    for (const auto& [itemID, dependencies] : context.dependents) {
        // Found again for each entry, because the dispatch at the end of a pass replaces the
        // snapshot the iterator points into.
        const auto item = port_.snapshot().workItems.find(itemID);
        if (item == port_.snapshot().workItems.end()) continue;
        std::vector<WorkItemID> wanted;
        for (const auto& dependency : dependencies) {
            // Dependencies on tasks that no longer exist are left out. If C depended on A and B
            // and only A is back, C is written with A alone.
            if (port_.snapshot().workItems.contains(dependency)) wanted.push_back(dependency);
        }
        std::unordered_set<WorkItemID> current(item->second.dependencyIDs.begin(), item->second.dependencyIDs.end());
        // Compares without regard to order: B, A equals a current A, B and sends nothing, while A
        // alone against A, B differs and is written.
        const bool same = current.size() == wanted.size() &&
                          std::all_of(wanted.begin(), wanted.end(),
                                      [&](const WorkItemID& dependency) { return current.contains(dependency); });
        if (same) continue;
        port_.dispatch(WorkspaceCommand{
            WorkspaceCommand::UpdateWorkItemDependencies{folder_.nextCommandID(), itemID, std::move(wanted)}});
    }
    std::unordered_set<AttachmentBlobID> restoredBlobs;
    for (const auto& attachment : context.attachments) {
        if (!port_.snapshot().workItems.contains(attachment.workItemID)) continue;
        const auto list = port_.snapshot().attachmentsByWorkItem.find(attachment.workItemID);
        const bool present = list != port_.snapshot().attachmentsByWorkItem.end() &&
                             std::any_of(list->second.begin(), list->second.end(),
                                         [&](const TaskAttachment& existing) { return existing.id == attachment.id; });
        if (!present) {
            port_.dispatch(WorkspaceCommand{WorkspaceCommand::AddAttachment{folder_.nextCommandID(), attachment.workItemID, attachment}});
        }
        // Noted even when the attachment is already present, because its file is in use either
        // way. Attachments whose task is missing were skipped above, so their files are not
        // claimed.
        restoredBlobs.insert(attachment.blobID);
    }
    // Comes last and before the offer ends, so that the files of restored attachments are not let
    // go along with the rest of the held ones.
    session_.keep(restoredBlobs);
}

}  // namespace dovede
