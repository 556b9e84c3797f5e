/*
 * Keeps teams, their memberships and the acceptance of team invitations in SQLite. The reads go
 * through a shared column list and reader or take a single id column; the writes that touch more
 * than one table run in one transaction that commits only after every step succeeded. All methods
 * hold the connection's lock throughout, which also keeps the connection-wide change count from
 * being overwritten by another method between a statement and its check.
 */
#include "devserver/tables/TeamTables.hpp"

#include <sqlite3.h>

#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {

namespace {

using Statement = SqliteStatement;

const char* const teamColumns =
    "SELECT id, name, project_creation_policy, created_at, updated_at, deleted_at FROM teams ";
// user_id is selected twice on purpose: team_members is read into the same StoredMember as
// workspace members, and the second copy fills the place where those carry person_id.
const char* const teamMemberColumns = "SELECT id, team_id, user_id, role, user_id, joined_at FROM team_members ";

StoredTeam readTeam(const Statement& row) {
    return StoredTeam{row.text(0), row.text(1), row.text(2), row.integer(3), row.integer(4), row.optionalInteger(5)};
}

StoredMember readTeamMember(const Statement& row) {
    return StoredMember{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5)};
}

}  // namespace

// The team and its first member are stored together, so no team is committed without its owner's
// row. Locals are destroyed in reverse order: the statements first, then the transaction, then the
// lock, so the transaction is over before another thread gets the connection.
bool TeamTables::createTeam(const StoredTeam& team, const StoredMember& owner,
                                   const std::optional<std::string>& clientCreationID) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    Statement insertTeam(connection_.statements,
                         "INSERT INTO teams (id, name, project_creation_policy, created_at, updated_at, "
                         "creator_user_id, client_creation_id) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insertTeam.bind(1, team.id)
        .bind(2, team.name)
        .bind(3, team.projectCreationPolicy)
        .bind(4, team.createdAt)
        .bind(5, team.updatedAt)
        .bind(6, owner.userID)
        .bind(7, clientCreationID);
    Statement insertMember(connection_.statements,
                           "INSERT INTO team_members (team_id, user_id, id, role, joined_at) VALUES (?, ?, ?, ?, ?)");
    insertMember.bind(1, team.id).bind(2, owner.userID).bind(3, owner.id).bind(4, owner.role).bind(5, owner.joinedAt);
    return transaction.began() && insertTeam.run() && insertMember.run() && transaction.commit();
}

// Finds the team an earlier createTeam stored for the same user and creation id. Teams made
// without a creation id never match, since SQL equality is not true for NULL.
std::optional<std::string> TeamTables::teamByCreation(const std::string& userID,
                                                             const std::string& clientCreationID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, "SELECT id FROM teams WHERE creator_user_id = ? AND client_creation_id = ?",
                    firstColumnText, userID, clientCreationID);
}

// Deleted teams are returned too, with their deletion time set; teamsOf is the one that filters
// them out.
std::optional<StoredTeam> TeamTables::team(const std::string& id) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, std::string(teamColumns) + "WHERE id = ?", readTeam, id);
}

std::vector<StoredTeam> TeamTables::teamsOf(const std::string& userID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements,
                   std::string(teamColumns) +
                       "WHERE deleted_at IS NULL AND id IN (SELECT team_id FROM team_members WHERE "
                       "user_id = ?) ORDER BY created_at, id",
                   readTeam, userID);
}

std::vector<StoredMember> TeamTables::teamMembers(const std::string& teamID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, std::string(teamMemberColumns) + "WHERE team_id = ? ORDER BY joined_at, id", readTeamMember,
                   teamID);
}

std::optional<StoredMember> TeamTables::teamMember(const std::string& teamID, const std::string& userID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, std::string(teamMemberColumns) + "WHERE team_id = ? AND user_id = ?", readTeamMember,
                    teamID, userID);
}

std::vector<std::string> TeamTables::workspacesOfTeam(const std::string& teamID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements,
                   "SELECT id FROM workspaces WHERE owner_team_id = ? AND deleted_at IS NULL ORDER BY created_at, id",
                   firstColumnText, teamID);
}

