#pragma once

#include <optional>
#include <string_view>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// The reducer's projection of an unchanged blocker, which the command rules use to tell
// whether an update would change nothing.
namespace dovede::WorkspaceReducer {

// The blocker an updateBlocker with these arguments would leave on the work item, when
// the current state determines it: the item and its blocker exist, the blocker has an
// episode with a known start, agent work on the item does not see a different kind or
// owner, and the reason is not blank. Absent otherwise.
std::optional<Blocker> projectedBlockerIfDetermined(const WorkItemID& itemID, BlockerKind kind,
                                                    std::string_view reason,
                                                    const std::optional<PersonID>& ownerID,
                                                    const WorkspaceSnapshot& snapshot);

}  // namespace dovede::WorkspaceReducer
