#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/BlockerKind.hpp"
#include "core/models/BlockerWho.hpp"
#include "core/models/WorkLane.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct CreateWorkItemInLaneWithBlocker {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createWorkItemInLaneWithBlocker;

    WorkspaceCommandID commandID;
    std::string title;
    std::string summary;
    WorkLane lane;
    std::string suggestedRecovery;
    BlockerKind blockerKind;
    std::optional<BlockerWho> blockerWho;
    std::string blockerWhat;

    friend bool operator==(const CreateWorkItemInLaneWithBlocker&, const CreateWorkItemInLaneWithBlocker&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateWorkItemInLaneWithBlocker);
