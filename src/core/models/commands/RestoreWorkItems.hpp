#pragma once

#include <cstddef>
#include <vector>

#include "core/models/WorkItem.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct RestoreWorkItems {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::restoreWorkItems;

    WorkspaceCommandID commandID;
    std::vector<WorkItem> items;

    friend bool operator==(const RestoreWorkItems&, const RestoreWorkItems&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::RestoreWorkItems);
