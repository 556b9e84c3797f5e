/*
 * Carries work items to put back into the workspace under one commandID.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "core/models/workspace/WorkItem.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct RestoreWorkItems {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::restoreWorkItems;

    WorkspaceCommandID commandID;
    // Holds whole WorkItem values, where DeleteWorkItems holds identifiers, so comparing two
    // commands compares the items themselves in list order.
    std::vector<WorkItem> items;

    friend bool operator==(const RestoreWorkItems&, const RestoreWorkItems&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::RestoreWorkItems);
