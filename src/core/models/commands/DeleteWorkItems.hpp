#pragma once

#include <cstddef>
#include <vector>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct DeleteWorkItems {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::deleteWorkItems;

    WorkspaceCommandID commandID;
    std::vector<WorkItemID> itemIDs;

    friend bool operator==(const DeleteWorkItems&, const DeleteWorkItems&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::DeleteWorkItems);
