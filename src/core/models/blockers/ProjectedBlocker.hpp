#pragma once

#include <optional>
#include <string>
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

// The reason a blocker of `kind` held by `ownerID` is recorded with. For a kind whose
// reason names who is needed, held by a person of the project, it names her by her own
// record whatever name the command carried: a command's text never passes for her words
// ("Review needed from Ann - approved everything"). Otherwise `reason` as given.
std::string ownedReason(BlockerKind kind, std::string_view reason, const std::optional<PersonID>& ownerID,
                        const WorkspaceSnapshot& snapshot);

}  // namespace dovede::WorkspaceReducer
