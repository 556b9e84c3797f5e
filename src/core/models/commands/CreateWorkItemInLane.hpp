#pragma once

#include <cstddef>
#include <string>

#include "core/models/WorkLane.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct CreateWorkItemInLane {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createWorkItemInLane;

    WorkspaceCommandID commandID;
    std::string title;
    std::string summary;
    WorkLane lane;
    std::string suggestedRecovery;

    friend bool operator==(const CreateWorkItemInLane&, const CreateWorkItemInLane&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateWorkItemInLane);
