/*
 * Lists the states a task can pass through, pairs each with its snake-case wire text, and splits
 * them into live and not live. The transition rules build on that split, so a new state needs an
 * enumerator, a table row and a decision about isLive.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A task's state as the source sees it: `absent` before it existed, `deleted` once deleted;
// every other state is live. Its wire texts are read exactly, case included.
enum class YondelSourceTaskState : std::uint8_t {
    absent,
    backlog,
    inMotion,
    waiting,
    blocked,
    needsDecision,
    meetingRequired,
    recentlyUnblocked,
    complete,
    deleted,
};

template <>
struct EnumTraits<YondelSourceTaskState> {
    static constexpr std::string_view typeName = "YondelSourceTaskState";
    static constexpr std::array cases{
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::absent, "absent"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::backlog, "backlog"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::inMotion, "in_motion"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::waiting, "waiting"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::blocked, "blocked"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::needsDecision, "needs_decision"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::meetingRequired, "meeting_required"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::recentlyUnblocked, "recently_unblocked"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::complete, "complete"},
        EnumCase<YondelSourceTaskState>{YondelSourceTaskState::deleted, "deleted"},
    };
};

// Works by exclusion: whatever is neither absent nor deleted is live, so a state added to the enum
// becomes live unless it is also ruled out here. A finished task still counts, since
// isLive(complete) is true and it can therefore be deleted or moved back to backlog.
constexpr bool isLive(YondelSourceTaskState state) {
    return state != YondelSourceTaskState::absent && state != YondelSourceTaskState::deleted;
}

}  // namespace dovede

template <>
struct std::hash<dovede::YondelSourceTaskState> {
    std::size_t operator()(dovede::YondelSourceTaskState value) const noexcept { return static_cast<std::size_t>(value); }
};
