#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/BlockerKind.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/WorkStatus.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct CreateWorkItemWithBlocker {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createWorkItemWithBlocker;

    WorkspaceCommandID commandID;
    std::string title;
    std::string summary;
    WorkStatus status;
    std::string suggestedRecovery;
    BlockerKind blockerKind;
    std::string blockerReason;
    std::optional<PersonID> blockerOwnerID;

    friend bool operator==(const CreateWorkItemWithBlocker&, const CreateWorkItemWithBlocker&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateWorkItemWithBlocker);
