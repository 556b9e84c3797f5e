/*
 * Carries the request to clear completed tasks, as a plain value that can be compared and hashed.
 */
#pragma once

#include <cstddef>

#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct ClearCompletedWorkItems {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::clearCompletedWorkItems;

    // The only data held, so two such commands are equal exactly when their identifiers are.
    WorkspaceCommandID commandID;

    friend bool operator==(const ClearCompletedWorkItems&, const ClearCompletedWorkItems&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::ClearCompletedWorkItems);
