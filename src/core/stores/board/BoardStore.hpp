#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/board/CollectiveTaskCardPresentation.hpp"
#include "core/models/board/FocusListGroupProjection.hpp"
#include "core/models/responsibility/TaskSurfaceInput.hpp"
#include "core/models/responsibility/TaskSurfaceMembership.hpp"
#include "core/models/responsibility/TaskSurfaceProjection.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class AccessStore;
class SharedBoardStore;
class WorkspaceKernelPort;

// The board as the viewer sees it now: the task surface (board, personal list, agent
// tasks), the lanes and focus lists with staged shared edits on their cards, the personal
// order and the collective cards' presentation. Each answer is a `BoardQueries`
// projection over the workspace store's fields and the pending deletion set it is given
// (the deletion store's, which outlives it), recomputed on every read. Reached as
// `store.board()`; it keeps no state and notifies nobody.
class BoardStore final : public FeatureStore {
public:
    // `separatesAgentTasks`: agent-reported tasks are shown on their own agents surface.
    BoardStore(const WorkspaceKernelPort& port, const AccessStore& access, const SharedBoardStore& sharedBoard, bool separatesAgentTasks)
        : port_(port), access_(access), sharedBoard_(sharedBoard), separatesAgentTasks_(separatesAgentTasks) {}
    // Where the pending deletion set is read from (the deletion store's, which outlives
    // this one); none reads as empty. Given by the assembly once both stores are made.
    void readPendingDeletionFrom(const std::unordered_set<WorkItemID>& pendingDeletion) {
        pendingDeletion_ = &pendingDeletion;
    }
    BoardStore(const BoardStore&) = delete;
    BoardStore& operator=(const BoardStore&) = delete;

    // Agent-reported tasks are shown on their own agents surface.
    bool separatesAgentTasks() const { return separatesAgentTasks_; }

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return {}; }

    // The task surface's input, nothing excluded yet.
    TaskSurfaceInput taskSurfaceProjectionInput() const;
    // Agent tasks kept off it when `excludeAgentTasks` and the store separates them.
    TaskSurfaceProjection taskSurface(bool excludeAgentTasks) const;
    // Where one task shows on the task surface, found without building the surface: the
    // same answer as looking the task up in `taskBoardWorkItems` and `personalWorkItems`
    // (or `agentEligibleWorkItems`).
    TaskSurfaceMembership taskSurfaceMembership(const WorkItemID& itemID, bool excludeAgentTasks) const;

    std::unordered_set<WorkItemID> youBoardExcludedItemIDs() const;
    std::unordered_map<WorkItemID, WorkItem> taskBoardWorkItems() const;
    std::unordered_map<WorkItemID, WorkItem> personalWorkItems() const;
    std::unordered_map<WorkItemID, WorkItem> agentEligibleWorkItems() const;
    std::vector<WorkItem> personalOrderedWorkItems() const;
    std::unordered_set<WorkItemID> completedClearProtectedIDs() const;
    std::int64_t availableCollectiveTaskCount() const;

    std::vector<BoardColumnProjection> boardColumns() const;
    std::vector<FocusListGroupProjection> focusGroups() const;
    std::optional<CollectiveTaskCardPresentation> taskCardPresentation(const WorkItemID& itemID) const;

    // Whether a status clears a task's blocker.
    static bool statusClearsBlocker(WorkStatus status);

private:
    const std::unordered_set<WorkItemID>& pendingCompletedDeletion() const;

    const WorkspaceKernelPort& port_;
    const AccessStore& access_;
    const SharedBoardStore& sharedBoard_;
    const bool separatesAgentTasks_;
    // The tasks a completed deletion holds back while its undo runs; read, never written.
    const std::unordered_set<WorkItemID>* pendingDeletion_ = nullptr;
};

}  // namespace dovede
