#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The open project's board as the shared sync client reads and replaces it. Main thread
// only.
class SharedSyncBoardStoring {
public:
    // While one is held, the store's changes are told once, when it is let go. Never held
    // across a suspension.
    class Transaction {
    public:
        virtual ~Transaction() = default;
    };

    virtual ~SharedSyncBoardStoring() = default;

    [[nodiscard]] virtual std::unique_ptr<Transaction> transaction() = 0;
    virtual ProjectID activeProjectID() const = 0;
    virtual std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const = 0;
    virtual const WorkspaceSnapshot& snapshot() const = 0;
    virtual void setSnapshot(WorkspaceSnapshot snapshot) = 0;
    virtual const TaskResponsibilityState& sharedTaskResponsibilityState() const = 0;
    virtual void setSharedTaskResponsibilityState(TaskResponsibilityState state) = 0;
    virtual void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> owners) = 0;
    // Reduces into the board where it stands and folds who holds each task, told together.
    virtual void changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                          const std::function<void(TaskResponsibilityState&)>& responsibility) = 0;
    virtual WorkspaceCommandID nextCommandID() const = 0;
    // Whether shared work on the board is under way (the screens show it).
    virtual void setSharedWorkspaceWorking(bool working) = 0;
    // True, with the read-only sentence as the last error, for a context-only task.
    virtual bool refuseContextWorkItemMutation(const WorkItemID& itemID) = 0;
};

}  // namespace dovede
