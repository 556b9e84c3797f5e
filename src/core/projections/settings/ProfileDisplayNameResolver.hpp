#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/auth/AuthSession.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"

// The name the Profile pane's field is filled with, and the candidates it is chosen from.
namespace dovede::ProfileDisplayNameResolver {

// The account's own profile name, trimmed; none without a session or when it is blank.
std::optional<std::string> serverProfileName(const std::optional<AuthSession>& session);

// The shown name (TeamMemberDisplayNames) of the account's member in the open shared
// project, trimmed; none when blank. The member is `accountMember` when given, else the
// first listed member whose stored e-mail equals the trimmed session e-mail ignoring case.
std::optional<std::string> sharedWorkspaceProfileName(const std::optional<AuthSession>& session,
                                                      const std::optional<SharedWorkspaceMember>& accountMember,
                                                      const std::vector<SharedWorkspaceMember>& activeSharedMembers);

// The first that applies: the server name, the shared-workspace name, the grounded viewer
// person's name as stored (even empty), the session user's display name, else "".
std::string fillName(const std::optional<AuthSession>& session,
                     const std::optional<WorkspaceViewer::Resolved>& accountGroundedViewer,
                     const std::optional<SharedWorkspaceMember>& accountMember,
                     const std::vector<SharedWorkspaceMember>& activeSharedMembers);

}  // namespace dovede::ProfileDisplayNameResolver
