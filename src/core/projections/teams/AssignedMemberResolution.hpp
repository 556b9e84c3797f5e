#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/projections/teams/TeamMemberDisplayNames.hpp"

// Typed names connected with the members of the active shared workspace. Every function
// takes the members already in the store's member order (by e-mail, then by id: see the
// access store's `activeSharedMembers`); where several members match, the first wins. A
// member is known by its shown name (TeamMemberDisplayNames), so one without a name of
// its own is found by the local part of its address.
namespace dovede::AssignedMemberResolution {

// The member whose shown name has the typed name's comparison form (`ShownName::
// comparisonForm`: letter case, spaces, punctuation and what draws nothing make no
// difference; accents and other marks still count); none for a blank name.
std::optional<SharedWorkspaceMember> resolvedMember(std::string_view typed,
                                                    const std::vector<SharedWorkspaceMember>& members);
// That member's person; none for a blank name or when no member matches.
std::optional<PersonID> resolveAssignedMemberPersonID(std::string_view typed,
                                                      const std::vector<SharedWorkspaceMember>& members);
// The names to suggest: each member's own display name once, without the address fallback.
std::vector<std::string> teamMemberNames(const std::vector<SharedWorkspaceMember>& members);
// The shown name of the first member linked to the person; none when no member is.
std::optional<std::string> memberDisplayName(const PersonID& personID,
                                             const std::vector<SharedWorkspaceMember>& members);

// The matching itself, over shown names worked out once: the typed name in its match form,
// and the index of the first shown name (already in match form) equal to it.
std::string matchForm(std::string_view text);
std::optional<std::size_t> firstMatch(std::string_view typed, const std::vector<std::string>& shownMatchForms);

}  // namespace dovede::AssignedMemberResolution
