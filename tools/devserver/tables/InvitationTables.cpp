/*
 * Keeps invites of several kinds in one table, told apart by a kind column that the lookups filter
 * on along with the id, target or address. Calls hold the shared connection's mutex from start to
 * end. Accepting a workspace invite is the one operation that spans tables: it changes the invite,
 * adds the member and updates the workspace in a single transaction.
 */
#include "devserver/tables/InvitationTables.hpp"

#include <sqlite3.h>

#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {

namespace {

using Statement = SqliteStatement;

// Reads by position in the order of inviteColumns below, so the two must change together. The kind
// is not among the columns; the caller already knows it from its query.
StoredInvite readInvite(const Statement& row) {
    return StoredInvite{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5), row.integer(6)};
}

const char* const inviteColumns =
    "SELECT id, target_id, invited_email, inviter_user_id, status, expires_at, created_at FROM invites ";

}  // namespace

// The struct's workspaceID is stored as target_id for whichever kind is passed, and readInvite
// puts it back in the same place.
bool InvitationTables::createInvite(const std::string& kind, const StoredInvite& invite) {
    std::lock_guard lock(connection_.mutex);
    Statement insert(connection_.statements,
                     "INSERT INTO invites (kind, id, target_id, invited_email, inviter_user_id, status, expires_at, "
                     "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, kind)
        .bind(2, invite.id)
        .bind(3, invite.workspaceID)
        .bind(4, invite.invitedEmail)
        .bind(5, invite.inviterUserID)
        .bind(6, invite.status)
        .bind(7, invite.expiresAt)
        .bind(8, invite.createdAt);
    return insert.run();
}

std::optional<StoredInvite> InvitationTables::invite(const std::string& kind, const std::string& id) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, std::string(inviteColumns) + "WHERE kind = ? AND id = ?", readInvite, kind, id);
}

// Returns invites whatever their status or expiry, oldest first, with the id settling equal
// creation times.
std::vector<StoredInvite> InvitationTables::invitesOf(const std::string& kind, const std::string& targetID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, std::string(inviteColumns) + "WHERE kind = ? AND target_id = ? ORDER BY created_at, id",
                   readInvite, kind, targetID);
}

// An invite counts as expired once now reaches expires_at, so one that ends at 500 is left out
// when now is 500.
std::vector<StoredInvite> InvitationTables::pendingInvitesFor(const std::string& kind, const std::string& email,
                                                               std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements,
                   std::string(inviteColumns) +
                       "WHERE kind = ? AND invited_email = ? AND status = 'pending' AND expires_at > ? "
                       "ORDER BY created_at, id",
                   readInvite, kind, email, now);
}

// The workspace is taken from the member passed in, not looked up from the invite, so the caller
// must build the member for the workspace the invite names.
bool InvitationTables::acceptWorkspaceInvite(const std::string& inviteID, const StoredMember& member,
                                              std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    if (!transaction.began()) return false;
    Statement accept(connection_.statements,
                     "UPDATE invites SET status = 'accepted' WHERE kind = 'workspace' AND id = ? AND status = 'pending'");
    accept.bind(1, inviteID);
    // Exactly one changed row proves the invite was still pending. An unknown id or a second
    // acceptance changes none and returns before a member is added. The count has to be read
    // before the insert below replaces it.
    if (!accept.run() || sqlite3_changes(connection_.handle) != 1) return false;
    // Someone who already belongs keeps the membership they have.
    Statement insert(connection_.statements,
                     "INSERT OR IGNORE INTO members (id, workspace_id, user_id, role, person_id, joined_at) "
                     "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, member.id)
        .bind(2, member.workspaceID)
        .bind(3, member.userID)
        .bind(4, member.role)
        .bind(5, member.personID)
        .bind(6, member.joinedAt);
    Statement touch(connection_.statements, "UPDATE workspaces SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, member.workspaceID);
    // The statements prepared above run here in order, and the first failure skips the rest
    // including the commit, which leaves the invite pending.
    return insert.run() && touch.run() && transaction.commit();
}

}  // namespace dovede::devserver
