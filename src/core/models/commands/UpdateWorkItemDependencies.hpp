#pragma once

#include <cstddef>
#include <vector>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct UpdateWorkItemDependencies {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateWorkItemDependencies;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    std::vector<WorkItemID> dependencyIDs;

    friend bool operator==(const UpdateWorkItemDependencies&, const UpdateWorkItemDependencies&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpdateWorkItemDependencies);
