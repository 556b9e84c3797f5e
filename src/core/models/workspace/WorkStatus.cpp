/*
 * Maps a task's status to its display text and to its board lane. Both switches name every status
 * and have no default, so a compiler that warns about unhandled enumerators can point out a status
 * added later.
 */
#include "core/models/workspace/WorkStatus.hpp"

#include "core/models/board/WorkLane.hpp"

namespace dovede {

std::string_view title(WorkStatus status) {
    switch (status) {
        case WorkStatus::backlog: return "Backlog";
        case WorkStatus::inMotion: return "In Motion";
        case WorkStatus::waiting: return "Waiting";
        case WorkStatus::blocked: return "Blocked";
        case WorkStatus::needsDecision: return "Needs Decision";
        case WorkStatus::meetingRequired: return "Meeting Required";
        case WorkStatus::recentlyUnblocked: return "Recently Unblocked";
        case WorkStatus::complete: return "Complete";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which gets empty
    // text.
    return {};
}

WorkLane lane(WorkStatus status) {
    switch (status) {
        case WorkStatus::backlog:
        case WorkStatus::waiting:
        case WorkStatus::needsDecision:
        case WorkStatus::meetingRequired: return WorkLane::backlog;
        case WorkStatus::inMotion:
        case WorkStatus::blocked:
        case WorkStatus::recentlyUnblocked: return WorkLane::inProgress;
        case WorkStatus::complete: return WorkLane::done;
    }
    // A value outside the enumerators lands in Backlog, so callers still receive a valid lane.
    return WorkLane::backlog;
}

}  // namespace dovede
