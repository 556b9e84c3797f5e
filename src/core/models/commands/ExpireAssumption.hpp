/*
 * Carries the request to expire one assumption, with a note and perhaps the person who acts.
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

struct ExpireAssumption {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::expireAssumption;

    WorkspaceCommandID commandID;
    AssumptionID assumptionID;
    // Empty when no person is named. Two commands that differ only in this are unequal, even with
    // the same note and assumption.
    std::optional<PersonID> actorID;
    std::string note;

    friend bool operator==(const ExpireAssumption&, const ExpireAssumption&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::ExpireAssumption);
