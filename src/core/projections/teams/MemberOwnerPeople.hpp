#pragma once

#include <optional>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"

// Every member of a shared workspace has a person id in its projects, but joining a
// project adds no person for it, and the server refuses a blocker whose owner the project
// does not hold ("Person not found"). A command that hands a blocker to a member whose
// person the project lacks is therefore sent after the member's person: the member's shown
// name, the role "Teammate" and the member's address, under the member's own person id, so
// that the owner is named on every board, in the waiting-on card and in the heads-up.
namespace dovede::MemberOwnerPeople {

// The blocker owner the command names, if any.
std::optional<PersonID> namedOwner(const WorkspaceCommand& command);

// The person to add before the command: none when the command names no owner, when the
// project already holds that person, or when no member stands for it (a local person the
// project lacks stays the command's own fault, for the server to refuse).
std::optional<Person> missingMemberPerson(const WorkspaceCommand& command,
                                          const std::vector<SharedWorkspaceMember>& members,
                                          const TeamMemberDisplayNames::People& people);

}  // namespace dovede::MemberOwnerPeople
