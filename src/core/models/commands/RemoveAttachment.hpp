/*
 * Carries the request to remove one attachment from one work item.
 */
#pragma once

#include <cstddef>

#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct RemoveAttachment {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::removeAttachment;

    WorkspaceCommandID commandID;
    // Sent along with attachmentID, so the command names both sides; CommandValidationError has a
    // case for an attachment and a work item that do not match.
    WorkItemID itemID;
    AttachmentID attachmentID;

    friend bool operator==(const RemoveAttachment&, const RemoveAttachment&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::RemoveAttachment);
