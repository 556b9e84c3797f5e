#pragma once

#include <optional>
#include <string>

#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/models/teams/ProfileWriteTarget.hpp"

// Which workspace person a profile save writes, decided from the state at the moment of
// the save.
namespace dovede::ProfileWriteTargetResolver {

// The viewer only when the account itself found it (its member record or its e-mail
// address): a viewer matched by name or by a fallback is not the account's person.
std::optional<WorkspaceViewer::Resolved> accountGroundedViewer(const std::optional<WorkspaceViewer::Resolved>& viewer);

// No grounded viewer: a new person with the trimmed session e-mail. A grounded viewer
// without a person record: nothing. Else that person, with its role and its stored e-mail
// (or the trimmed session e-mail when it has none).
ProfileWriteTarget target(const std::optional<WorkspaceViewer::Resolved>& accountGroundedViewer,
                          const std::optional<std::string>& sessionEmail);

}  // namespace dovede::ProfileWriteTargetResolver
