#pragma once

#include <optional>
#include <vector>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// What the user's selection and composer stand for, read from the values they depend on:
// the selected task and assumption as records of the snapshot, and the lanes a new task may
// be composed in. Pure: equal inputs give equal answers.
namespace dovede::SelectionProjection {

// The selected task's record; none without a selection, for a task the snapshot no longer
// holds, or when a person may not select it (`humanSelectable` false).
std::optional<WorkItem> selectedItem(const WorkspaceSnapshot& snapshot, const std::optional<WorkItemID>& selectedItemID,
                                     bool humanSelectable);
// The selected assumption's record; none without a selection or when it is gone.
std::optional<Assumption> selectedAssumption(const WorkspaceSnapshot& snapshot,
                                             const std::optional<AssumptionID>& selectedAssumptionID);
// The selected assumption only when it tags the viewer's person; none without a viewer.
std::optional<Assumption> selectedTaggedAssumption(const WorkspaceSnapshot& snapshot,
                                                   const std::optional<AssumptionID>& selectedAssumptionID,
                                                   const std::optional<PersonID>& viewerPersonID);
// The lanes a task may be created in: a collective board keeps Done for tasks that were
// taken and finished, so it offers Backlog and In Progress only.
std::vector<WorkLane> creatableLanes(std::optional<ProjectBoardMode> boardMode);

}  // namespace dovede::SelectionProjection
