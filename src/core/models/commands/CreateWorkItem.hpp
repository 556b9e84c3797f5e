/*
 * Carries the texts and the starting WorkStatus of a new work item.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct CreateWorkItem {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createWorkItem;

    // Identifies the command, not the new item. No field holds a WorkItemID;
    // CommandValidationError has a case for a create command validated without a generated one.
    WorkspaceCommandID commandID;
    std::string title;
    std::string summary;
    WorkStatus status;
    std::string suggestedRecovery;

    friend bool operator==(const CreateWorkItem&, const CreateWorkItem&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateWorkItem);
