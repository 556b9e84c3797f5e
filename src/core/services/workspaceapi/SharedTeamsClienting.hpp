#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/teams/SharedTeam.hpp"
#include "core/models/teams/SharedTeamInvite.hpp"
#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/models/sharing/TeamCreationPolicy.hpp"
#include "core/services/workspaceapi/records/WorkspaceOwnerMoveResult.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's teams: the signed-in user's teams, their invitations, members and
// policy, and moving a workspace between its owner and a team.
//
// Main thread only; the access token comes last; every failure is a
// `SharedWorkspaceAPIError`.
class SharedTeamsClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;

    virtual ~SharedTeamsClienting() = default;

    virtual Result<std::vector<SharedTeam>> listTeams(std::string accessToken) = 0;
    virtual Result<SharedTeam> createTeam(std::string name, std::optional<UUID> clientCreationID,
                                          std::string accessToken) = 0;
    virtual Result<SharedTeamInvite> createTeamInvite(UUID teamID, std::string email, std::string accessToken) = 0;
    virtual Result<std::vector<SharedTeamInvite>> listPendingTeamInvites(std::string accessToken) = 0;
    virtual Result<SharedTeam> acceptTeamInvite(UUID inviteID, std::string accessToken) = 0;
    virtual Result<SharedTeam> linkTeamToCompany(UUID teamID, std::string accessToken) = 0;
    virtual Result<SharedTeam> unlinkTeamFromCompany(UUID teamID, std::string accessToken) = 0;
    virtual Result<void> leaveTeam(UUID teamID, std::string accessToken) = 0;
    virtual Result<void> deleteTeam(UUID teamID, std::string accessToken) = 0;
    virtual Result<SharedTeam> updateTeamMemberRole(UUID teamID, UUID memberUserID, SharedWorkspaceRole role,
                                                    std::string accessToken) = 0;
    virtual Result<SharedTeam> updateTeamCreationPolicy(UUID teamID, TeamCreationPolicy policy,
                                                        std::string accessToken) = 0;
    // Moves the workspace to a team, or to the user's own ownership without one. An
    // unconfirmed move that would delete remote attachments fails with
    // `downgradeDeletesAttachments`.
    virtual Result<WorkspaceOwnerMoveResult> moveWorkspaceOwner(UUID workspaceID, std::optional<UUID> ownerTeamID,
                                                                bool confirmAttachmentDeletion,
                                                                std::string accessToken) = 0;
};

}  // namespace dovede
