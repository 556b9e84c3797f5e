#pragma once

#include <cstddef>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkStatus.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct MoveItem {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::moveItem;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    WorkStatus status;

    friend bool operator==(const MoveItem&, const MoveItem&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::MoveItem);
