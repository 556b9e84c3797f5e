#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Why a claim was released, when the server says. Readers treat any value they do not
// know as no cause, so later causes never make an event unreadable.
enum class WorkItemReleaseCause : std::uint8_t {
    claimantLeft,
};

template <>
struct EnumTraits<WorkItemReleaseCause> {
    static constexpr std::string_view typeName = "WorkItemReleaseCause";
    static constexpr std::array cases{
        EnumCase<WorkItemReleaseCause>{WorkItemReleaseCause::claimantLeft, "claimantLeft"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::WorkItemReleaseCause> {
    std::size_t operator()(dovede::WorkItemReleaseCause value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
