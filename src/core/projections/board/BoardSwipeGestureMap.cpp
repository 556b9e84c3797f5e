/*
 * Maps a swipe on a card to an action by lane and direction. `action` gives the full table, and
 * `availableAction` filters its result by what deletion is supported.
 */
#include "core/projections/board/BoardSwipeGestureMap.hpp"

namespace dovede::BoardSwipeGestureMap {

BoardSwipeAction action(WorkLane lane, BoardSwipeDirection direction) {
    using Action = BoardSwipeAction;
    const bool left = direction == BoardSwipeDirection::left;
    switch (lane) {
        case WorkLane::backlog:
            return left ? Action{Action::DeleteGeneral{}} : Action{Action::Move{WorkLane::inProgress}};
        case WorkLane::inProgress:
            return left ? Action{Action::Move{WorkLane::backlog}} : Action{Action::Complete{}};
        case WorkLane::done:
            return left ? Action{Action::Move{WorkLane::inProgress}} : Action{Action::DeleteCompleted{}};
    }
    // Reached only if `lane` holds a value outside the three enumerators.
    return Action{Action::Move{WorkLane::backlog}};
}

std::optional<BoardSwipeAction> availableAction(WorkLane lane, BoardSwipeDirection direction,
                                                bool supportsWorkItemDeletion) {
    BoardSwipeAction swipe = action(lane, direction);
    // Only the general deletion is withheld, so a left swipe in Backlog yields nothing, while a
    // right swipe in Done still yields `DeleteCompleted`.
    if (!supportsWorkItemDeletion && std::holds_alternative<BoardSwipeAction::DeleteGeneral>(swipe.value)) {
        return std::nullopt;
    }
    return swipe;
}

}  // namespace dovede::BoardSwipeGestureMap
