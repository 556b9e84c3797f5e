#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// What one task was on one day of the flow ribbon: not yet created, open and free to move,
// held back (by a blocker or a waiting status), or done.
enum class TaskFlowDayState : std::uint8_t { notStarted, moving, stalled, complete };

template <>
struct EnumTraits<TaskFlowDayState> {
    static constexpr std::string_view typeName = "TaskFlowDayState";
    static constexpr std::array cases{
        EnumCase<TaskFlowDayState>{TaskFlowDayState::notStarted, "notStarted"},
        EnumCase<TaskFlowDayState>{TaskFlowDayState::moving, "moving"},
        EnumCase<TaskFlowDayState>{TaskFlowDayState::stalled, "stalled"},
        EnumCase<TaskFlowDayState>{TaskFlowDayState::complete, "complete"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::TaskFlowDayState> {
    std::size_t operator()(dovede::TaskFlowDayState value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
