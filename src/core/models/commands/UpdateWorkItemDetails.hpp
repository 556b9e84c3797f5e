/*
 * Carries the texts and the status of one work item in a single command.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct UpdateWorkItemDetails {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateWorkItemDetails;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // None of the fields from here on is optional, so the command cannot mark one as unchanged; a
    // sender has to fill in each of them, even to change just one.
    std::string title;
    std::string summary;
    WorkStatus status;
    std::string suggestedRecovery;

    friend bool operator==(const UpdateWorkItemDetails&, const UpdateWorkItemDetails&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpdateWorkItemDetails);
