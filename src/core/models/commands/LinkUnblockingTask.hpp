/*
 * Carries two work items, one of them named as blocked, to be linked by one command.
 */
#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct LinkUnblockingTask {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::linkUnblockingTask;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // Has the same type as itemID, so the compiler cannot catch swapped arguments, and the swapped
    // pair compares unequal.
    WorkItemID blockedItemID;

    friend bool operator==(const LinkUnblockingTask&, const LinkUnblockingTask&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::LinkUnblockingTask);
