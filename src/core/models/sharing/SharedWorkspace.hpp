#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspaceInvite.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"
#include "core/models/sharing/SharedWorkspaceOwnerTeam.hpp"
#include "core/models/sharing/SharedWorkspaceProject.hpp"
#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/models/sharing/WorkspaceBillingOwner.hpp"
#include "core/models/projects/WorkspaceLifecycle.hpp"
#include "core/models/sharing/WorkspaceOwnership.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One server workspace of the account: who owns it, its members, open invitations and
// projects, and whether it is deleted.
struct SharedWorkspace {
    UUID id;
    std::string name;
    // The owning account.
    UUID ownerUserID;
    // The signed-in user's role.
    SharedWorkspaceRole role = SharedWorkspaceRole::member;
    Instant createdAt;
    Instant updatedAt;
    std::vector<SharedWorkspaceMember> members;
    std::vector<SharedWorkspaceInvite> invites;
    std::vector<SharedWorkspaceProject> projects;
    std::optional<Instant> deletedAt;
    std::optional<UUID> deletedByUserID;
    // The owning team when the server describes it (JSON key "team").
    std::optional<SharedWorkspaceOwnerTeam> ownerTeam;
    // The owning team, also when the server does not describe it.
    std::optional<UUID> ownerTeamID;

    // Deleted (by whom, restorable for the retention window) when a deletion time is
    // present; live otherwise.
    WorkspaceLifecycle lifecycle() const {
        if (!deletedAt) return WorkspaceLifecycle::live();
        return WorkspaceLifecycle::deleted(*deletedAt, deletedByUserID,
                                           deletedAt->addingSeconds(WorkspaceLifecycle::retention));
    }

    // The described team wins over a bare team id; neither is a personal workspace.
    WorkspaceOwnership ownership() const {
        if (ownerTeam) return {WorkspaceOwnership::Team{*ownerTeam}};
        if (ownerTeamID) return {WorkspaceOwnership::OpaqueTeam{*ownerTeamID}};
        return {WorkspaceOwnership::Personal{}};
    }

    // Listed under a team only when the server describes the team: a team known by its id
    // alone has no name to show, so the workspace stays under "Just me".
    WorkspaceBillingOwner billingOwner() const {
        if (ownerTeam) return WorkspaceBillingOwner::team(ownerTeam->id, ownerTeam->name);
        return WorkspaceBillingOwner::personal();
    }

    friend bool operator==(const SharedWorkspace&, const SharedWorkspace&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(id, name, ownerUserID, role, createdAt, updatedAt, members, invites, projects, deletedAt,
                        deletedByUserID, ownerTeam, ownerTeamID)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspace);
