// The door through which the store applies a command to the active project: refusals
// first, then the shared write queue for a shared project (text the person typed through
// the shared-edit session, which holds it until the server answers), and the dispatcher
// (disk before memory) for a local project and for a shared project's attachments.
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/sync/SharedEditSession.hpp"

namespace dovede {

namespace {

bool isLocalOnlyCommand(const WorkspaceCommand& command) {
    return command.is<WorkspaceCommand::AddAttachment>() || command.is<WorkspaceCommand::RemoveAttachment>();
}

}  // namespace

bool WorkspaceStore::dispatch(const WorkspaceCommand& command) {
    Transaction transaction(*this);
    return route(command);
}

std::optional<std::string> WorkspaceStore::commandRefusal(const WorkspaceCommand& command) const {
    // Asked of the tasks the command writes, not by gathering every context-only task.
    for (const auto& itemID : command.contextWriteItemIDs(state_->snapshot)) {
        if (state_->access->isContextOnlyWorkItem(itemID)) return contextOnlyRefusal(itemID);
    }
    // A move or creation on a collective board is judged by the board's responsibility
    // rules first: they name the more particular reason.
    if (auto refusal = state_->access->sharedResponsibilityRefusal(command)) return refusal;
    return state_->access->ownerOnlyRefusal(command);
}

bool WorkspaceStore::route(const WorkspaceCommand& command) {
    if (auto refusal = commandRefusal(command)) {
        setLastError(std::move(refusal));
        return false;
    }
    if (isActiveProjectShared()) {
        if (isLocalOnlyCommand(command)) {
            dispatchLocalOnlyAttachmentCommand(command);
        } else if (SharedTypedWrite::typed(command)) {
            // Whatever the server answers, what was typed is kept until then and after.
            (void)state_->sharedBoard->sharedEditSession().sendTypedWrite(command);
        } else {
            // Validation, the server call and applying the answer belong to the sync client.
            enqueueSharedCommand(command, SharedWriteKind::gesture);
        }
        return true;
    }
    if (state_->dataFolder->localDataUnavailableMessage()) {
        setLastError(*state_->dataFolder->localDataUnavailableMessage());
        return true;
    }
    auto orphaned = state_->attachments->localAttachmentBlobIDsToDelete(command);
    if (!applyLocally(command)) return true;
    finishLocalChange(command, std::move(orphaned));
    return true;
}

void WorkspaceStore::dispatchLocalOnlyAttachmentCommand(const WorkspaceCommand& command) {
    // These are kept on this machine only, so they are local writes like any other.
    if (state_->dataFolder->localDataUnavailableMessage()) {
        setLastError(*state_->dataFolder->localDataUnavailableMessage());
        return;
    }
    state_->attachments->ensureLocalAttachmentInfrastructure();
    if (!state_->dataFolder->projectSession().attachmentBlobStore()) {
        setLastError(std::string(AttachmentsStore::localAttachmentUnavailableMessage));
        return;
    }
    auto orphaned = state_->attachments->localAttachmentBlobIDsToDelete(command);
    if (!applyLocally(command)) return;
    finishLocalChange(command, std::move(orphaned));
}

bool WorkspaceStore::applyLocally(const WorkspaceCommand& command) {
    // The snapshot is changed in place, and only once the log holds the change: a refusal
    // or a failed append leaves it as it was.
    auto events = state_->dataFolder->projectSession().dispatcher().apply(command, state_->snapshot);
    if (!events) {
        setLastError(events.error().errorDescription());
        return false;
    }
    if (events->empty()) {
        setLastError(std::nullopt);
        return false;
    }
    state_->dataFolder->projectSession().noteAppended(*events);
    return true;
}

void WorkspaceStore::finishLocalChange(const WorkspaceCommand& command, std::vector<AttachmentBlobID> orphanedBlobIDs) {
    notify(Field::snapshot);
    runFeatureStores(&FeatureStore::afterSnapshotChange);

    const bool deletesTasks = command.is<WorkspaceCommand::DeleteCompletedWorkItem>() ||
                              command.is<WorkspaceCommand::DeleteWorkItems>() ||
                              command.is<WorkspaceCommand::ClearCompletedWorkItems>();
    if (state_->deletion->isHoldingOrphanedBlobs() && deletesTasks) {
        // The files stay while the deletion can be undone.
        state_->deletion->holdOrphanedBlobs(state_->dataFolder->projectSession().attachmentBlobStore(), std::move(orphanedBlobIDs));
        setLastError(std::nullopt);
        return;
    }
    const auto failed = state_->attachments->cleanupLocalAttachmentBlobs(orphanedBlobIDs);
    if (failed.empty()) {
        setLastError(std::nullopt);
    } else {
        setLastError(std::string(AttachmentsStore::attachmentCleanupFailureMessage));
    }
}


// --- Shared writes

void WorkspaceStore::enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    // Starting the write queues it at once, so writes keep the order they were made in.
    state_->taskScope.start(submitSharedCommand(std::move(command), kind));
}

Task<bool> WorkspaceStore::submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    if (!state_->signedIn->sharedSync()) co_return false;
    const std::shared_ptr<SharedWorkspaceSyncing> sync = state_->signedIn->sharedSync();
    const bool landed = co_await sync->submitSharedCommand(std::move(command), kind);
    co_return landed;
}

}  // namespace dovede
