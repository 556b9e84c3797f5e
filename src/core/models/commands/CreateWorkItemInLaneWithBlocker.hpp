/*
 * Carries a new work item placed by lane together with its first blocker, so one command under one
 * commandID covers both.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/blockers/BlockerWho.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct CreateWorkItemInLaneWithBlocker {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createWorkItemInLaneWithBlocker;

    WorkspaceCommandID commandID;
    std::string title;
    std::string summary;
    WorkLane lane;
    std::string suggestedRecovery;
    BlockerKind blockerKind;
    // Optional, unlike the kind and the text of the blocker. It holds a BlockerWho, where
    // CreateWorkItemWithBlocker takes a PersonID.
    std::optional<BlockerWho> blockerWho;
    std::string blockerWhat;

    friend bool operator==(const CreateWorkItemInLaneWithBlocker&, const CreateWorkItemInLaneWithBlocker&) = default;
    // Equal commands must give equal hashes, so this may depend only on what operator== compares.
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateWorkItemInLaneWithBlocker);
