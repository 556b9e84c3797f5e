#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/Assumption.hpp"
#include "core/models/AssumptionID.hpp"
#include "core/models/Blocker.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/support/Instant.hpp"

// Facts the heads-up inspectors show beside an item that the item does not carry.
namespace dovede::HeadsUpProjectionFactory {

// The reason given with the assumption's latest challenge, unchanged; none when it was
// never challenged.
std::optional<std::string> latestChallengeReason(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot);

// How many tasks a doesn't-hold decision would newly pause: the linked tasks that exist,
// carry no blocker and are not already held by an assumption (a repeat counts again).
std::int64_t pauseCount(const Assumption& assumption, const WorkspaceSnapshot& snapshot);

// "Raised by <name> from a task draft" for a known person other than the viewer, else
// "Raised from a task draft".
std::string assumptionRaisedContext(const Assumption& assumption, const WorkspaceSnapshot& snapshot,
                                    const std::optional<PersonID>& currentUserID);

// The blocker's trimmed reason, or the blocker sentence's plain text when that is blank.
std::string blockerHeading(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                           const std::optional<std::string>& ownerName);

// The blocker sentence's plain text followed by " · waiting on you".
std::string blockerRequestContext(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                                  const std::optional<std::string>& ownerName);

}  // namespace dovede::HeadsUpProjectionFactory

namespace dovede {

// "just now" under a minute (a later first date included), then whole minutes, hours or
// days followed by "m ago", "h ago" or "d ago".
std::string relativeAge(Instant from, Instant to);

}  // namespace dovede
