#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/models/board/CollectiveTaskCardAction.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/support/identity/Uuid.hpp"

// What the Tasks section's work surface offers around its board, beside the deletion
// rules of `BoardDeletePolicy`. These are conveniences for the user; the store and the
// server check every write again.
namespace dovede::WorkSurfacePolicy {

// Take and release need a signed-in account and no shared-workspace operation running.
bool collectiveCardActionEnabled(const std::optional<UUID>& activeAuthUserID, bool isSharedWorkspaceWorking);

// The number the board's pill shows: the tasks nobody holds, only on a collective board.
std::optional<std::int64_t> availableTaskCount(const std::optional<SharedWorkspaceProjectBinding>& binding,
                                               std::int64_t availableCollectiveTaskCount);

// The pill over the board: "3 available", read out as "3 available tasks" ("1 available
// task" for one).
std::string availablePillText(std::int64_t count);
std::string availablePillAccessibleName(std::int64_t count);

// The write a card's take or release asks for. A take that the board's responsibility
// state already refuses (`claimRefusal`: still syncing, just taken) asks nothing and
// answers the sentence. Off a collective board the command goes out all the same, so that
// the store refuses it with its own sentence.
std::expected<WorkspaceCommand, std::string> collectiveActionCommand(
    CollectiveTaskCardAction action, const WorkItemID& itemID, WorkspaceCommandID commandID,
    const std::optional<SharedWorkspaceProjectBinding>& binding, const std::optional<std::string>& claimRefusal);

// Whether a card carries the "Not shared yet" mark: the store still holds an edit of the
// task, staged in the open project, that has not gone to the server.
bool isSharedEditUnsent(const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits,
                        const ProjectID& activeProjectID, const WorkItemID& itemID);

}  // namespace dovede::WorkSurfacePolicy
