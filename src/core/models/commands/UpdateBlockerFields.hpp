/*
 * Carries a blocker for one work item as a kind, a who and a what; UpdateBlocker gives a reason
 * and a PersonID instead.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/blockers/BlockerWho.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct UpdateBlockerFields {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateBlockerFields;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    BlockerKind kind;
    // Empty when nobody is named, and an empty who never equals a set one.
    std::optional<BlockerWho> who;
    std::string what;

    friend bool operator==(const UpdateBlockerFields&, const UpdateBlockerFields&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

// Stands outside the namespace, since std::hash cannot be specialized from inside
// dovede::commands.
DOVEDE_STD_HASH(dovede::commands::UpdateBlockerFields);
