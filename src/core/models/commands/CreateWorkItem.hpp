#pragma once

#include <cstddef>
#include <string>

#include "core/models/WorkStatus.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct CreateWorkItem {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createWorkItem;

    WorkspaceCommandID commandID;
    std::string title;
    std::string summary;
    WorkStatus status;
    std::string suggestedRecovery;

    friend bool operator==(const CreateWorkItem&, const CreateWorkItem&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateWorkItem);
