#pragma once

#include <cstddef>

#include "core/models/TaskAttachment.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct AddAttachment {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::addAttachment;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    TaskAttachment attachment;

    friend bool operator==(const AddAttachment&, const AddAttachment&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::AddAttachment);
