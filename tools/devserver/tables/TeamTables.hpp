#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/StoredMember.hpp"
#include "devserver/StoredTeam.hpp"
#include "devserver/tables/EventTables.hpp"
#include "devserver/tables/WorkspaceConnection.hpp"

namespace dovede::devserver {

// The teams and their members (a member is a StoredMember whose `workspaceID` holds the team).
class TeamTables {
public:
    explicit TeamTables(WorkspaceConnection& connection) : connection_(connection) {}

    // False when the creator already made one with this creation id (nothing is written).
    bool createTeam(const StoredTeam& team, const StoredMember& owner, const std::optional<std::string>& clientCreationID);
    std::optional<std::string> teamByCreation(const std::string& userID, const std::string& clientCreationID);
    std::optional<StoredTeam> team(const std::string& id);
    // The teams the user belongs to that are not deleted.
    std::vector<StoredTeam> teamsOf(const std::string& userID);
    std::vector<StoredMember> teamMembers(const std::string& teamID);
    std::optional<StoredMember> teamMember(const std::string& teamID, const std::string& userID);
    std::vector<std::string> workspacesOfTeam(const std::string& teamID);
    bool updateTeam(const StoredTeam& team);
    bool setTeamRole(const std::string& teamID, const std::string& userID, const std::string& role, std::int64_t now);
    // Takes the member out unless that leaves the team without an owner; `releases` (the
    // claims the member held on the team's projects) are stored in the same transaction.
    bool removeTeamMember(const std::string& teamID, const std::string& userID, std::int64_t now,
                          EventTables::EventWrites releases = {});
    // Marks a team invitation accepted and adds the member, in one transaction.
    bool acceptTeamInvite(const std::string& inviteID, const StoredMember& member, std::int64_t now);

private:
    WorkspaceConnection& connection_;
};

}  // namespace dovede::devserver
