/*
 * Carries a batch of work item identifiers to delete under one commandID.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct DeleteWorkItems {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::deleteWorkItems;

    WorkspaceCommandID commandID;
    // The type allows an empty list and repeated identifiers. Comparison goes element by element,
    // so the same items in another order make an unequal command.
    std::vector<WorkItemID> itemIDs;

    friend bool operator==(const DeleteWorkItems&, const DeleteWorkItems&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::DeleteWorkItems);
