/*
 * Carries a new suggested recovery text for one work item and touches no other text.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct UpdateSuggestedRecovery {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateSuggestedRecovery;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // A plain string and not an optional, so an empty value is still a value and cannot be told
    // from a text left out.
    std::string suggestedRecovery;

    friend bool operator==(const UpdateSuggestedRecovery&, const UpdateSuggestedRecovery&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpdateSuggestedRecovery);
