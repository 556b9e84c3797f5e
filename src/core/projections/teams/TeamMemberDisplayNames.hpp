#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/sharing/SharedWorkspaceMember.hpp"

// The one rule by which a member of a shared workspace is shown: her name comes from her
// account alone. Her account's display name, trimmed, when it is usable (not empty and
// without "@"); otherwise the part of her address before the "@", cleaned as the server
// cleans the name it starts an account's person with; "Teammate" when nothing visible is
// left. A project's people are never asked: anyone may write one carrying her address
// under a name of their choosing.
namespace dovede::TeamMemberDisplayNames {

// What a member with neither a usable display name nor a usable address is shown as.
inline constexpr std::string_view unnamedMemberName = "Teammate";

// The name her account gives her: her usable display name, trimmed, else the name her
// address gives; none when neither leaves anything visible.
std::optional<std::string> accountName(const SharedWorkspaceMember& member);

// Her name told apart from the other members' (`members`, which may hold her): her
// `accountName`, with her address beside it, "Ann Rivera (ann@example.com)", when
// no reader tells another member's shown name from hers (`ShownName::looksAlike`): two
// members may share a name, and are still told apart. None when she has no name.
std::optional<std::string> toldApartName(const SharedWorkspaceMember& member,
                                         const std::vector<SharedWorkspaceMember>& members);

// The name to show: `accountName`, else "Teammate". Never empty.
std::string displayName(const SharedWorkspaceMember& member);

// Each member's shown name, in member order.
std::vector<std::string> displayNames(const std::vector<SharedWorkspaceMember>& members);

// The distinct usable display names of the members, in member order: members without one
// are left out (no address fallback here), a member whose name another member's shares
// (`toldApartName`) is offered with her address, and of the others a name whose search
// form (case and accents folded, trimmed) was already kept is dropped.
std::vector<std::string> names(const std::vector<SharedWorkspaceMember>& members);

// The name an address gives: the part before its "@", cleaned as a name; "Teammate" when
// nothing visible is left.
std::string fallbackName(std::string_view email);

}  // namespace dovede::TeamMemberDisplayNames
