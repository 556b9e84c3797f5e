// The door through which the store applies a command to the active project: refusals
// first, then the local project's dispatcher, disk before memory.
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/stores/WorkspaceDispatchError.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

void WorkspaceStore::dispatch(const WorkspaceCommand& command) {
    const auto contextOnly = contextOnlyWorkItemIDs();
    for (const auto& itemID : command.contextWriteItemIDs(snapshot_)) {
        if (contextOnly.contains(itemID)) {
            refuseContextWorkItemMutation(itemID);
            return;
        }
    }
    if (auto refusal = ownerOnlyRefusal(command)) {
        setLastError(std::move(refusal));
        return;
    }
    if (isActiveProjectShared()) {
        // Shared projects write through the ordered shared write queue.
        taskScope_.start(submitSharedCommand(command, SharedWriteKind::gesture));
        return;
    }
    applyLocally(command);
}

void WorkspaceStore::applyLocally(const WorkspaceCommand& command) {
    WorkspaceSnapshot next;
    if (dispatcher) {
        auto result = dispatcher->dispatch(command, snapshot_);
        if (!result) {
            setLastError(result.error().errorDescription());
            return;
        }
        if (!result->isChanged()) {
            setLastError(std::nullopt);
            return;
        }
        next = result->snapshot();
    } else {
        // A store built over an in-memory snapshot: nothing is persisted.
        auto events = WorkspaceReducer::validate(command, snapshot_);
        if (!events) {
            const WorkspaceDispatchError error = events.error().commandError()
                                                     ? WorkspaceDispatchError{*events.error().commandError()}
                                                     : WorkspaceDispatchError{*events.error().agentTaskError()};
            setLastError(error.errorDescription());
            return;
        }
        if (events->empty()) {
            setLastError(std::nullopt);
            return;
        }
        next = snapshot_;
        for (const auto& event : *events) WorkspaceReducer::reduce(next, event);
    }
    setSnapshot(std::move(next));
    sanitizeSelection(displayMode_);
    setLastError(std::nullopt);
}

void WorkspaceStore::clearBlocker(const WorkItemID& itemID) {
    if (!snapshot_.workItems.contains(itemID) || !snapshot_.blockers.contains(itemID)) return;
    dispatch(WorkspaceCommand::ClearBlocker{nextCommandID(), itemID});
}

Task<bool> WorkspaceStore::submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    if (!sharedCommandSubmitter) co_return false;
    const bool landed = co_await sharedCommandSubmitter(std::move(command), kind);
    co_return landed;
}

}  // namespace dovede
