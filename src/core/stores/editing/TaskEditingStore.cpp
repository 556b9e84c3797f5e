/*
 * Turns edits of tasks into workspace commands: creating, changing text and details, setting and
 * clearing blockers, moving between lanes, and taking or releasing a collective card. Current
 * state is read from the port's snapshot, and changes go back through the port or, for shared
 * creations and collective actions, through the signed-in account. Local and shared creation meet
 * in `finishCreateWorkItem`, which needs the command to have been applied before it can find and
 * select the new task. Steps that depend on an edit, such as following a moved task or writing a
 * blocker after a details save, run only when the port accepted that edit.
 */
#include "core/stores/editing/TaskEditingStore.hpp"

#include "core/projections/board/WorkSurfacePolicy.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

// Both ways of creating build their command here. The caller keeps the command after sending it,
// because `finishCreateWorkItem` finds the new task through it.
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
    return status == WorkStatus::backlog || status == WorkStatus::inMotion || status == WorkStatus::recentlyUnblocked ||
           status == WorkStatus::complete;
}

// Holds the sync client for as long as the take or release is on its way.
Task<void> sendCollectiveAction(std::shared_ptr<SharedWorkspaceSyncing> sync, WorkItemID itemID,
                                CollectiveTaskCardAction action) {
    // Any action other than a release is sent as a claim. The result is dropped, so nothing is
    // reported from here when the write fails.
    if (action == CollectiveTaskCardAction::release) {
        (void)co_await sync->releaseWorkItemWrite(std::move(itemID), std::nullopt);
    } else {
        (void)co_await sync->claimWorkItemWrite(std::move(itemID), std::nullopt);
    }
}

}  // namespace

TaskEditingStore::TaskEditingStore(WorkspaceKernelPort& port, const AccessStore& access, SelectionStore& selection, const AccountDataFolder& folder, SignedInAccount& account) : port_(port), access_(access), selection_(selection), folder_(folder), account_(account) {}

// Completes only after the task exists and has been offered to the pending unblocker, so a caller
// that awaits it can rely on both. An empty answer means no task was created or found, and linking
// is then skipped.
Task<std::optional<WorkItemID>> TaskEditingStore::createWorkItemAndWait(std::string title, std::string summary,
                                                                      WorkStatus status,
                                                                      std::string suggestedRecovery) {
    WorkspaceCommand command =
        createCommand(folder_.nextCommandID(), std::move(title), std::move(summary), status, std::move(suggestedRecovery));
    std::optional<WorkItemID> created;
    if (port_.isActiveProjectShared()) {
        created = co_await submitCreateWorkItem(command);
    } else {
        port_.dispatch(command);
        created = finishCreateWorkItem(command);
    }
    if (created) {
        WorkItemID createdID = *created;
        co_await selection_.linkCreatedTaskToPendingUnblocker(createdID);
    }
    co_return created;
}

// Returns without waiting for the server. In a shared project the answer is empty even when the
// creation later succeeds, so callers must not read it as a failure there; `createWorkItemAndWait`
// gives the final answer.
std::optional<WorkItemID> TaskEditingStore::createWorkItem(std::string title, std::string summary, WorkStatus status,
                                                         std::string suggestedRecovery) {
    WorkspaceCommand command =
        createCommand(folder_.nextCommandID(), std::move(title), std::move(summary), status, std::move(suggestedRecovery));
    if (port_.isActiveProjectShared()) {
        port_.tasks().start(submitCreateWorkItem(std::move(command)));
        return std::nullopt;
    }
    // Keeps the new task and its selection in one transaction, so observers hear of them together.
    WorkspaceKernelPort::Transaction transaction(port_);
    port_.dispatch(command);
    auto created = finishCreateWorkItem(command);
    // Linking is started as a task of its own and not awaited; the returned identifier does not
    // tell whether the link has been made.
    if (created) port_.tasks().start(selection_.linkCreatedTaskToPendingUnblocker(*created));
    return created;
}

Task<std::optional<WorkItemID>> TaskEditingStore::submitCreateWorkItem(WorkspaceCommand command) {
    // Asked before anything is sent, so a refused creation costs no write and its reason becomes
    // the last error.
    if (auto refusal = access_.sharedResponsibilityRefusal(command)) {
        port_.setLastError(std::move(refusal));
        co_return std::nullopt;
    }
    // The write consumes its command, while the original is still needed below to find the created
    // task.
    WorkspaceCommand sent = command;
    const SharedWriteResult result = co_await account_.submitSharedWrite(std::move(sent), SharedWriteKind::gesture);
    if (!result.didLand()) {
        // This message is set only when the server could not be reached; other failures return
        // empty without setting an error here.
        if (result.isServerUnreached()) port_.setLastError(std::string(serverUnreachedCreateMessage));
        co_return std::nullopt;
    }
    co_return finishCreateWorkItem(command);
}

std::optional<WorkItemID> TaskEditingStore::finishCreateWorkItem(const WorkspaceCommand& command) {
    // Resolves the identifier from the command and the current snapshot. Called before the command
    // has been applied, it would find nothing and leave the selection and the creating state
    // unchanged.
    auto created = command.createdWorkItemID(port_.snapshot());
    if (!created) return std::nullopt;
    selection_.setSelectedItemID(*created);
    selection_.setIsCreatingTask(false);
    return created;
}

