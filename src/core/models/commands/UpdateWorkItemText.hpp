/*
 * Carries the title and summary of one work item, without the status and recovery text that
 * UpdateWorkItemDetails adds.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct UpdateWorkItemText {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateWorkItemText;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    std::string title;
    // Same type as title, so reordering the two fields would compile and silently exchange them in
    // positional initialization.
    std::string summary;

    friend bool operator==(const UpdateWorkItemText&, const UpdateWorkItemText&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpdateWorkItemText);
