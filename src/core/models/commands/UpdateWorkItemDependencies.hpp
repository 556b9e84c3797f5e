/*
 * Carries one work item and the list of items it depends on.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct UpdateWorkItemDependencies {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateWorkItemDependencies;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // Uses the same identifier type as itemID, so the type does not stop an item from listing
    // itself. Order and duplicates count in operator==.
    std::vector<WorkItemID> dependencyIDs;

    friend bool operator==(const UpdateWorkItemDependencies&, const UpdateWorkItemDependencies&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpdateWorkItemDependencies);
