/*
 * Carries one work item and the WorkLane it is to move to; MoveItem is the counterpart that names
 * a WorkStatus.
 */
#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct MoveItemToLane {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::moveItemToLane;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // Holds just the target lane, with no position inside it and no record of the lane left.
    WorkLane lane;

    friend bool operator==(const MoveItemToLane&, const MoveItemToLane&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::MoveItemToLane);
