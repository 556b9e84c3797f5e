/*
 * Defines a two-value role together with the table that gives each value its text, and a hash
 * built on that text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The signed-in user's role in a server workspace or team.
enum class SharedWorkspaceRole : std::uint8_t {
    owner,
    member,
};

template <>
struct EnumTraits<SharedWorkspaceRole> {
    static constexpr std::string_view typeName = "SharedWorkspaceRole";
    // A new enumerator needs its own entry here.
    static constexpr std::array cases{
        EnumCase<SharedWorkspaceRole>{SharedWorkspaceRole::owner, "owner"},
        EnumCase<SharedWorkspaceRole>{SharedWorkspaceRole::member, "member"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::SharedWorkspaceRole> {
    std::size_t operator()(dovede::SharedWorkspaceRole value) const noexcept {
        // Follows the text, not the number, so reordering the enumerators leaves hashes unchanged.
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
