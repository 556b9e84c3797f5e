#pragma once

#include <cstddef>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkLane.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct MoveItemToLane {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::moveItemToLane;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    WorkLane lane;

    friend bool operator==(const MoveItemToLane&, const MoveItemToLane&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::MoveItemToLane);
