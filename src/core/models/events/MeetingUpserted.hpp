#pragma once

#include <cstddef>

#include "core/models/Meeting.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct MeetingUpserted {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    Meeting meeting;

    friend bool operator==(const MeetingUpserted&, const MeetingUpserted&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::MeetingUpserted);
