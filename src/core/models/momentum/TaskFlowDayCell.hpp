#pragma once

#include <tuple>

#include "core/models/momentum/TaskFlowDayState.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One day of a flow row; `id` and `date` are the same bucket date, `id` keys the cells.
struct TaskFlowDayCell {
    Instant id;
    Instant date;
    TaskFlowDayState state = TaskFlowDayState::notStarted;

    static constexpr auto members = std::tuple{&TaskFlowDayCell::id, &TaskFlowDayCell::date, &TaskFlowDayCell::state};
    friend bool operator==(const TaskFlowDayCell&, const TaskFlowDayCell&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TaskFlowDayCell);
