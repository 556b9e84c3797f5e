/*
 * Carries the request to add a comment to one assumption, as a plain value that can be compared
 * and hashed.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct CommentOnAssumption {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::commentOnAssumption;

    WorkspaceCommandID commandID;
    AssumptionID assumptionID;
    // May be empty, and an empty actor equals only another empty one.
    std::optional<PersonID> actorID;
    std::string comment;

    // Compares commandID as well, so the same comment under two command identifiers makes two
    // unequal commands.
    friend bool operator==(const CommentOnAssumption&, const CommentOnAssumption&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CommentOnAssumption);
