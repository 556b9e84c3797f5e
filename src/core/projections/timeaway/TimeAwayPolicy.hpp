#pragma once

#include <vector>

#include "core/models/connections/AvailabilityLoadState.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"

// The pure rules of the store's time-away flows.
namespace dovede::TimeAwayPolicy {

// Where a failed refresh ends: a server without time away (404) is "unavailable", any other
// failure "failed" with the error's own sentence.
AvailabilityLoadState loadStateAfter(const SharedWorkspaceAPIError& error);

// The error's sentence, for a refused save or removal.
std::string sentence(const SharedWorkspaceAPIError& error);

// The declarations in display order: by first day away, then by the upper-case text of the id.
std::vector<PersonAvailabilityDeclaration> soonestFirst(std::vector<PersonAvailabilityDeclaration> declarations);

}  // namespace dovede::TimeAwayPolicy
