/*
 * Carries a challenge to one assumption: its type, its reason and, when known, the person who
 * raised it. It is a plain value that can be compared and hashed.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/ChallengeType.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct ChallengeAssumption {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::challengeAssumption;

    WorkspaceCommandID commandID;
    AssumptionID assumptionID;
    ChallengeType type;
    // CommandAuthorship reads and overwrites this field; when empty, the command names no author.
    std::optional<PersonID> actorID;
    std::string reason;

    friend bool operator==(const ChallengeAssumption&, const ChallengeAssumption&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::ChallengeAssumption);
