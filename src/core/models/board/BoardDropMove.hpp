#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"

namespace dovede {

// What a drop on a lane asks for: select the task and move it into the lane.
struct BoardDropMove {
    WorkItemID itemID;
    WorkLane lane = WorkLane::backlog;

    friend bool operator==(const BoardDropMove&, const BoardDropMove&) = default;
};

}  // namespace dovede

template <>
struct std::hash<dovede::BoardDropMove> {
    std::size_t operator()(const dovede::BoardDropMove& move) const noexcept {
        return std::hash<dovede::WorkItemID>{}(move.itemID) * 31 + static_cast<std::size_t>(move.lane);
    }
};
