/*
 * Carries one work item and the WorkStatus it is to move to.
 */
#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct MoveItem {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::moveItem;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // Holds just the target. The status the item moves from is not recorded, so the command alone
    // does not tell how to reverse it.
    WorkStatus status;

    friend bool operator==(const MoveItem&, const MoveItem&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::MoveItem);
