#pragma once

#include <cstddef>

#include "core/models/Assumption.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct AssumptionCreated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    Assumption assumption;

    friend bool operator==(const AssumptionCreated&, const AssumptionCreated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AssumptionCreated);
