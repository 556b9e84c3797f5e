#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/inspector/ExpandedTaskEditorRequest.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/shell/PresentedSheet.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/blockers/UnblockingConfirmation.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {

// Where the user's attention is in the workspace: the section and display mode shown, the
// selected task and assumption, the new-task composer and its unblock flow, the expanded
// editor, the agents surface with its filter and selection, and the sheets open over it.
// The store publishes each value as an observed field; the rules here keep the selection
// valid.
struct WorkspacePresentationState {
    NavigationSection selectedNavigation = NavigationSection::work;
    WorkspaceDisplayMode displayMode = WorkspaceDisplayMode::board;
    std::optional<WorkItemID> selectedItemID;
    std::optional<AssumptionID> selectedAssumptionID;

    // The new-task composer.
    bool isCreatingTask = false;
    WorkLane creationLane = WorkLane::backlog;
    // The blocked task to which the task now being created will be linked.
    std::optional<WorkItemID> pendingUnblockingSourceItemID;
    std::optional<UnblockingConfirmation> pendingUnblockingConfirmation;
    std::optional<ExpandedTaskEditorRequest> expandedTaskEditorRequest;

    // Which surface the task area shows; the Agents board's own state is the agents store's.
    TaskSurfaceKind taskSurfaceKind = TaskSurfaceKind::tasks;
    std::optional<std::string> requestedHeadsUpRowID;
    // The sheets and overlays open over the workspace, at most one of each kind, the
    // latest presented last.
    std::vector<PresentedSheet> presentedSheets;

    friend bool operator==(const WorkspacePresentationState&, const WorkspacePresentationState&) = default;

    // The task selection left valid: the current one while it is selectable, else the
    // first selectable task of the display order, else none. The display order is read
    // only when the selection has to move.
    static std::optional<WorkItemID> repairedItemSelection(
        const std::optional<WorkItemID>& current, const std::function<bool(const WorkItemID&)>& selectable,
        const std::function<std::vector<WorkItem>()>& displayOrder);
    // The assumption selection left valid: the current one while the snapshot holds it,
    // else the first assumption in order, else none. No selection stays none: it is the
    // viewer's choice of a row that is no assumption (a blocker in Varid Ez), which a
    // teammate's change must not move.
    static std::optional<AssumptionID> repairedAssumptionSelection(const std::optional<AssumptionID>& current,
                                                                   const WorkspaceSnapshot& snapshot);
    // The lane a new task is composed in: the requested one when tasks can be created
    // there, else the backlog.
    static WorkLane creationLaneFor(WorkLane requested, const std::vector<WorkLane>& creatable);
};

}  // namespace dovede
