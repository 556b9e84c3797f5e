#pragma once

#include <string>
#include <tuple>

#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One local event uploaded with a shared project: its identifiers, kind and time beside the
// whole event in its own JSON form.
struct SharedEventUpload {
    WorkspaceEventID eventID;
    WorkspaceCommandID commandID;
    std::string eventType;
    Instant occurredAt;
    WorkspaceEvent payload;
    static constexpr auto members = std::tuple{
        &SharedEventUpload::eventID, &SharedEventUpload::commandID, &SharedEventUpload::eventType,
        &SharedEventUpload::occurredAt, &SharedEventUpload::payload};

    // The upload of `event`, every field taken from the event itself.
    static SharedEventUpload of(const WorkspaceEvent& event);

    friend bool operator==(const SharedEventUpload&, const SharedEventUpload&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedEventUpload);
