#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Who ended a claim on a collective board: the claimant, or another member (the owner).
enum class WorkItemReleaseReason : std::uint8_t {
    selfReleased,
    ownerReleased,
};

template <>
struct EnumTraits<WorkItemReleaseReason> {
    static constexpr std::string_view typeName = "WorkItemReleaseReason";
    static constexpr std::array cases{
        EnumCase<WorkItemReleaseReason>{WorkItemReleaseReason::selfReleased, "self_released"},
        EnumCase<WorkItemReleaseReason>{WorkItemReleaseReason::ownerReleased, "owner_released"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::WorkItemReleaseReason> {
    std::size_t operator()(dovede::WorkItemReleaseReason value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