// Overwrites name, policy, update time and deletion time together, so the caller passes a complete
// team and not just the changed field. An unknown id changes no row and gives false.
bool TeamTables::updateTeam(const StoredTeam& team) {
    std::lock_guard lock(connection_.mutex);
    Statement update(connection_.statements,
                     "UPDATE teams SET name = ?, project_creation_policy = ?, updated_at = ?, deleted_at = ? "
                     "WHERE id = ?");
    update.bind(1, team.name).bind(2, team.projectCreationPolicy).bind(3, team.updatedAt).bind(4, team.deletedAt).bind(5, team.id);
    return update.run() && sqlite3_changes(connection_.handle) == 1;
}

// The role is written first and the owners are counted afterwards, so the count sees the new
// state. With two owners, demoting one leaves 1 and commits; demoting the only one leaves 0 and
// returns before the commit.
bool TeamTables::setTeamRole(const std::string& teamID, const std::string& userID, const std::string& role,
                                    std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    Statement update(connection_.statements, "UPDATE team_members SET role = ? WHERE team_id = ? AND user_id = ?");
    update.bind(1, role).bind(2, teamID).bind(3, userID);
    // The change count has to be read here, before another write replaces it. Anything but 1 means
    // the user is not a member of the team.
    if (!transaction.began() || !update.run() || sqlite3_changes(connection_.handle) != 1) return false;
    // The check and the change are one transaction: two demotions at once cannot both
    // leave the team without an owner.
    Statement owners(connection_.statements, "SELECT COUNT(*) FROM team_members WHERE team_id = ? AND role = 'owner'");
    owners.bind(1, teamID);
    Statement touch(connection_.statements, "UPDATE teams SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, teamID);
    return owners.step() == SQLITE_ROW && owners.integer(0) > 0 && touch.run() && transaction.commit();
}

// Works like setTeamRole: delete, then count the owners that remain, and refuse by returning
// without a commit when there are none. A user who was not a member also gives false.
bool TeamTables::removeTeamMember(const std::string& teamID, const std::string& userID, std::int64_t now,
                                  EventTables::EventWrites releases) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    Statement remove(connection_.statements, "DELETE FROM team_members WHERE team_id = ? AND user_id = ?");
    remove.bind(1, teamID).bind(2, userID);
    if (!transaction.began() || !remove.run() || sqlite3_changes(connection_.handle) != 1) return false;
    Statement owners(connection_.statements, "SELECT COUNT(*) FROM team_members WHERE team_id = ? AND role = 'owner'");
    owners.bind(1, teamID);
    Statement touch(connection_.statements, "UPDATE teams SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, teamID);
    if (owners.step() != SQLITE_ROW || owners.integer(0) == 0 || !touch.run()) return false;
    // The releases are written through the same connection and inside the open transaction, so one
    // that fails keeps the member in the team as well. The list holds pointers, which must be
    // non-null and stay valid during the call.
    for (const auto* release : releases) {
        if (!EventTables::storeEventWrite(connection_.statements, *release)) return false;
    }
    return transaction.commit();
}

bool TeamTables::acceptTeamInvite(const std::string& inviteID, const StoredMember& member, std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    if (!transaction.began()) return false;
    // The status condition makes the acceptance happen once: a second call finds no pending row,
    // changes nothing and returns false before any member is added.
    Statement accept(connection_.statements,
                     "UPDATE invites SET status = 'accepted' WHERE kind = 'team' AND id = ? AND status = 'pending'");
    accept.bind(1, inviteID);
    if (!accept.run() || sqlite3_changes(connection_.handle) != 1) return false;
    // A membership that already exists is kept with its old role and join date, and the invitation
    // still counts as accepted. That is why the change count is not checked after this insert.
    Statement insert(connection_.statements,
                     "INSERT OR IGNORE INTO team_members (team_id, user_id, id, role, joined_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, member.workspaceID).bind(2, member.userID).bind(3, member.id).bind(4, member.role).bind(5, member.joinedAt);
    Statement touch(connection_.statements, "UPDATE teams SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, member.workspaceID);
    return insert.run() && touch.run() && transaction.commit();
}

}  // namespace dovede::devserver
