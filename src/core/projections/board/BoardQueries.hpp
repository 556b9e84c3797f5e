#pragma once

#include <string_view>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/board/CollectiveTaskCardPresentation.hpp"
#include "core/models/board/FocusListGroupProjection.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/responsibility/TaskSurfaceInput.hpp"
#include "core/models/responsibility/TaskSurfaceMembership.hpp"
#include "core/models/responsibility/TaskSurfaceProjection.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/access/WorkspaceAccessContext.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"

// The board as the viewer sees it: which tasks stand on the board and which on the
// viewer's own list, the lanes and focus lists with the staged shared edits laid over
// their cards, the personal order and a collective card's presentation. Read from an
// access context, the completed tasks on their way out and the clock; nothing is kept.
namespace dovede::BoardQueries {

// The agent-reported tasks, kept off the task surface when the workspace shows them on
// their own surface; empty otherwise.
std::unordered_set<WorkItemID> agentSurfaceItemIDs(const WorkspaceSnapshot& snapshot, bool separatesAgentTasks);

// What the task surface is computed from (nothing excluded yet).
TaskSurfaceInput surfaceInput(const WorkspaceAccessContext& access,
                              const std::unordered_set<WorkItemID>& pendingCompletedDeletion);
// The task surface; agent tasks kept off it when `excludeAgentTasks` and the workspace
// separates them.
TaskSurfaceProjection surface(const WorkspaceAccessContext& access,
                              const std::unordered_set<WorkItemID>& pendingCompletedDeletion, bool excludeAgentTasks);
// Where one task shows on that surface, found without building it: the same answer as
// looking the task up in `surface`.
TaskSurfaceMembership membership(const WorkspaceAccessContext& access,
                                 const std::unordered_set<WorkItemID>& pendingCompletedDeletion,
                                 const WorkItemID& itemID, bool excludeAgentTasks);

// The snapshot's tasks with the identifiers, unknown ones skipped.
std::unordered_map<WorkItemID, WorkItem> itemsWithIDs(const WorkspaceSnapshot& snapshot,
                                                      const std::unordered_set<WorkItemID>& ids);
// The tasks of `personalItemIDs` in board order.
std::vector<WorkItem> personalOrdered(const WorkspaceSnapshot& snapshot,
                                      const std::unordered_set<WorkItemID>& personalItemIDs);
// The tasks a Done clear never removes: the context-only ones and the agent tasks.
std::unordered_set<WorkItemID> completedClearProtectedIDs(const WorkspaceAccessContext& access);

// The three lanes of the tasks of `boardItemIDs`, with the active project's staged edits
// shown on their cards, and each person of `toldApartNames` (whose name another of the
// project shares) named on them as she is told apart.
std::vector<BoardColumnProjection> columns(const WorkspaceSnapshot& snapshot, Instant now,
                                           const std::unordered_set<WorkItemID>& boardItemIDs,
                                           const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits,
                                           const ProjectID& activeProjectID,
                                           std::unordered_map<PersonID, std::string> toldApartNames = {});
// The focus lists of the tasks of `personalItemIDs`, with the staged edits on their cards.
std::vector<FocusListGroupProjection> focusGroups(const WorkspaceSnapshot& snapshot, Instant now,
                                                  const std::unordered_set<WorkItemID>& personalItemIDs,
                                                  const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits,
                                                  const ProjectID& activeProjectID);

// What a card names a holder that the member listing does not know yet.
inline constexpr std::string_view unknownHolderName = "Teammate";

// The card of a context-only task, or of a task of the active collective board: who holds
// it (by name) and what the viewer may do with it; none for any other task.
std::optional<CollectiveTaskCardPresentation> taskCardPresentation(const WorkspaceAccessContext& access,
                                                                   const WorkItemID& itemID);

}  // namespace dovede::BoardQueries
