#pragma once

#include <optional>
#include <string>

#include "devserver/AccountDatabase.hpp"
#include "devserver/StoredProject.hpp"
#include "devserver/WorkspaceRoutes.hpp"

// The server's own writes of accounts' persons into projects: a person under an account's
// id ("person.<account id>", its one lower-case spelling) is set to the account's name and address wherever the project
// holds it otherwise, as a batch of the server's recorded for that account. This is what
// sets right a name that an older server let another member plant there: at start for
// every project, after an upload for the new project, and after an account's display name
// changes for the projects of its workspaces. A project that holds no person for the
// account gains none here (a blocker handed to a member adds hers when it is recorded).
// A project holds at most one person per account, so each occasion writes at most one
// event per project and account.
namespace dovede::devserver::AccountPersonWrites {

// The project's persons under accounts' ids (only `onlyAccount`'s, when given) set right.
void setRight(WorkspaceRoutesContext& context, const StoredProject& project,
              const std::optional<std::string>& onlyAccount = std::nullopt);

// Every stored project's.
void setRightEverywhere(WorkspaceRoutesContext& context);

// The account's person in every project of the workspaces it reaches, after its display
// name changed.
void accountRenamed(WorkspaceRoutesContext& context, const StoredUser& user);

}  // namespace dovede::devserver::AccountPersonWrites
