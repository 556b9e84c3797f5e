#pragma once

#include <cstddef>

#include "core/models/MeetingID.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct MeetingLinked {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    MeetingID meetingID;

    friend bool operator==(const MeetingLinked&, const MeetingLinked&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::MeetingLinked);
