// The door through which the store applies a command to the active project: refusals
// first, then the shared write queue for a shared project, and the dispatcher (disk
// before memory) for a local project and for a shared project's attachments.
#include "core/models/TaskOwnership.hpp"
#include "core/reducers/TaskMoveResponsibilityPolicy.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"

namespace dovede {

namespace {

bool isLocalOnlyCommand(const WorkspaceCommand& command) {
    return command.is<WorkspaceCommand::AddAttachment>() || command.is<WorkspaceCommand::RemoveAttachment>();
}

std::optional<std::string> sentenceOf(TaskMoveResponsibilityDecision decision) {
    auto message = refusalMessage(decision);
    if (!message) return std::nullopt;
    return std::string(*message);
}

}  // namespace

void WorkspaceStore::dispatch(const WorkspaceCommand& command) {
    Transaction transaction(*this);
    (void)route(command);
}

std::optional<std::string> WorkspaceStore::commandRefusal(const WorkspaceCommand& command) const {
    // Asked of the tasks the command writes, not by gathering every context-only task.
    for (const auto& itemID : command.contextWriteItemIDs(snapshot_)) {
        if (access_->isContextOnlyWorkItem(itemID)) return contextOnlyRefusal(itemID);
    }
    // A move or creation on a collective board is judged by the board's responsibility
    // rules first: they name the more particular reason.
    if (auto refusal = sharedResponsibilityRefusal(command)) return refusal;
    return access_->ownerOnlyRefusal(command);
}

bool WorkspaceStore::route(const WorkspaceCommand& command) {
    if (auto refusal = commandRefusal(command)) {
        setLastError(std::move(refusal));
        return false;
    }
    if (isActiveProjectShared()) {
        if (isLocalOnlyCommand(command)) {
            dispatchLocalOnlyAttachmentCommand(command);
        } else {
            // Validation, the server call and applying the answer belong to the sync client.
            enqueueSharedCommand(command, SharedWriteKind::gesture);
        }
        return true;
    }
    if (localDataUnavailableMessage_) {
        setLastError(*localDataUnavailableMessage_);
        return true;
    }
    auto orphaned = attachments_->localAttachmentBlobIDsToDelete(command);
    if (!applyLocally(command)) return true;
    finishLocalChange(command, std::move(orphaned));
    return true;
}

void WorkspaceStore::dispatchLocalOnlyAttachmentCommand(const WorkspaceCommand& command) {
    // These are kept on this machine only, so they are local writes like any other.
    if (localDataUnavailableMessage_) {
        setLastError(*localDataUnavailableMessage_);
        return;
    }
    attachments_->ensureLocalAttachmentInfrastructure();
    if (!project_.attachmentBlobStore()) {
        setLastError(std::string(AttachmentsStore::localAttachmentUnavailableMessage));
        return;
    }
    auto orphaned = attachments_->localAttachmentBlobIDsToDelete(command);
    if (!applyLocally(command)) return;
    finishLocalChange(command, std::move(orphaned));
}

bool WorkspaceStore::applyLocally(const WorkspaceCommand& command) {
    // The snapshot is changed in place, and only once the log holds the change: a refusal
    // or a failed append leaves it as it was.
    auto events = project_.dispatcher().apply(command, snapshot_);
    if (!events) {
        setLastError(events.error().errorDescription());
        return false;
    }
    if (events->empty()) {
        setLastError(std::nullopt);
        return false;
    }
    project_.noteAppended(*events);
    return true;
}

void WorkspaceStore::finishLocalChange(const WorkspaceCommand& command, std::vector<AttachmentBlobID> orphanedBlobIDs) {
    notify(Field::snapshot);
    deletion_->reconcilePendingCompletedDeletion();
    selection_->sanitizeSelection();

    const bool deletesTasks = command.is<WorkspaceCommand::DeleteCompletedWorkItem>() ||
                              command.is<WorkspaceCommand::DeleteWorkItems>() ||
                              command.is<WorkspaceCommand::ClearCompletedWorkItems>();
    if (deletion_->session_.isHolding() && deletesTasks) {
        // The files stay while the deletion can be undone.
        deletion_->session_.hold(project_.attachmentBlobStore(), std::move(orphanedBlobIDs));
        setLastError(std::nullopt);
        return;
    }
    const auto failed = attachments_->cleanupLocalAttachmentBlobs(orphanedBlobIDs);
    if (failed.empty()) {
        setLastError(std::nullopt);
    } else {
        setLastError(std::string(AttachmentsStore::attachmentCleanupFailureMessage));
    }
}


// --- Shared board refusals

std::optional<std::string> WorkspaceStore::sharedCreateRefusal(WorkStatus creatingInto) const {
    const auto binding = activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    if (!loadedSession_) return std::nullopt;
    return sentenceOf(TaskMoveResponsibilityPolicy::decisionCreatingInto(creatingInto, ProjectBoardMode::collective,
                                                                         loadedSession_->user.id));
}

std::optional<std::string> WorkspaceStore::sharedResponsibilityRefusal(const WorkItemID& itemID, WorkStatus from,
                                                                       WorkStatus to) const {
    const auto binding = activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;

    const auto responsibility = access_->countedResponsibility(itemID);
    const std::optional<UUID> actor = loadedSession_ ? std::optional<UUID>(loadedSession_->user.id) : std::nullopt;
    const auto membership = access_->activeProjectMembership();
    const std::optional<UUID> projectOwner = membership ? membership->ownerUserID : std::nullopt;
    std::optional<UUID> owner = actor;
    if (const auto basis = access_->ownershipBasis(); basis && basis->mayEdit(itemID, actor) == std::optional<bool>(false)) {
        owner = TaskOwnership::owner(basis->state, itemID, ProjectBoardMode::collective, basis->membership);
    }
    return sentenceOf(TaskMoveResponsibilityPolicy::decision(ProjectBoardMode::collective, from, to, responsibility,
                                                             actor, owner, projectOwner));
}

std::optional<std::string> WorkspaceStore::sharedResponsibilityRefusal(const WorkspaceCommand& command) const {
    // A creating command is judged as a creation only, never as a move.
    if (const auto status = command.createdStatus()) return sharedCreateRefusal(*status);
    if (const auto move = command.statusMove(snapshot_)) {
        return sharedResponsibilityRefusal(move->itemID, move->currentStatus, move->targetStatus);
    }
    return std::nullopt;
}

// --- Shared writes

void WorkspaceStore::enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    // Starting the write queues it at once, so writes keep the order they were made in.
    taskScope_.start(submitSharedCommand(std::move(command), kind));
}

Task<bool> WorkspaceStore::submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    if (!sharedSync_) co_return false;
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    const bool landed = co_await sync->submitSharedCommand(std::move(command), kind);
    co_return landed;
}

}  // namespace dovede
