#pragma once

#include <optional>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/AppendRefusal.hpp"

// The refusals a command meets on a collective board before it is recorded, decided by
// the very rules the app applies before it sends (who may move, create into a lane,
// change, delete a completed task or decide an assumption), here against the server's
// own snapshot, claim state and roster. A client that skips its own checks, or checked
// against an older board, gets the refusal in the code the app acts on.
namespace dovede::devserver::CollectiveBoardRules {

// `workspace` carries the owner and the members (each with their person) the rules
// count; `actorUserID` is the account sending the command.
std::optional<AppendRefusal> refusal(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot,
                                     const TaskResponsibilityState& responsibility, const SharedWorkspace& workspace,
                                     const UUID& serverProjectID, const UUID& actorUserID);

}  // namespace dovede::devserver::CollectiveBoardRules
