#pragma once

#include <cstddef>

#include "core/models/Person.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct PersonUpserted {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    Person person;

    friend bool operator==(const PersonUpserted&, const PersonUpserted&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::PersonUpserted);