void TaskEditingStore::updateWorkItemCore(WorkItemID itemID, std::string_view title, std::string_view summary) {
    const auto found = port_.snapshot().workItems.find(itemID);
    if (found == port_.snapshot().workItems.end()) return;
    // Saving unchanged text sends nothing and draws no command identifier. The comparison is
    // exact: a single added space counts as a change.
    if (found->second.title == title && found->second.summary == summary) return;
    port_.dispatch(WorkspaceCommand{WorkspaceCommand::UpdateWorkItemText{
        .commandID = folder_.nextCommandID(), .itemID = itemID, .title = std::string(title), .summary = std::string(summary)}});
}

void TaskEditingStore::updateSelectedItem(std::string_view title, std::string_view summary, WorkStatus status,
                                        std::string_view blockerReason, BlockerKind blockerKind,
                                        std::string_view suggestedRecovery) {
    if (!selection_.selectedItemID()) return;
    // Copied, because the dispatches below may change the selection while the identifier is still
    // needed.
    const WorkItemID itemID = *selection_.selectedItemID();
    // Trimmed first, so a reason made only of spaces counts as empty and clears the blocker
    // instead of being stored.
    const std::string reason = text::trimmed(blockerReason);

    WorkspaceCommand details{WorkspaceCommand::UpdateWorkItemDetails{.commandID = folder_.nextCommandID(),
                                                                     .itemID = itemID,
                                                                     .title = std::string(title),
                                                                     .summary = std::string(summary),
                                                                     .status = status,
                                                                     .suggestedRecovery =
                                                                         std::string(suggestedRecovery)}};
    // The dispatch road judges the edit once, as it does a card move; a refused edit
    // leaves the blocker as it was.
    if (!port_.dispatch(details)) return;

    // The status outweighs the reason: saving as `inMotion` with the reason "waiting for parts"
    // still clears the blocker. Under a status that allows one, an empty reason clears it too.
    if (statusTakesNoBlocker(status) || reason.empty()) {
        clearBlocker(itemID);
        return;
    }
    // A blocker that goes on keeps the owner it was given elsewhere; only a new blocker
    // starts without one.
    std::optional<PersonID> owner;
    // Without this lookup, saving the details would wipe the owner, since the editing form passes
    // none and the command carries the whole blocker.
    if (const auto existing = port_.snapshot().blockers.find(itemID); existing != port_.snapshot().blockers.end()) {
        owner = existing->second.ownerID;
    }
    port_.dispatch(WorkspaceCommand{WorkspaceCommand::UpdateBlocker{
        .commandID = folder_.nextCommandID(), .itemID = itemID, .kind = blockerKind, .reason = reason, .ownerID = owner}});
}

// A blank reason is ignored here and leaves the blocker as it is, whereas `updateSelectedItem`
// treats it as a wish to clear. The owner is taken as given, so passing none sends the blocker
// without one.
void TaskEditingStore::updateBlocker(WorkItemID itemID, BlockerKind kind, std::string_view reason,
                                   const std::optional<PersonID>& ownerID) {
    std::string trimmed = text::trimmed(reason);
    if (trimmed.empty()) return;
    port_.dispatch(WorkspaceCommand{WorkspaceCommand::UpdateBlocker{
        .commandID = folder_.nextCommandID(), .itemID = itemID, .kind = kind, .reason = std::move(trimmed), .ownerID = ownerID}});
}

void TaskEditingStore::clearBlocker(WorkItemID itemID) {
    // `updateSelectedItem` comes here on each accepted save without a reason, so this check keeps
    // saves of unblocked tasks from sending needless commands.
    if (!port_.snapshot().blockers.contains(itemID)) return;
    port_.dispatch(WorkspaceCommand{WorkspaceCommand::ClearBlocker{folder_.nextCommandID(), itemID}});
}

void TaskEditingStore::moveItem(WorkItemID itemID, WorkLane lane) {
    WorkspaceKernelPort::Transaction transaction(port_);
    // The selection follows only when the lane change was accepted; after a refusal it stays where
    // it was. The transaction lets observers hear of the move and the selection together.
    if (port_.routeLaneChange(itemID, lane)) selection_.followMovedItem(itemID, lane);
}

void TaskEditingStore::performCollectiveAction(const WorkItemID& itemID, CollectiveTaskCardAction action) {
    // Needs both a shared project and a sync client. If either is missing, the action takes the
    // path below, where the policy turns it into a command or a refusal.
    if (port_.isActiveProjectShared() && account_.sharedSync()) {
        // The sync client checks the board and the task before it names or queues a
        // command, so a refusal costs neither an identifier nor a round trip.
        port_.tasks().start(sendCollectiveAction(account_.sharedSync(), itemID, action));
        return;
    }
    auto command = WorkSurfacePolicy::collectiveActionCommand(action, itemID, folder_.nextCommandID(),
                                                              port_.activeSharedProjectBinding(), access_.claimRefusal(itemID));
    if (!command) {
        // The policy answers with either a command or the reason against it; the reason becomes
        // the last error and nothing is dispatched.
        port_.setLastError(command.error());
        return;
    }
    port_.dispatch(*command);
}

void TaskEditingStore::completeItem(WorkItemID itemID) {
    WorkspaceKernelPort::Transaction transaction(port_);
    // Completing is a move to the done lane and obeys the same routing as `moveItem`. The
    // unblocking step is registered only after an accepted move, so a refused completion does not
    // count as having unblocked anything.
    if (port_.routeLaneChange(itemID, WorkLane::done)) selection_.registerUnblockingCompletionIfNeeded(itemID);
}

}  // namespace dovede
