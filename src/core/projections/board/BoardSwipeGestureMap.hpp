#pragma once

#include <optional>

#include "core/models/board/BoardSwipeAction.hpp"
#include "core/models/board/BoardSwipeDirection.hpp"
#include "core/models/board/WorkLane.hpp"

namespace dovede::BoardSwipeGestureMap {

// A right swipe moves a card forward (finally completing it, or clearing it from Done);
// a left swipe moves it back, or deletes it from the Backlog.
BoardSwipeAction action(WorkLane lane, BoardSwipeDirection direction);
// The same, but nothing for a delete from the Backlog where tasks cannot be deleted.
std::optional<BoardSwipeAction> availableAction(WorkLane lane, BoardSwipeDirection direction,
                                                bool supportsWorkItemDeletion);

}  // namespace dovede::BoardSwipeGestureMap
