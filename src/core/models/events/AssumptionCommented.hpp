#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/AssumptionID.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/ThreadEntryID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct AssumptionCommented {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    AssumptionID assumptionID;
    ThreadEntryID threadEntryID;
    std::optional<PersonID> actorID;
    std::string comment;

    friend bool operator==(const AssumptionCommented&, const AssumptionCommented&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AssumptionCommented);
