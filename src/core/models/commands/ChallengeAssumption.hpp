#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/AssumptionID.hpp"
#include "core/models/ChallengeType.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct ChallengeAssumption {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::challengeAssumption;

    WorkspaceCommandID commandID;
    AssumptionID assumptionID;
    ChallengeType type;
    std::optional<PersonID> actorID;
    std::string reason;

    friend bool operator==(const ChallengeAssumption&, const ChallengeAssumption&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::ChallengeAssumption);
