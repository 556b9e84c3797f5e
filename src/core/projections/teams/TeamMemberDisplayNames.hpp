#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"

// The one rule by which a member of a shared workspace is shown. Every usable name is
// scored (the member's own display name, the names of the project's people who carry the
// member's e-mail address or are the member's linked person) and the best one wins; a
// member with no usable name is shown by the part of the address before the "@".
namespace dovede::TeamMemberDisplayNames {

using People = std::unordered_map<PersonID, Person>;

// The name to show; never empty unless the member's e-mail is.
std::string displayName(const SharedWorkspaceMember& member, const People& people);

// Each member's shown name, in member order, with the people indexed once for all of them:
// what a list of many members asks instead of one `displayName` per member.
std::vector<std::string> displayNames(const std::vector<SharedWorkspaceMember>& members, const People& people);

// The distinct resolved names of the members, in member order: members with no usable
// name are left out (no e-mail fallback here), and a name whose comparison form (case and
// accents folded, trimmed) was already kept is dropped.
std::vector<std::string> names(const std::vector<SharedWorkspaceMember>& members, const People& people);

// The part of an address before its first non-empty "@"-separated piece: the first
// non-empty piece, or the address itself when there is none. Taken as written.
std::string fallbackName(std::string_view email);

}  // namespace dovede::TeamMemberDisplayNames
