#pragma once

#include <functional>
#include <optional>
#include <span>

#include "core/models/board/BoardDropMove.hpp"
#include "core/models/board/DropItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"

namespace dovede::BoardDropPolicy {

// What a drop on a lane does. Only the identifier of a task on this board moves
// anything: other text (a note dragged from another program, a stale identifier) selects
// nothing and moves nothing, so it cannot clear the selection or close an open task
// composer.
std::optional<BoardDropMove> columnDrop(std::span<const DropItem> items, WorkLane lane,
                                        const std::function<bool(const WorkItemID&)>& isOnBoard);

}  // namespace dovede::BoardDropPolicy
