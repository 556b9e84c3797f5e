#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/projections/teams/TeamMemberDisplayNames.hpp"

// Typed names connected with the members of the active shared workspace. Every function
// takes the members already in the store's member order (by e-mail, then by id: see the
// access store's `activeSharedMembers`). A member is known by its shown name
// (TeamMemberDisplayNames), so one without a name of its own is found by the local part of
// its address. A typed name picks a member only by the same name (`SameName`), never by a
// look-alike; where two members have that name it picks neither: the person chooses one,
// offered with her address (`TeamMemberDisplayNames::toldApartName`), and that text picks
// her alone.
namespace dovede::AssignedMemberResolution {

// The one member the typed name names (`namedMembers`); none for a blank name, when no
// member has that name, and when several have.
std::optional<SharedWorkspaceMember> resolvedMember(std::string_view typed,
                                                    const std::vector<SharedWorkspaceMember>& members);
// That member's person; none for a blank name or when not exactly one member matches.
std::optional<PersonID> resolveAssignedMemberPersonID(std::string_view typed,
                                                      const std::vector<SharedWorkspaceMember>& members);
// The names to suggest: each member's own display name once, without the address fallback.
std::vector<std::string> teamMemberNames(const std::vector<SharedWorkspaceMember>& members);
// The shown name of the first member linked to the person; none when no member is.
std::optional<std::string> memberDisplayName(const PersonID& personID,
                                             const std::vector<SharedWorkspaceMember>& members);

// The members the typed name names (`namedMembers`): the one it picks, every member who
// shares the name it is, or none (a blank name among them).
std::vector<SharedWorkspaceMember> membersNamed(std::string_view typed,
                                                const std::vector<SharedWorkspaceMember>& members);

// Whether the typed name is the name of several members, none of whom it picks alone.
bool namesSeveralMembers(std::string_view typed, const std::vector<SharedWorkspaceMember>& members);

// The matching itself, over forms worked out once per member list: the typed name in its
// match form (`SameName::form`), and the members it names, by index: the member whose
// name told apart (`labelForms`, in match form, empty for a member no other shares a name
// with) it is, else every member whose shown name (`nameForms`, in match form) it is.
// Empty for a blank name.
std::string matchForm(std::string_view text);
std::vector<std::size_t> namedMembers(std::string_view typed, const std::vector<std::string>& labelForms,
                                      const std::vector<std::string>& nameForms);

}  // namespace dovede::AssignedMemberResolution
