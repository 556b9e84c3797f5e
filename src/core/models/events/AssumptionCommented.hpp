/*
 * Carries one comment on an assumption, tied to an identified thread entry, so several comments on
 * the same assumption stay distinct.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/assumptions/ThreadEntryID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct AssumptionCommented {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    AssumptionID assumptionID;
    ThreadEntryID threadEntryID;
    // May be empty, so code that shows who wrote the comment has to handle an event without a
    // person.
    std::optional<PersonID> actorID;
    std::string comment;

    friend bool operator==(const AssumptionCommented&, const AssumptionCommented&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AssumptionCommented);
