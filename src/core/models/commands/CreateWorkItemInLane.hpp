/*
 * Carries the texts of a new work item and places it by WorkLane, where CreateWorkItem uses a
 * WorkStatus.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/board/WorkLane.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct CreateWorkItemInLane {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createWorkItemInLane;

    WorkspaceCommandID commandID;
    std::string title;
    // Aggregate initialization goes by position, so swapping this with title would still compile
    // and silently exchange the two texts.
    std::string summary;
    WorkLane lane;
    std::string suggestedRecovery;

    friend bool operator==(const CreateWorkItemInLane&, const CreateWorkItemInLane&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateWorkItemInLane);
