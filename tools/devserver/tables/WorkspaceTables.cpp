/*
 * Stores workspaces with their members and projects, and writes the first events of a newly shared
 * project. A small share goes in as one transaction; a large one is written in pieces on a second
 * connection, behind a mark in unfinished_shares that is removed when the owner's membership is
 * added. The public methods take the lock themselves, while the insert helpers expect the caller
 * to hold the lock and an open transaction on the connection whose statements it passes. Because
 * the mutexes are not recursive, a method must release its lock before it calls another that locks
 * the same connection.
 */
#include "devserver/tables/WorkspaceTables.hpp"

#include <algorithm>
#include <chrono>
#include <span>
#include <utility>

#include <sqlite3.h>

#include "devserver/SqliteStatement.hpp"
#include "devserver/tables/EventTables.hpp"

namespace dovede::devserver {

namespace {

using Statement = SqliteStatement;

// The longest a share's piece waits for other writers to take the lock before it.
constexpr std::chrono::milliseconds waitersBetweenPieces{50};

const char* const workspaceColumns =
    "SELECT id, name, owner_user_id, owner_team_id, created_at, updated_at, deleted_at, deleted_by_user_id "
    "FROM workspaces ";

// Reads by position, so the order here has to stay that of workspaceColumns. The owning team,
// deletion time and deleting user may be NULL and are read as optional.
StoredWorkspace readWorkspace(const Statement& row) {
    return StoredWorkspace{row.text(0),    row.text(1),           row.text(2),
                           row.optionalText(3), row.integer(4),   row.integer(5),
                           row.optionalInteger(6), row.optionalText(7)};
}

StoredMember readMember(const Statement& row) {
    return StoredMember{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5)};
}

StoredProject readProject(const Statement& row) {
    return StoredProject{row.text(0), row.text(1), row.text(2), row.text(3),
                         row.text(4), row.integer(5), row.integer(6), row.integer(7)};
}

const char* const memberColumns = "SELECT id, workspace_id, user_id, role, person_id, joined_at FROM members ";
const char* const projectColumns =
    "SELECT id, workspace_id, client_project_id, name, board_mode, event_contract_version, created_at, updated_at "
    "FROM projects ";

}  // namespace

// Adds the workspace before its project and leaves the members out, so that a share in parts can
// have its rows in place before anyone belongs to it. The creator is passed apart from the
// workspace's owner because workspaceByCreation searches by creator. A false result leaves the
// caller to abandon the transaction.
bool WorkspaceTables::insertWorkspaceRows(SqliteStatementCache& statements, const StoredWorkspace& workspace,
                                          const StoredProject& project, const std::optional<std::string>& creatorUserID,
                                          const std::optional<std::string>& clientCreationID) {
    Statement insertWorkspace(statements,
                              "INSERT INTO workspaces (id, name, owner_user_id, owner_team_id, created_at, updated_at, "
                              "creator_user_id, client_creation_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insertWorkspace.bind(1, workspace.id)
        .bind(2, workspace.name)
        .bind(3, workspace.ownerUserID)
        .bind(4, workspace.ownerTeamID)
        .bind(5, workspace.createdAt)
        .bind(6, workspace.updatedAt)
        .bind(7, creatorUserID)
        .bind(8, clientCreationID);
    if (!insertWorkspace.run()) return false;
    Statement insertProject(statements,
                            "INSERT INTO projects (id, workspace_id, client_project_id, name, board_mode, "
                            "event_contract_version, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insertProject.bind(1, project.id)
        .bind(2, project.workspaceID)
        .bind(3, project.clientProjectID)
        .bind(4, project.name)
        .bind(5, project.boardMode)
        .bind(6, project.eventContractVersion)
        .bind(7, project.createdAt)
        .bind(8, project.updatedAt);
    return insertProject.run();
}

bool WorkspaceTables::insertMemberRow(SqliteStatementCache& statements, const StoredMember& owner) {
    Statement insertMember(statements,
                           "INSERT INTO members (id, workspace_id, user_id, role, person_id, joined_at) "
                           "VALUES (?, ?, ?, ?, ?, ?)");
    insertMember.bind(1, owner.id)
        .bind(2, owner.workspaceID)
        .bind(3, owner.userID)
        .bind(4, owner.role)
        .bind(5, owner.personID)
        .bind(6, owner.joinedAt);
    return insertMember.run();
}

// Writes everything of a new workspace in one go: workspace, project, owner's membership, then the
// events. The steps stop at the first failure, and nothing is undone here; that is up to the
// caller's transaction.
bool WorkspaceTables::insertRows(SqliteStatementCache& statements, const StoredWorkspace& workspace,
                                 const StoredMember& owner, const StoredProject& project,
                                 const std::optional<std::string>& creatorUserID,
                                 const std::optional<std::string>& clientCreationID,
                                 const std::vector<std::string>& envelopes) {
    if (!insertWorkspaceRows(statements, workspace, project, creatorUserID, clientCreationID) ||
        !insertMemberRow(statements, owner)) {
        return false;
    }
    std::int64_t sequence = 0;
    return insertEnvelopes(statements, project.id, sequence, envelopes);
}

// Numbers the envelopes on from `sequence`, which holds the last number used and is advanced for
// the caller. Starting at 0 with three envelopes stores 1, 2 and 3 and leaves 3, so the next piece
// begins at 4. An empty span succeeds and changes nothing.
bool WorkspaceTables::insertEnvelopes(SqliteStatementCache& statements, const std::string& projectID,
                                      std::int64_t& sequence, std::span<const std::string> envelopes) {
    for (const auto& envelope : envelopes) {
        if (!EventTables::insertEnvelope(statements, projectID, ++sequence, envelope)) return false;
    }
    return true;
}

// The operators stop at the first failure, so nothing is inserted unless the transaction began,
// and nothing is committed unless all rows went in.
bool WorkspaceTables::createWorkspace(const StoredWorkspace& workspace, const StoredMember& owner,
                                        const StoredProject& project,
                                        const std::optional<std::string>& clientCreationID,
                                        const std::vector<std::string>& firstEnvelopes) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    return transaction.began() &&
           insertRows(connection_.statements, workspace, owner, project, owner.userID, clientCreationID, firstEnvelopes) &&
           transaction.commit();
}

// Runs in three stages: a marked workspace without members, then the events in pieces, then the
// owner's membership together with the removal of the mark. A failure after the first stage ends
// in dropShare. `firstEnvelopes` is called repeatedly: a part with envelopes means more to store,
// an empty part means the end, and no part at all means failure.
bool WorkspaceTables::createWorkspaceInParts(const StoredWorkspace& workspace, const StoredMember& owner,
                                             const StoredProject& project,
                                             const std::optional<std::string>& clientCreationID,
                                             const EnvelopeParts& firstEnvelopes,
                                             const std::function<void()>& beforePiece) {
    auto part = firstEnvelopes();
    if (!part) return false;
    // With no events there is nothing to split, so the ordinary single transaction is enough. The
    // call comes before any lock is taken here, because createWorkspace takes the same one.
    if (part->empty()) return createWorkspace(workspace, owner, project, clientCreationID, {});
    // The workspace and its project, which the events need before them, with no member and
    // no creation id, marked unfinished: no request reaches them, a retry of the same share
    // does not find them, and a start after a crash takes them away.
    {
        std::lock_guard lock(connection_.mutex);
        SqliteTransaction transaction(connection_.handle);
        Statement mark(connection_.statements, "INSERT INTO unfinished_shares (workspace_id, project_id) VALUES (?, ?)");
        mark.bind(1, workspace.id).bind(2, project.id);
        if (!transaction.began() ||
            !insertWorkspaceRows(connection_.statements, workspace, project, owner.userID, std::nullopt) ||
            !mark.run() || !transaction.commit()) {
            return false;
        }
    }
    // The events, a short transaction for each piece of them on the shares' connection:
    // other requests' reads never wait for it, and their writes wait for one piece at most.
    bool stored = true;
    // Lives outside both loops so that the numbering runs on across pieces and parts without gaps
    // or repeats.
    std::int64_t sequence = 0;
    while (stored && !part->empty()) {
        // A view into the current part, so `part` may only be replaced once the loop over its
        // pieces is done.
        const std::span<const std::string> envelopes(*part);
        for (std::size_t first = 0; stored && first < envelopes.size();) {
            // Takes envelopes while their total stays within sharePieceBytes, but at least one, so
            // an envelope larger than the limit still moves the loop on. If the limit were 100,
            // sizes 60, 30, 20 and 150 would give the pieces 60+30, 20 and 150.
            std::size_t end = first;
            for (std::size_t bytes = 0; end < envelopes.size() && (end == first || bytes + envelopes[end].size() <= sharePieceBytes);
                 ++end) {
                bytes += envelopes[end].size();
            }
            // Skipped only before the very first piece, when both counters are 0. It has to come
            // before the lock below: each pass releases its lock at the end of the loop body, and
            // waiting writers get their turn in that gap.
            if (first > 0 || sequence > 0) writeWaits_.letWaitersIn(waitersBetweenPieces);
            if (beforePiece) beforePiece();
            std::lock_guard lock(shares_.mutex);
            SqliteTransaction transaction(shares_.handle);
            // If this fails, `stored` ends both loops, and the pieces committed earlier are
            // removed by dropShare.
            stored = transaction.began() &&
                     insertEnvelopes(shares_.statements, project.id, sequence, envelopes.subspan(first, end - first)) &&
                     transaction.commit();
            first = end;
        }
        // Fetched with no lock held, so the time it takes to produce a part does not block users
        // of either connection. After a failed piece no further part is asked for.
        if (stored) part = firstEnvelopes();
        stored = stored && part;
    }
    // The owner's membership and the creation id make it hers, in one short transaction;
    // another share of the same project by her that got there first leaves this one out.
    if (stored) {
        std::lock_guard lock(connection_.mutex);
        SqliteTransaction transaction(connection_.handle);
        Statement name(connection_.statements, "UPDATE workspaces SET client_creation_id = ? WHERE id = ?");
        name.bind(1, clientCreationID).bind(2, workspace.id);
        // Removing the mark in the same transaction as the membership means a share is either
        // finished and reachable or still listed as unfinished, never in between.
        Statement finished(connection_.statements, "DELETE FROM unfinished_shares WHERE workspace_id = ?");
        finished.bind(1, workspace.id);
        if (transaction.began() && insertMemberRow(connection_.statements, owner) && name.run() && finished.run() &&
            transaction.commit()) {
            return true;
        }
    }
    // Reached after the block above has released its lock, which dropShare needs. Its result is
    // not used: if it fails, the mark is still there and dropUnfinishedShares can find the share
    // later.
    dropShare(workspace.id, project.id);
    return false;
}

// Removes a share that was never finished. It does not touch members, because the owner's row is
// only committed together with the removal of the mark. It can be repeated after a failure, since
// deleting rows that are already gone still succeeds.
bool WorkspaceTables::dropShare(const std::string& workspaceID, const std::string& projectID) {
    // A piece of the events at a time, as they were written.
    for (;;) {
        std::lock_guard lock(shares_.mutex);
        SqliteTransaction transaction(shares_.handle);
        // Each round removes the lowest 1024 sequence numbers. For events 1 to 3000 the rounds
        // take 1 to 1024, 1025 to 2048 and 2049 to 3000; then MIN is NULL, the comparison matches
        // nothing, and the count of 0 ends the loop.
        Statement remove(shares_.statements,
                         "DELETE FROM events WHERE project_id = ? AND sequence < "
                         "(SELECT MIN(sequence) FROM events WHERE project_id = ?) + 1024");
        remove.bind(1, projectID).bind(2, projectID);
        if (!transaction.began() || !remove.run()) return false;
        const auto removed = sqlite3_changes64(shares_.handle);
        if (!transaction.commit()) return false;
        if (removed == 0) break;
    }
    // The remaining rows go in one transaction, dependent rows before those they belong to. The
    // mark goes with them, so a drop that stops earlier leaves the share listed for another
    // attempt.
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    if (!transaction.began()) return false;
    for (const char* sql : {"DELETE FROM events WHERE project_id = ?", "DELETE FROM projects WHERE id = ?"}) {
        Statement remove(connection_.statements, sql);
        remove.bind(1, projectID);
        if (!remove.run()) return false;
    }
    for (const char* sql : {"DELETE FROM workspaces WHERE id = ?", "DELETE FROM unfinished_shares WHERE workspace_id = ?"}) {
        Statement remove(connection_.statements, sql);
        remove.bind(1, workspaceID);
        if (!remove.run()) return false;
    }
    return transaction.commit();
}

// Call this only while no share is being written: a share in progress carries the same mark as an
// abandoned one and would be removed too.
bool WorkspaceTables::dropUnfinishedShares() {
    std::vector<std::pair<std::string, std::string>> unfinished;
    {
        // The list is copied and the lock released at the end of this block, because dropShare
        // locks the same mutex.
        std::lock_guard lock(connection_.mutex);
        unfinished = allRows(connection_.statements, "SELECT workspace_id, project_id FROM unfinished_shares",
                             [](const Statement& row) { return std::pair(row.text(0), row.text(1)); });
    }
    // Stops at the first share that cannot be dropped; that one and those after it keep their
    // marks for a later call. With nothing unfinished the result is true.
    return std::ranges::all_of(unfinished, [this](const auto& share) { return dropShare(share.first, share.second); });
}

// Lets a repeated creation find the workspace made the first time. A share in parts gets its
// creation id only in its last transaction, so it is not found here before it is complete.
std::optional<std::string> WorkspaceTables::workspaceByCreation(const std::string& userID,
                                                                  const std::string& clientCreationID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, "SELECT id FROM workspaces WHERE creator_user_id = ? AND client_creation_id = ?",
                    firstColumnText, userID, clientCreationID);
}

// Applies no filter on deletion, so a deleted workspace is returned with its deletion time set.
std::optional<StoredWorkspace> WorkspaceTables::workspace(const std::string& id) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, std::string(workspaceColumns) + "WHERE id = ?", readWorkspace, id);
}

// Covers workspaces the user is a member of and those owned by a team she belongs to, as long as
// that team is not deleted. A workspace reached both ways appears once. Deleted ones are included
// only when deleted strictly later than `deletedAfter`: with 100, one deleted at 100 is left out
// and one deleted at 101 is listed.
std::vector<StoredWorkspace> WorkspaceTables::workspacesOf(const std::string& userID, std::int64_t deletedAfter) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements,
                   std::string(workspaceColumns) +
                       "WHERE (deleted_at IS NULL OR deleted_at > ?) AND (id IN (SELECT workspace_id FROM members WHERE "
                       "user_id = ?) OR owner_team_id IN (SELECT m.team_id FROM team_members m JOIN teams t "
                       "ON t.id = m.team_id WHERE m.user_id = ? AND t.deleted_at IS NULL)) "
                       "ORDER BY created_at, id",
                   readWorkspace, deletedAfter, userID, userID);
}

std::vector<StoredMember> WorkspaceTables::members(const std::string& workspaceID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, std::string(memberColumns) + "WHERE workspace_id = ? ORDER BY joined_at, id",
                   readMember, workspaceID);
}

// Looks at direct memberships only; a user who reaches the workspace through its owning team has
// no row here and gets nothing.
std::optional<StoredMember> WorkspaceTables::member(const std::string& workspaceID, const std::string& userID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, std::string(memberColumns) + "WHERE workspace_id = ? AND user_id = ?", readMember,
                    workspaceID, userID);
}

std::vector<StoredProject> WorkspaceTables::projects(const std::string& workspaceID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, std::string(projectColumns) + "WHERE workspace_id = ? ORDER BY created_at, rowid",
                   readProject, workspaceID);
}

// Reads the projects table alone, so projects of deleted workspaces and of shares still being
// written are included.
std::vector<StoredProject> WorkspaceTables::allProjects() {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, std::string(projectColumns) + "ORDER BY rowid", readProject);
}

// Serves both ways: a time and a user mark the workspace deleted, and empty values clear both
// columns. `now` is the update time and is written in either case.
bool WorkspaceTables::setDeleted(const std::string& workspaceID, std::optional<std::int64_t> deletedAt,
                                   const std::optional<std::string>& byUserID, std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    Statement update(connection_.statements,
                     "UPDATE workspaces SET deleted_at = ?, deleted_by_user_id = ?, updated_at = ? WHERE id = ?");
    update.bind(1, deletedAt).bind(2, byUserID).bind(3, now).bind(4, workspaceID);
    return update.run() && sqlite3_changes(connection_.handle) == 1;
}

