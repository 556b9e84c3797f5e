/*
 * Holds one of four swipe outcomes in a variant; only a move carries data, its target lane.
 */
#pragma once

#include <variant>

#include "core/models/board/WorkLane.hpp"

namespace dovede {

// What a swipe on a board card does.
struct BoardSwipeAction {
    struct Move {
        WorkLane to = WorkLane::backlog;
        friend bool operator==(const Move&, const Move&) = default;
    };
    struct Complete {
        friend bool operator==(const Complete&, const Complete&) = default;
    };
    struct DeleteCompleted {
        friend bool operator==(const DeleteCompleted&, const DeleteCompleted&) = default;
    };
    struct DeleteGeneral {
        friend bool operator==(const DeleteGeneral&, const DeleteGeneral&) = default;
    };

    // A default-made action is a move to the backlog, because a variant starts as its first
    // alternative.
    std::variant<Move, Complete, DeleteCompleted, DeleteGeneral> value;

    // Both deletions count; completing or moving a task does not.
    bool isDestructive() const {
        return std::holds_alternative<DeleteCompleted>(value) || std::holds_alternative<DeleteGeneral>(value);
    }

    friend bool operator==(const BoardSwipeAction&, const BoardSwipeAction&) = default;
};

}  // namespace dovede
