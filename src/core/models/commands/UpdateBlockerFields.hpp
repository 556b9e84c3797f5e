#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/BlockerKind.hpp"
#include "core/models/BlockerWho.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct UpdateBlockerFields {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateBlockerFields;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    BlockerKind kind;
    std::optional<BlockerWho> who;
    std::string what;

    friend bool operator==(const UpdateBlockerFields&, const UpdateBlockerFields&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpdateBlockerFields);
