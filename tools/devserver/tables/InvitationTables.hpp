#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/StoredInvite.hpp"
#include "devserver/StoredMember.hpp"
#include "devserver/tables/WorkspaceConnection.hpp"

namespace dovede::devserver {

// The invitations to workspaces and teams, told apart by `kind`.
class InvitationTables {
public:
    explicit InvitationTables(WorkspaceConnection& connection) : connection_(connection) {}

    bool createInvite(const std::string& kind, const StoredInvite& invite);
    std::optional<StoredInvite> invite(const std::string& kind, const std::string& id);
    std::vector<StoredInvite> invitesOf(const std::string& kind, const std::string& targetID);
    std::vector<StoredInvite> pendingInvitesFor(const std::string& kind, const std::string& email, std::int64_t now);
    // Marks a workspace invitation accepted and adds the member, in one transaction.
    bool acceptWorkspaceInvite(const std::string& inviteID, const StoredMember& member, std::int64_t now);

private:
    WorkspaceConnection& connection_;
};

}  // namespace dovede::devserver
