/*
 * Ties a work item to a meeting by identifier.
 */
#pragma once

#include <cstddef>

#include "core/models/blockers/MeetingID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct MeetingLinked {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Refers to the meeting without copying it; the meeting's own data travels in MeetingUpserted,
    // and MeetingUnlinked records the end of a link.
    MeetingID meetingID;

    friend bool operator==(const MeetingLinked&, const MeetingLinked&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::MeetingLinked);
