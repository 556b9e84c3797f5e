/*
 * Carries an attachment together with the work item it belongs to.
 */
#pragma once

#include <cstddef>

#include "core/models/TaskAttachment.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct AttachmentAdded {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Holds the full attachment value, whereas AttachmentRemoved names its attachment by
    // identifier alone.
    TaskAttachment attachment;

    friend bool operator==(const AttachmentAdded&, const AttachmentAdded&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AttachmentAdded);
