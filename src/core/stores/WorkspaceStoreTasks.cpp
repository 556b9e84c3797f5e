// Creating, editing, blocking and moving tasks: each builds one command and hands it to
// dispatch after the checks that must come before the command exists.
#include "core/projections/WorkSurfacePolicy.hpp"
#include "core/services/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/support/Text.hpp"

namespace dovede {

namespace {

WorkspaceCommand createCommand(WorkspaceCommandID commandID, std::string title, std::string summary, WorkStatus status,
                               std::string suggestedRecovery) {
    return WorkspaceCommand{WorkspaceCommand::CreateWorkItem{.commandID = std::move(commandID),
                                                             .title = std::move(title),
                                                             .summary = std::move(summary),
                                                             .status = status,
                                                             .suggestedRecovery = std::move(suggestedRecovery)}};
}

// Statuses that leave no room for a blocker: a details save into them clears it.
bool statusTakesNoBlocker(WorkStatus status) {
    // For these four, updateSelectedItem drops even a reason that was filled in.
    return status == WorkStatus::backlog || status == WorkStatus::inMotion || status == WorkStatus::recentlyUnblocked ||
           status == WorkStatus::complete;
}

// Holds the sync client for as long as the take or release is on its way.
Task<void> sendCollectiveAction(std::shared_ptr<SharedWorkspaceSyncing> sync, WorkItemID itemID,
                                CollectiveTaskCardAction action) {
    // Any action other than release is sent as a claim. The parameters are taken by value so that
    // the coroutine owns them: performCollectiveAction has its itemID only by reference and does
    // not wait for this to end.
    if (action == CollectiveTaskCardAction::release) {
        (void)co_await sync->releaseWorkItemWrite(std::move(itemID), std::nullopt);
    } else {
        (void)co_await sync->claimWorkItemWrite(std::move(itemID), std::nullopt);
    }
}

}  // namespace

// Answers with the new id only after the link to a pending unblocker has been awaited, so the
// caller resumes with both steps over. createWorkItem starts the same link without waiting for it.
Task<std::optional<WorkItemID>> WorkspaceStore::createWorkItemAndWait(std::string title, std::string summary,
                                                                      WorkStatus status,
                                                                      std::string suggestedRecovery) {
    // The command is kept after it is sent, because finishCreateWorkItem asks it which item it
    // created.
    WorkspaceCommand command =
        createCommand(nextCommandID(), std::move(title), std::move(summary), status, std::move(suggestedRecovery));
    std::optional<WorkItemID> created;
    if (isActiveProjectShared()) {
        created = co_await submitCreateWorkItem(command);
    } else {
        dispatch(command);
        created = finishCreateWorkItem(command);
    }
    if (created) {
        WorkItemID createdID = *created;
        co_await linkCreatedTaskToPendingUnblocker(createdID);
    }
    co_return created;
}

// In a shared project the answer is nullopt even if the task is created later, so nullopt does not
// mean failure there. A caller that needs the id uses createWorkItemAndWait.
std::optional<WorkItemID> WorkspaceStore::createWorkItem(std::string title, std::string summary, WorkStatus status,
                                                         std::string suggestedRecovery) {
    WorkspaceCommand command =
        createCommand(nextCommandID(), std::move(title), std::move(summary), status, std::move(suggestedRecovery));
    if (isActiveProjectShared()) {
        taskScope_.start(submitCreateWorkItem(std::move(command)));
        return std::nullopt;
    }
    // Holds the new item, its selection and the closing of the creation form together as one
    // change.
    Transaction transaction(*this);
    dispatch(command);
    auto created = finishCreateWorkItem(command);
    if (created) taskScope_.start(linkCreatedTaskToPendingUnblocker(*created));
    return created;
}

Task<std::optional<WorkItemID>> WorkspaceStore::submitCreateWorkItem(WorkspaceCommand command) {
    // Judged before sending, so a refused command never reaches submitSharedCommand and the reason
    // becomes the last error.
    if (auto refusal = sharedResponsibilityRefusal(command)) {
        setLastError(std::move(refusal));
        co_return std::nullopt;
    }
    // submitSharedCommand consumes its argument, while the original is still needed to look up the
    // created item.
    WorkspaceCommand sent = command;
    const bool landed = co_await submitSharedCommand(std::move(sent), SharedWriteKind::gesture);
    // A write that did not land leaves the selection and the creation form as they are.
    if (!landed) co_return std::nullopt;
    co_return finishCreateWorkItem(command);
}

// Looks for the item in the snapshot, so it must run after the command has been applied. If the
// item is not found, the selection stays and the creation form remains open.
std::optional<WorkItemID> WorkspaceStore::finishCreateWorkItem(const WorkspaceCommand& command) {
    auto created = command.createdWorkItemID(snapshot_);
    if (!created) return std::nullopt;
    setSelectedItemID(*created);
    setIsCreatingTask(false);
    return created;
}

void WorkspaceStore::updateWorkItemCore(WorkItemID itemID, std::string_view title, std::string_view summary) {
    if (refuseContextWorkItemMutation(itemID) || refuseNonOwnerMutation(itemID)) return;
    const auto found = snapshot_.workItems.find(itemID);
    if (found == snapshot_.workItems.end()) return;
    // The comparison is exact: saving an unchanged title and summary sends no command, while one
    // added space does.
    if (found->second.title == title && found->second.summary == summary) return;
    dispatch(WorkspaceCommand{WorkspaceCommand::UpdateWorkItemText{
        .commandID = nextCommandID(), .itemID = itemID, .title = std::string(title), .summary = std::string(summary)}});
}

// Saves in two steps, first the details and then the blocker, each as its own command with its own
// id. With status inMotion and the reason "waiting", the details are saved and any existing
// blocker is cleared. With a status outside statusTakesNoBlocker, the same reason becomes an
// UpdateBlocker command.
void WorkspaceStore::updateSelectedItem(std::string_view title, std::string_view summary, WorkStatus status,
                                        std::string_view blockerReason, BlockerKind blockerKind,
                                        std::string_view suggestedRecovery) {
    if (!presentation_.selectedItemID) return;
    const WorkItemID itemID = *presentation_.selectedItemID;
    if (refuseContextWorkItemMutation(itemID) || refuseNonOwnerMutation(itemID)) return;
    const std::string reason = text::trimmed(blockerReason);

    WorkspaceCommand details{WorkspaceCommand::UpdateWorkItemDetails{.commandID = nextCommandID(),
                                                                     .itemID = itemID,
                                                                     .title = std::string(title),
                                                                     .summary = std::string(summary),
                                                                     .status = status,
                                                                     .suggestedRecovery =
                                                                         std::string(suggestedRecovery)}};
    // Asked here as well because no result of dispatch is read below: a refusal seen only there
    // would not keep the blocker step from running.
    if (auto refusal = sharedResponsibilityRefusal(details)) {
        setLastError(std::move(refusal));
        return;
    }
    dispatch(details);

    // A reason that trims to nothing counts as no blocker, whatever the status.
    if (statusTakesNoBlocker(status) || reason.empty()) {
        clearBlocker(itemID);
        return;
    }
    // Asked again after the details dispatch, so the blocker is judged on the state as it is now,
    // not on the answer given before.
    if (refuseContextWorkItemMutation(itemID) || refuseNonOwnerMutation(itemID)) return;
    // A blocker that goes on keeps the owner it was given elsewhere; only a new blocker
    // starts without one.
    std::optional<PersonID> owner;
    // The blocker map is keyed by the item's own id, so an item has at most one blocker to take
    // the owner from.
    if (const auto existing = snapshot_.blockers.find(itemID); existing != snapshot_.blockers.end()) {
        owner = existing->second.ownerID;
    }
    dispatch(WorkspaceCommand{WorkspaceCommand::UpdateBlocker{
        .commandID = nextCommandID(), .itemID = itemID, .kind = blockerKind, .reason = reason, .ownerID = owner}});
}

// The owner is sent as given, so nullopt is not filled in from an existing blocker as
// updateSelectedItem does.
void WorkspaceStore::updateBlocker(WorkItemID itemID, BlockerKind kind, std::string_view reason,
                                   const std::optional<PersonID>& ownerID) {
    if (refuseContextWorkItemMutation(itemID) || refuseNonOwnerMutation(itemID)) return;
    std::string trimmed = text::trimmed(reason);
    // An empty reason is ignored here and does not remove the blocker; clearBlocker does that.
    if (trimmed.empty()) return;
    dispatch(WorkspaceCommand{WorkspaceCommand::UpdateBlocker{
        .commandID = nextCommandID(), .itemID = itemID, .kind = kind, .reason = std::move(trimmed), .ownerID = ownerID}});
}

void WorkspaceStore::clearBlocker(WorkItemID itemID) {
    // Without a blocker no command is made, which lets updateSelectedItem call this without
    // looking first.
    if (!snapshot_.blockers.contains(itemID)) return;
    dispatch(WorkspaceCommand{WorkspaceCommand::ClearBlocker{nextCommandID(), itemID}});
}

// Answers true only when a move was routed and accepted. Callers hang their follow-up steps on
// that, so an unknown item, an unchanged lane or a refusal triggers none of them.
bool WorkspaceStore::dispatchLaneChange(const WorkItemID& itemID, WorkLane lane) {
    const auto found = snapshot_.workItems.find(itemID);
    if (found == snapshot_.workItems.end()) return false;
    const WorkStatus current = found->second.status;
    // Lanes are compared, not statuses. Without this, dropping an item on the lane it is already
    // in would replace its status with defaultStatus(lane).
    if (dovede::lane(current) == lane) {
        // Nothing to move, yet a read-only task still says why it would not move.
        (void)refuseContextWorkItemMutation(itemID);
        return false;
    }
    // Every refusal is judged once, by the dispatch road.
    return route(WorkspaceCommand{
        WorkspaceCommand::MoveItem{.commandID = nextCommandID(), .itemID = itemID, .status = defaultStatus(lane)}});
}

void WorkspaceStore::moveItem(WorkItemID itemID, WorkLane lane) {
    Transaction transaction(*this);
    if (!dispatchLaneChange(itemID, lane)) return;
    setSelectedItemID(itemID);
    setIsCreatingTask(false);
    // A task already in the done lane has returned above, so repeating the move does not register
    // its completion again.
    if (lane == WorkLane::done) registerUnblockingCompletionIfNeeded(itemID);
}

void WorkspaceStore::dropItem(WorkItemID itemID, WorkLane lane) {
    Transaction transaction(*this);
    // Selected before the move is tried, so a dropped item ends up selected even when moveItem
    // changes nothing. It must also come before itemID is moved from.
    setSelectedItemID(itemID);
    moveItem(std::move(itemID), lane);
}

void WorkspaceStore::performCollectiveAction(const WorkItemID& itemID, CollectiveTaskCardAction action) {
    if (isActiveProjectShared() && sharedSync_) {
        // The sync client checks the board and the task before it names or queues a
        // command, so a refusal costs neither an identifier nor a round trip.
        taskScope_.start(sendCollectiveAction(sharedSync_, itemID, action));
        return;
    }
    // Reached for a project that is not shared, or when there is no sync client. The policy
    // answers with either a command or the reason for refusing, and the reason becomes the last
    // error.
    auto command = WorkSurfacePolicy::collectiveActionCommand(action, itemID, nextCommandID(),
                                                              activeSharedProjectBinding(), access_->claimRefusal(itemID));
    if (!command) {
        setLastError(command.error());
        return;
    }
    dispatch(*command);
}

// Unlike moveItem with the done lane, this leaves the selection and the creation form alone.
void WorkspaceStore::completeItem(WorkItemID itemID) {
    Transaction transaction(*this);
    if (dispatchLaneChange(itemID, WorkLane::done)) registerUnblockingCompletionIfNeeded(itemID);
}

}  // namespace dovede
