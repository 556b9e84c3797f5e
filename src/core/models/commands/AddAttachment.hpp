/*
 * Carries the request to add one attachment to one task, as a plain value that can be compared and
 * hashed.
 */
#pragma once

#include <cstddef>

#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct AddAttachment {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::addAttachment;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    // CommandValidationError has cases for an attachment of another task, an empty filename and an
    // invalid size.
    TaskAttachment attachment;

    friend bool operator==(const AddAttachment&, const AddAttachment&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::AddAttachment);
