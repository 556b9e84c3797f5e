/*
 * Carries a whole meeting, for one that is new or changed.
 */
#pragma once

#include <cstddef>

#include "core/models/blockers/Meeting.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct MeetingUpserted {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    // The meeting's identity is part of this value, and the event does not say whether it existed
    // before.
    Meeting meeting;

    friend bool operator==(const MeetingUpserted&, const MeetingUpserted&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::MeetingUpserted);
