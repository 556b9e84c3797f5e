#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/teams/CompanyLinkState.hpp"
#include "core/models/teams/SharedTeamInvite.hpp"
#include "core/models/teams/SharedTeamMember.hpp"
#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/models/sharing/TeamCreationPolicy.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One team as the signed-in viewer sees it.
struct SharedTeam {
    UUID id;
    std::string name;
    TeamCreationPolicy projectCreationPolicy = TeamCreationPolicy::owners;
    // The viewer's own role in the team.
    SharedWorkspaceRole role = SharedWorkspaceRole::member;
    Instant createdAt;
    Instant updatedAt;
    std::optional<Instant> deletedAt;
    std::vector<SharedTeamMember> members;
    std::vector<SharedTeamInvite> invites;
    // The shared workspaces that belong to the team.
    std::vector<UUID> workspaceIDs;
    CompanyLinkState companyLink;

    bool viewerIsOwner() const { return role == SharedWorkspaceRole::owner; }
    // The invitations whose status is exactly "pending", in order; expiry is not looked at.
    std::vector<SharedTeamInvite> livePendingInvites() const;
    // Owners other than the given user; a user who is no member excludes nobody.
    std::size_t otherOwnerCount(const UUID& excludedUserID) const;
    // A member may always leave; an owner only while another owner remains.
    bool viewerMayLeave(const UUID& viewerUserID) const;

    friend bool operator==(const SharedTeam&, const SharedTeam&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(id, name, projectCreationPolicy, role, createdAt, updatedAt, deletedAt, members, invites,
                        workspaceIDs, companyLink)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeam);
