#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The one action a collective task card offers the viewer on the task's holding.
enum class CollectiveTaskCardAction : std::uint8_t {
    // The viewer claims the task for themself.
    take,
    // The holding is given up: offered to the viewer on their own task and to the project
    // owner on a teammate's task.
    release,
};

template <>
struct EnumTraits<CollectiveTaskCardAction> {
    static constexpr std::string_view typeName = "CollectiveTaskCardAction";
    static constexpr std::array cases{
        EnumCase<CollectiveTaskCardAction>{CollectiveTaskCardAction::take, "take"},
        EnumCase<CollectiveTaskCardAction>{CollectiveTaskCardAction::release, "release"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::CollectiveTaskCardAction> {
    std::size_t operator()(dovede::CollectiveTaskCardAction value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
