#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The board's lanes, left to right.
enum class WorkLane : std::uint8_t {
    backlog,
    inProgress,
    done,
};

template <>
struct EnumTraits<WorkLane> {
    static constexpr std::string_view typeName = "WorkLane";
    static constexpr std::array cases{
        EnumCase<WorkLane>{WorkLane::backlog, "backlog"},
        EnumCase<WorkLane>{WorkLane::inProgress, "inProgress"},
        EnumCase<WorkLane>{WorkLane::done, "done"},
    };
};

// A lane is identified by its raw text.
constexpr std::string_view id(WorkLane lane) { return rawValue(lane); }

std::string_view title(WorkLane lane);

// The status a task takes when it is created in this lane or moved into it by lane.
// The lane of that status is this lane again.
constexpr WorkStatus defaultStatus(WorkLane lane) {
    switch (lane) {
        case WorkLane::backlog: return WorkStatus::backlog;
        case WorkLane::inProgress: return WorkStatus::inMotion;
        case WorkLane::done: return WorkStatus::complete;
    }
    return WorkStatus::backlog;
}

}  // namespace dovede

template <>
struct std::hash<dovede::WorkLane> {
    std::size_t operator()(dovede::WorkLane value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
