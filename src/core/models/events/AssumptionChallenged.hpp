/*
 * Carries one challenge to an assumption, with its own identifier, its type and a reason, and
 * refers to the assumption by identifier instead of copying it.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/ChallengeID.hpp"
#include "core/models/assumptions/ChallengeType.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct AssumptionChallenged {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    AssumptionID assumptionID;
    ChallengeID challengeID;
    ChallengeType type;
    // Empty when the event names no person; an empty actor equals only another empty one.
    std::optional<PersonID> actorID;
    std::string reason;

    friend bool operator==(const AssumptionChallenged&, const AssumptionChallenged&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AssumptionChallenged);
