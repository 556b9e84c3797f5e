/*
 * Carries a complete new assumption.
 */
#pragma once

#include <cstddef>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct AssumptionCreated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    // The whole record is stored here, so unlike the other assumption events there is no separate
    // assumptionID beside it.
    Assumption assumption;

    friend bool operator==(const AssumptionCreated&, const AssumptionCreated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AssumptionCreated);
