/*
 * Carries the request to mark one work item as needing a decision, with the reason as text.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct MarkDecisionNeeded {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::markDecisionNeeded;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // A plain string, so the type itself accepts an empty one; CommandValidationError has an
    // EmptyReason case.
    std::string reason;

    friend bool operator==(const MarkDecisionNeeded&, const MarkDecisionNeeded&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::MarkDecisionNeeded);
