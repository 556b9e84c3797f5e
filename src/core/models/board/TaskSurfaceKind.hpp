#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Which task surface the work section shows: the people's tasks or the agents board.
enum class TaskSurfaceKind : std::uint8_t {
    tasks,
    agents,
};

template <>
struct EnumTraits<TaskSurfaceKind> {
    static constexpr std::string_view typeName = "TaskSurfaceKind";
    static constexpr std::array cases{
        EnumCase<TaskSurfaceKind>{TaskSurfaceKind::tasks, "tasks"},
        EnumCase<TaskSurfaceKind>{TaskSurfaceKind::agents, "agents"},
    };
};

// The surface's name in the work section's switcher: "You" for the people's tasks.
constexpr std::string_view title(TaskSurfaceKind kind) {
    return kind == TaskSurfaceKind::tasks ? std::string_view("You") : std::string_view("Agents");
}

}  // namespace dovede

template <>
struct std::hash<dovede::TaskSurfaceKind> {
    std::size_t operator()(dovede::TaskSurfaceKind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