namespace {

// Stops at the first write that fails and succeeds for an empty list. The caller must have its
// transaction open, so that the releases are committed or abandoned together with the membership
// change.
bool storeReleases(SqliteStatementCache& statements, EventTables::EventWrites releases) {
    return std::all_of(releases.begin(), releases.end(),
                       [&](const EventTables::EventWrite* write) { return EventTables::storeEventWrite(statements, *write); });
}

}  // namespace

bool WorkspaceTables::removeMember(const std::string& workspaceID, const std::string& userID, std::int64_t now,
                                   EventTables::EventWrites releases) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    Statement remove(connection_.statements, "DELETE FROM members WHERE workspace_id = ? AND user_id = ?");
    remove.bind(1, workspaceID).bind(2, userID);
    Statement touch(connection_.statements, "UPDATE workspaces SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, workspaceID);
    // The order matters: the change count must be read right after the delete, before `touch`
    // replaces it. It is 1 only if the user was a member; otherwise neither the workspace's time
    // nor the releases are written.
    return transaction.began() && remove.run() && sqlite3_changes(connection_.handle) == 1 && touch.run() &&
           storeReleases(connection_.statements, releases) && transaction.commit();
}

// Moves the ownership in the workspace row and in the member roles within one transaction. The two
// users must differ, because the step for the previous owner comes last and would undo the
// promotion.
bool WorkspaceTables::transferOwnership(const std::string& workspaceID, const std::string& previousOwner,
                                          const std::string& newOwner, bool leave, std::int64_t now,
                                          EventTables::EventWrites releases) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    if (!transaction.began()) return false;
    Statement owner(connection_.statements, "UPDATE workspaces SET owner_user_id = ?, updated_at = ? WHERE id = ?");
    owner.bind(1, newOwner).bind(2, now).bind(3, workspaceID);
    Statement promote(connection_.statements, "UPDATE members SET role = 'owner' WHERE workspace_id = ? AND user_id = ?");
    promote.bind(1, workspaceID).bind(2, newOwner);
    // The count belongs to the last statement run, the promotion, so this demands that the new
    // owner already is a member. Otherwise the owner change just made is not committed.
    if (!owner.run() || !promote.run() || sqlite3_changes(connection_.handle) != 1) return false;
    // With `leave` the previous owner's membership is deleted, otherwise it becomes an ordinary
    // one. The count is not checked, so a previous owner without a member row does not stop the
    // transfer.
    Statement previous(connection_.statements, leave ? "DELETE FROM members WHERE workspace_id = ? AND user_id = ?"
                                          : "UPDATE members SET role = 'member' WHERE workspace_id = ? AND user_id = ?");
    previous.bind(1, workspaceID).bind(2, previousOwner);
    return previous.run() && storeReleases(connection_.statements, releases) && transaction.commit();
}

bool WorkspaceTables::setEventContractVersion(const std::string& projectID, std::int64_t version,
                                                std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    Statement update(connection_.statements, "UPDATE projects SET event_contract_version = ?, updated_at = ? WHERE id = ?");
    update.bind(1, version).bind(2, now).bind(3, projectID);
    return update.run() && sqlite3_changes(connection_.handle) == 1;
}

// Changes who can reach the workspace: workspacesOf lists it for the members of the team set here,
// while the rows in members stay as they are. An unknown workspace gives false.
bool WorkspaceTables::setOwnerTeam(const std::string& workspaceID, const std::optional<std::string>& teamID,
                                     std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    Statement update(connection_.statements, "UPDATE workspaces SET owner_team_id = ?, updated_at = ? WHERE id = ?");
    update.bind(1, teamID).bind(2, now).bind(3, workspaceID);
    return update.run() && sqlite3_changes(connection_.handle) == 1;
}

}  // namespace dovede::devserver
