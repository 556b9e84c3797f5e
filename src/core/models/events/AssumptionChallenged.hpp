#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/AssumptionID.hpp"
#include "core/models/ChallengeID.hpp"
#include "core/models/ChallengeType.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct AssumptionChallenged {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    AssumptionID assumptionID;
    ChallengeID challengeID;
    ChallengeType type;
    std::optional<PersonID> actorID;
    std::string reason;

    friend bool operator==(const AssumptionChallenged&, const AssumptionChallenged&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AssumptionChallenged);
