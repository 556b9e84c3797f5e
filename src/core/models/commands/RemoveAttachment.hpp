#pragma once

#include <cstddef>

#include "core/models/AttachmentID.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct RemoveAttachment {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::removeAttachment;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    AttachmentID attachmentID;

    friend bool operator==(const RemoveAttachment&, const RemoveAttachment&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::RemoveAttachment);
