/*
 * Lists the forms a task list can take and the text of each, with a hash that works on that text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Which of its three forms a task list of the wire form has.
enum class MomentumGovernedWireListKind : std::uint8_t { rows, empty, unavailable };

template <>
struct EnumTraits<MomentumGovernedWireListKind> {
    using K = MomentumGovernedWireListKind;
    static constexpr std::string_view typeName = "MomentumGovernedWireListKind";
    // Each enumerator is paired with its own text, so a case added to the enum needs an entry here
    // too.
    static constexpr std::array cases{
        EnumCase<K>{K::rows, "rows"},
        EnumCase<K>{K::empty, "empty"},
        EnumCase<K>{K::unavailable, "unavailable"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::MomentumGovernedWireListKind> {
    std::size_t operator()(dovede::MomentumGovernedWireListKind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
