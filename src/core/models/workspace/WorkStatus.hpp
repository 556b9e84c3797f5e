#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The board lane a status belongs to; its cases live in WorkLane.hpp, which also says
// which status a task takes in each lane.
enum class WorkLane : std::uint8_t;

// The status of a task. Declaration order is the sort order.
enum class WorkStatus : std::uint8_t {
    backlog,
    inMotion,
    waiting,
    blocked,
    needsDecision,
    meetingRequired,
    recentlyUnblocked,
    complete,
};

template <>
struct EnumTraits<WorkStatus> {
    static constexpr std::string_view typeName = "WorkStatus";
    static constexpr std::array cases{
        EnumCase<WorkStatus>{WorkStatus::backlog, "backlog"},
        EnumCase<WorkStatus>{WorkStatus::inMotion, "inMotion"},
        EnumCase<WorkStatus>{WorkStatus::waiting, "waiting"},
        EnumCase<WorkStatus>{WorkStatus::blocked, "blocked"},
        EnumCase<WorkStatus>{WorkStatus::needsDecision, "needsDecision"},
        EnumCase<WorkStatus>{WorkStatus::meetingRequired, "meetingRequired"},
        EnumCase<WorkStatus>{WorkStatus::recentlyUnblocked, "recentlyUnblocked"},
        EnumCase<WorkStatus>{WorkStatus::complete, "complete"},
    };
};

// The text shown for the status.
std::string_view title(WorkStatus status);

// The status's position in declaration order (0 to 7).
constexpr int sortOrder(WorkStatus status) { return static_cast<int>(status); }

// The lane in which a task of this status is shown. The held statuses waiting,
// needsDecision and meetingRequired sit in Backlog; blocked sits in In Progress.
WorkLane lane(WorkStatus status);

// Whether a task at this status no longer waits on anything, so a move to it may end
// the task's blocker. False for the four held statuses.
constexpr bool clearsBlockerLifecycle(WorkStatus status) {
    switch (status) {
        case WorkStatus::backlog:
        case WorkStatus::inMotion:
        case WorkStatus::recentlyUnblocked:
        case WorkStatus::complete: return true;
        case WorkStatus::waiting:
        case WorkStatus::blocked:
        case WorkStatus::needsDecision:
        case WorkStatus::meetingRequired: return false;
    }
    return false;
}

}  // namespace dovede

template <>
struct std::hash<dovede::WorkStatus> {
    std::size_t operator()(dovede::WorkStatus value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
