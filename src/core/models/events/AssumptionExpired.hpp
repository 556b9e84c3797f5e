/*
 * Marks one assumption, named by identifier, as expired, with a free-text note.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/AssumptionID.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct AssumptionExpired {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    AssumptionID assumptionID;
    // Optional, so an expiry can be recorded with no person behind it; check it before use.
    std::optional<PersonID> actorID;
    std::string note;

    friend bool operator==(const AssumptionExpired&, const AssumptionExpired&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AssumptionExpired);
