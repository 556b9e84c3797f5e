#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A task released from its wait. Its wire texts are read exactly, case included.
enum class YondelTaskReleaseEvent : std::uint8_t {
    taskWaitReleased,
};

template <>
struct EnumTraits<YondelTaskReleaseEvent> {
    static constexpr std::string_view typeName = "YondelTaskReleaseEvent";
    static constexpr std::array cases{
        EnumCase<YondelTaskReleaseEvent>{YondelTaskReleaseEvent::taskWaitReleased, "task_wait_released"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::YondelTaskReleaseEvent> {
    std::size_t operator()(dovede::YondelTaskReleaseEvent value) const noexcept { return static_cast<std::size_t>(value); }
};
