#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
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
// at the same moment, greater identifier first. A negative limit gives nothing. Each
// person of `toldApartNames` (whose name another of the project shares) is named as she
// is told apart (`PersonNamePresentation`); everyone else by her record.
std::vector<RecentlyDecidedItem> items(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID, Instant now,
                                       double window, std::int64_t limit,
                                       const std::unordered_map<PersonID, std::string>& toldApartNames = {});

}  // namespace dovede::HeadsUpDecidedProjectionFactory
