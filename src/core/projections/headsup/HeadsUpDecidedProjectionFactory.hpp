#pragma once

#include <cstdint>
#include <vector>

#include "core/models/people/PersonID.hpp"
#include "core/models/assumptions/RecentlyDecidedItem.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"

// The decisions the viewer took lately, newest first: blockers the viewer owned that were
// cleared, hard challenges the viewer made, assumptions the viewer resolved, and
// assumptions tagging the viewer that still operated when all their work was complete.
namespace dovede::HeadsUpDecidedProjectionFactory {

// At most `limit` decisions taken at or after `now − window` (seconds), later first and,
// at the same moment, greater identifier first. A negative limit gives nothing.
std::vector<RecentlyDecidedItem> items(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID, Instant now,
                                       double window, std::int64_t limit);

}  // namespace dovede::HeadsUpDecidedProjectionFactory
