#pragma once

#include <functional>
#include <optional>
#include <span>

#include "core/models/BoardDropMove.hpp"
#include "core/models/DropItem.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkLane.hpp"

namespace dovede::BoardDropPolicy {

// What a drop on a lane does. Only the identifier of a task on this board moves
// anything: other text (a note dragged from another program, a stale identifier) selects
// nothing and moves nothing, so it cannot clear the selection or close an open task
// composer.
std::optional<BoardDropMove> columnDrop(std::span<const DropItem> items, WorkLane lane,
                                        const std::function<bool(const WorkItemID&)>& isOnBoard);

}  // namespace dovede::BoardDropPolicy
