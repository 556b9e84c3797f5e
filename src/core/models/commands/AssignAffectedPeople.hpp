/*
 * Carries the request to set which people a task affects, as a plain value that can be compared
 * and hashed.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct AssignAffectedPeople {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::assignAffectedPeople;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // Order and repeats count in equality: a command listing A, B differs from one listing B, A.
    std::vector<PersonID> peopleIDs;

    friend bool operator==(const AssignAffectedPeople&, const AssignAffectedPeople&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::AssignAffectedPeople);
