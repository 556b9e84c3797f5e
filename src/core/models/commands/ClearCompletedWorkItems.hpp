#pragma once

#include <cstddef>

#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct ClearCompletedWorkItems {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::clearCompletedWorkItems;

    WorkspaceCommandID commandID;

    friend bool operator==(const ClearCompletedWorkItems&, const ClearCompletedWorkItems&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::ClearCompletedWorkItems);
