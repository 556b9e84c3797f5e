/*
 * Carries a new work item placed by WorkStatus together with its blocker, given as a kind, a
 * reason and perhaps an owner.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct CreateWorkItemWithBlocker {
    // Belongs to the type, so generic code can read it without an object, and operator== does not
    // compare it.
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createWorkItemWithBlocker;

    WorkspaceCommandID commandID;
    std::string title;
    std::string summary;
    WorkStatus status;
    std::string suggestedRecovery;
    BlockerKind blockerKind;
    std::string blockerReason;
    // Empty when the blocker names no owner; the kind and the reason are still present.
    std::optional<PersonID> blockerOwnerID;

    friend bool operator==(const CreateWorkItemWithBlocker&, const CreateWorkItemWithBlocker&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateWorkItemWithBlocker);
