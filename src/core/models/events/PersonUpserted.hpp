/*
 * Carries a whole person record, for one that is new or changed.
 */
#pragma once

#include <cstddef>

#include "core/models/people/Person.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct PersonUpserted {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    // Nothing here marks which details differ from an earlier record, so the value stands as a
    // whole.
    Person person;

    friend bool operator==(const PersonUpserted&, const PersonUpserted&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::PersonUpserted);
