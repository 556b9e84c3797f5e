#pragma once

#include <cstddef>

#include "core/models/AttachmentID.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct AttachmentRemoved {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    AttachmentID attachmentID;

    friend bool operator==(const AttachmentRemoved&, const AttachmentRemoved&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AttachmentRemoved);
