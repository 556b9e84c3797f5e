/*
 * Declares the teams part of the HTTP client, which holds no state but a shared pointer to the
 * request sender. The port is a virtual base, so when `SharedWorkspaceAPIClient` inherits both
 * this class and the full interface there is one port object, and the overrides here serve both.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/workspaceapi/SharedTeamsClienting.hpp"

namespace dovede {

// A forward declaration is enough for the shared pointer, and it keeps the JSON headers out of
// everything that includes this one.
class SharedWorkspaceRequests;

// The workspace server's teams and the moves of a workspace's owner over HTTP, through the
// requests it shares with the other areas.
class SharedTeamsClient : public virtual SharedTeamsClienting {
public:
    explicit SharedTeamsClient(std::shared_ptr<SharedWorkspaceRequests> requests);

    Result<std::vector<SharedTeam>> listTeams(std::string accessToken) override;
    Result<SharedTeam> createTeam(std::string name, std::optional<UUID> clientCreationID,
                                  std::string accessToken) override;
    Result<SharedTeamInvite> createTeamInvite(UUID teamID, std::string email, std::string accessToken) override;
    Result<std::vector<SharedTeamInvite>> listPendingTeamInvites(std::string accessToken) override;
    Result<SharedTeam> acceptTeamInvite(UUID inviteID, std::string accessToken) override;
    Result<SharedTeam> linkTeamToCompany(UUID teamID, std::string accessToken) override;
    Result<SharedTeam> unlinkTeamFromCompany(UUID teamID, std::string accessToken) override;
    Result<void> leaveTeam(UUID teamID, std::string accessToken) override;
    Result<void> deleteTeam(UUID teamID, std::string accessToken) override;
    Result<SharedTeam> updateTeamMemberRole(UUID teamID, UUID memberUserID, SharedWorkspaceRole role,
                                            std::string accessToken) override;
    Result<SharedTeam> updateTeamCreationPolicy(UUID teamID, TeamCreationPolicy policy,
                                                std::string accessToken) override;
    Result<WorkspaceOwnerMoveResult> moveWorkspaceOwner(UUID workspaceID, std::optional<UUID> ownerTeamID,
                                                        bool confirmAttachmentDeletion,
                                                        std::string accessToken) override;

private:
    // Shared with the other area clients when built by `SharedWorkspaceAPIClient`, so a base URL
    // set there also applies to later team requests.
    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede
