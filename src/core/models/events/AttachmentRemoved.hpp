/*
 * Records that an attachment left a work item, holding the two identifiers and none of the
 * attachment's contents.
 */
#pragma once

#include <cstddef>

#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct AttachmentRemoved {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Code that needs details of the removed attachment must look them up elsewhere by this
    // identifier.
    AttachmentID attachmentID;

    friend bool operator==(const AttachmentRemoved&, const AttachmentRemoved&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AttachmentRemoved);
