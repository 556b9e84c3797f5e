/*
 * Carries the outcome that settles one assumption, with a note and perhaps the person who decided.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionResolutionOutcome.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct ResolveAssumption {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::resolveAssumption;

    WorkspaceCommandID commandID;
    AssumptionID assumptionID;
    std::optional<PersonID> actorID;
    // Required, unlike actorID. ExpireAssumption has the same other fields but no outcome, so this
    // is what tells the two payloads apart.
    AssumptionResolutionOutcome outcome;
    std::string note;

    friend bool operator==(const ResolveAssumption&, const ResolveAssumption&) = default;
    // Must give equal results for commands that operator== finds equal.
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::ResolveAssumption);
