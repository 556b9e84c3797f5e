#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/AssumptionID.hpp"
#include "core/models/AssumptionResolutionOutcome.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct ResolveAssumption {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::resolveAssumption;

    WorkspaceCommandID commandID;
    AssumptionID assumptionID;
    std::optional<PersonID> actorID;
    AssumptionResolutionOutcome outcome;
    std::string note;

    friend bool operator==(const ResolveAssumption&, const ResolveAssumption&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::ResolveAssumption);
