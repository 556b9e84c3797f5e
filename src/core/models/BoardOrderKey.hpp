#pragma once

#include <string_view>

#include "core/models/WorkItem.hpp"
#include "core/models/WorkLane.hpp"
#include "core/support/Instant.hpp"

namespace dovede {

// What the board's task order compares of one task (see `boardOrderPrecedes`), read once
// per task by callers that sort many tasks rather than at every comparison. It views the
// task's identifier: the task must outlive the key.
struct BoardOrderKey {
    WorkLane lane = WorkLane::backlog;
    bool blockedOnBoard = false;
    Instant updatedAt;
    std::string_view id;
    // Whether the identifier is plain ASCII, read once here: a sort compares each key
    // many times, and two ASCII identifiers compare as bytes.
    bool asciiID = true;

    static BoardOrderKey of(const WorkItem& item, bool blockedOnBoard);

    friend bool operator==(const BoardOrderKey&, const BoardOrderKey&) = default;
};

// The board's task order over keys.
bool boardOrderPrecedes(const BoardOrderKey& lhs, const BoardOrderKey& rhs);

}  // namespace dovede
