#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "core/models/momentum/TaskFlowDayCell.hpp"
#include "core/models/momentum/TaskFlowStall.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One task's line across the days of the range.
struct TaskFlowRow {
    // How the row ends on the right of the ribbon.
    struct Complete {
        friend bool operator==(const Complete&, const Complete&) = default;
    };
    struct Moving {
        friend bool operator==(const Moving&, const Moving&) = default;
    };
    using TerminalState = std::variant<TaskFlowStall, Complete, Moving>;

    WorkItemID id;
    std::string title;
    std::int64_t downstreamCount = 0;
    std::vector<TaskFlowDayCell> cells;
    // Present exactly when the task is stalled in the project's current state.
    std::optional<TaskFlowStall> stall;

    static constexpr auto members = std::tuple{&TaskFlowRow::id, &TaskFlowRow::title, &TaskFlowRow::downstreamCount,
                                               &TaskFlowRow::cells, &TaskFlowRow::stall};

    // Stalled with its stall; else complete when the last cell is; else moving.
    TerminalState terminalState() const;
    // "blocks 1 task", "blocks 3 tasks"; none with nothing downstream.
    std::optional<std::string> downstreamLabel() const;
    // The spoken description of the row.
    std::string accessibilitySummary() const;

    friend bool operator==(const TaskFlowRow&, const TaskFlowRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TaskFlowRow);
