/*
 * Carries an attachment of a work item after a change to its storage.
 */
#pragma once

#include <cstddef>

#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct AttachmentStoragePromoted {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // A full attachment value, not a difference; the members match those of AttachmentAdded, so
    // only the struct type tells the two events apart.
    TaskAttachment attachment;

    friend bool operator==(const AttachmentStoragePromoted&, const AttachmentStoragePromoted&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AttachmentStoragePromoted);
