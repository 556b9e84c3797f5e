/*
 * Carries the request to take a task, as a plain value that can be compared and hashed.
 */
#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct ClaimWorkItem {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::claimWorkItem;

    WorkspaceCommandID commandID;
    // Only the task is named; the command has no field for who claims it.
    WorkItemID itemID;

    friend bool operator==(const ClaimWorkItem&, const ClaimWorkItem&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::ClaimWorkItem);
