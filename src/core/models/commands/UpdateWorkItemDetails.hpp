#pragma once

#include <cstddef>
#include <string>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkStatus.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct UpdateWorkItemDetails {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::updateWorkItemDetails;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    std::string title;
    std::string summary;
    WorkStatus status;
    std::string suggestedRecovery;

    friend bool operator==(const UpdateWorkItemDetails&, const UpdateWorkItemDetails&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpdateWorkItemDetails);
