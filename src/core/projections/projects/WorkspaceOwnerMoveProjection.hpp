#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/teams/DestructiveAffordance.hpp"
#include "core/models/teams/SharedTeam.hpp"
#include "core/models/sharing/WorkspaceBillingOwner.hpp"
#include "core/projections/projects/WorkspaceMoveDestination.hpp"

// Whether a shared project may move to another owner, where to, the move sheet's confirm
// button (destructive once the server demanded that the attachments' deletion be
// confirmed) and the notice after a move.
namespace dovede::WorkspaceOwnerMoveProjection {

struct MoveConfirmButton {
    std::string title;
    bool isDestructive = false;
    bool isEnabled = false;
    // The move request carries the user's consent to delete the remote attachments.
    bool sendsDeletionConfirmation = false;
    std::optional<std::string> warning;

    friend bool operator==(const MoveConfirmButton&, const MoveConfirmButton&) = default;
};

DestructiveAffordance moveAffordance(const SharedWorkspace& workspace, const std::optional<UUID>& viewerUserID);
// The owners offered, in the order of `owners`, without the current one; a team only
// while it is known, live and lets the viewer add projects.
std::vector<WorkspaceMoveDestination> destinations(const SharedWorkspace& workspace,
                                                   const std::vector<WorkspaceBillingOwner>& owners,
                                                   const std::vector<SharedTeam>& teams);
MoveConfirmButton confirmButton(const SharedWorkspace& workspace, const std::optional<WorkspaceMoveDestination>& destination,
                                bool serverDemandedConfirmation, bool isWorking);
// "Project moved.", with the count of remote attachments the move deleted when any.
std::string completionNotice(std::int64_t attachmentsDeleted);

}  // namespace dovede::WorkspaceOwnerMoveProjection
