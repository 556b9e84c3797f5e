/*
 * Carries a blocker for one work item as a kind, a reason and perhaps a PersonID as owner.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct UpdateBlocker {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateBlocker;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    BlockerKind kind;
    std::string reason;
    // Empty means that the command names no owner. It cannot tell "leave the owner as it is" from
    // "clear the owner", so the code that applies it has to settle that.
    std::optional<PersonID> ownerID;

    friend bool operator==(const UpdateBlocker&, const UpdateBlocker&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpdateBlocker);
