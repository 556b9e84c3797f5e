#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/models/teams/CreateProjectOwnerOption.hpp"
#include "core/models/teams/SharedTeam.hpp"
#include "core/models/sharing/WorkspaceBillingOwner.hpp"

// Which of the user's teams may receive a new shared project, the owner choices of the
// create-project sheet, and the owners a project may belong to at all. Teams are ordered by
// name as the given locale orders them, ignoring case, then by id text.
namespace dovede::CreateProjectOwnerProjection {

bool teamOrder(const SharedTeam& lhs, const SharedTeam& rhs, std::string_view localeID);
// The live teams whose policy lets everyone create, or lets owners and the viewer owns it.
std::vector<SharedTeam> teamsAvailableForNewProjects(const std::vector<SharedTeam>& teams, std::string_view localeID);
// The user personally, then every live team whatever its policy.
std::vector<WorkspaceBillingOwner> billingOwners(const std::vector<SharedTeam>& teams, std::string_view localeID);
// "Just me", then the given teams in the given order.
std::vector<CreateProjectOwnerOption> options(const std::vector<SharedTeam>& teamsAvailableForNewProjects);
bool isPickerMeaningful(std::size_t optionCount);

}  // namespace dovede::CreateProjectOwnerProjection
