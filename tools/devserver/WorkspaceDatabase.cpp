#include "devserver/WorkspaceDatabase.hpp"

#include <sqlite3.h>

#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {
namespace {

using Statement = SqliteStatement;

const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS workspaces (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    owner_user_id TEXT NOT NULL,
    owner_team_id TEXT,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    deleted_at INTEGER,
    deleted_by_user_id TEXT,
    creator_user_id TEXT,
    client_creation_id TEXT,
    UNIQUE (creator_user_id, client_creation_id)
);
CREATE TABLE IF NOT EXISTS members (
    workspace_id TEXT NOT NULL REFERENCES workspaces(id),
    user_id TEXT NOT NULL,
    id TEXT NOT NULL UNIQUE,
    role TEXT NOT NULL,
    person_id TEXT NOT NULL,
    joined_at INTEGER NOT NULL,
    PRIMARY KEY (workspace_id, user_id)
);
CREATE INDEX IF NOT EXISTS members_by_user ON members(user_id);
CREATE TABLE IF NOT EXISTS invites (
    kind TEXT NOT NULL,
    id TEXT PRIMARY KEY,
    target_id TEXT NOT NULL,
    invited_email TEXT NOT NULL,
    inviter_user_id TEXT NOT NULL,
    status TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS invites_by_email ON invites(invited_email);
CREATE TABLE IF NOT EXISTS projects (
    id TEXT PRIMARY KEY,
    workspace_id TEXT NOT NULL REFERENCES workspaces(id),
    client_project_id TEXT NOT NULL,
    name TEXT NOT NULL,
    board_mode TEXT NOT NULL,
    event_contract_version INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS events (
    project_id TEXT NOT NULL REFERENCES projects(id),
    sequence INTEGER NOT NULL,
    envelope TEXT NOT NULL,
    PRIMARY KEY (project_id, sequence)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS commands (
    project_id TEXT NOT NULL REFERENCES projects(id),
    command_id TEXT NOT NULL,
    digest TEXT NOT NULL,
    PRIMARY KEY (project_id, command_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS notifications (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL,
    workspace_id TEXT NOT NULL,
    project_id TEXT,
    actor_user_id TEXT,
    type TEXT NOT NULL,
    payload TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    read_at INTEGER
);
CREATE INDEX IF NOT EXISTS notifications_by_user ON notifications(user_id);
CREATE TABLE IF NOT EXISTS attachments (
    upload_id TEXT PRIMARY KEY,
    workspace_id TEXT NOT NULL,
    project_id TEXT NOT NULL,
    work_item_id TEXT NOT NULL,
    attachment_id TEXT NOT NULL,
    blob_id TEXT NOT NULL,
    object_key TEXT NOT NULL UNIQUE,
    filename TEXT NOT NULL,
    content_type TEXT NOT NULL,
    byte_size INTEGER NOT NULL,
    created_by_user_id TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    completed INTEGER NOT NULL DEFAULT 0,
    deleted_at INTEGER
);
CREATE INDEX IF NOT EXISTS attachments_by_id ON attachments(project_id, attachment_id);
CREATE TABLE IF NOT EXISTS import_receipts (
    user_id TEXT NOT NULL,
    client_import_id TEXT NOT NULL,
    digest TEXT NOT NULL,
    result TEXT NOT NULL,
    PRIMARY KEY (user_id, client_import_id)
);
CREATE TABLE IF NOT EXISTS teams (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    project_creation_policy TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    deleted_at INTEGER,
    creator_user_id TEXT NOT NULL,
    client_creation_id TEXT,
    UNIQUE (creator_user_id, client_creation_id)
);
CREATE TABLE IF NOT EXISTS team_members (
    team_id TEXT NOT NULL REFERENCES teams(id),
    user_id TEXT NOT NULL,
    id TEXT NOT NULL UNIQUE,
    role TEXT NOT NULL,
    joined_at INTEGER NOT NULL,
    PRIMARY KEY (team_id, user_id)
);
CREATE INDEX IF NOT EXISTS team_members_by_user ON team_members(user_id);
CREATE TABLE IF NOT EXISTS documents (
    kind TEXT NOT NULL,
    id TEXT NOT NULL,
    owner_id TEXT NOT NULL,
    body TEXT NOT NULL,
    PRIMARY KEY (kind, id)
);
)sql";

const char* const workspaceColumns =
    "SELECT id, name, owner_user_id, owner_team_id, created_at, updated_at, deleted_at, deleted_by_user_id "
    "FROM workspaces ";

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

StoredInvite readInvite(const Statement& row) {
    return StoredInvite{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5), row.integer(6)};
}

WorkspaceDatabase::Notification readNotification(const Statement& row) {
    return WorkspaceDatabase::Notification{row.text(0),         row.text(1), row.text(2),    row.optionalText(3),
                                           row.optionalText(4), row.text(5), row.text(6),    row.integer(7),
                                           row.optionalInteger(8)};
}

WorkspaceDatabase::Attachment readAttachment(const Statement& row) {
    return WorkspaceDatabase::Attachment{row.text(0),  row.text(1),    row.text(2),    row.text(3),
                                         row.text(4),  row.text(5),    row.text(6),    row.text(7),
                                         row.text(8),  row.integer(9), row.text(10),   row.integer(11),
                                         row.integer(12) != 0, row.optionalInteger(13)};
}

const char* const memberColumns = "SELECT id, workspace_id, user_id, role, person_id, joined_at FROM members ";
const char* const projectColumns =
    "SELECT id, workspace_id, client_project_id, name, board_mode, event_contract_version, created_at, updated_at "
    "FROM projects ";
const char* const inviteColumns =
    "SELECT id, target_id, invited_email, inviter_user_id, status, expires_at, created_at FROM invites ";
const char* const notificationColumns =
    "SELECT id, user_id, workspace_id, project_id, actor_user_id, type, payload, created_at, read_at "
    "FROM notifications ";
const char* const attachmentColumns =
    "SELECT upload_id, workspace_id, project_id, work_item_id, attachment_id, blob_id, object_key, filename, "
    "content_type, byte_size, created_by_user_id, created_at, completed, deleted_at FROM attachments ";

}  // namespace

std::expected<std::unique_ptr<WorkspaceDatabase>, std::string> WorkspaceDatabase::open(
    const std::filesystem::path& folder) {
    const std::string path = (folder / "workspaces.sqlite3").string();
    sqlite3* connection = nullptr;
    if (auto failure = openSqliteDatabase(path, schema, connection)) return std::unexpected(*failure);
    sqlite3* eventConnection = nullptr;
    if (auto failure = openSqliteDatabase(path, schema, eventConnection)) {
        sqlite3_close(connection);
        return std::unexpected(*failure);
    }
    return std::unique_ptr<WorkspaceDatabase>(new WorkspaceDatabase(connection, eventConnection));
}

WorkspaceDatabase::~WorkspaceDatabase() {
    // Closed once the kept statements are finalised, after this body.
    sqlite3_close_v2(eventConnection_);
    sqlite3_close_v2(connection_);
}

bool WorkspaceDatabase::insertWorkspaceRows(const StoredWorkspace& workspace, const StoredMember& owner,
                                            const StoredProject& project,
                                            const std::optional<std::string>& creatorUserID,
                                            const std::optional<std::string>& clientCreationID,
                                            const std::vector<std::string>& envelopes) {
    Statement insertWorkspace(statements_,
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
    Statement insertMember(statements_,
                           "INSERT INTO members (id, workspace_id, user_id, role, person_id, joined_at) "
                           "VALUES (?, ?, ?, ?, ?, ?)");
    insertMember.bind(1, owner.id)
        .bind(2, owner.workspaceID)
        .bind(3, owner.userID)
        .bind(4, owner.role)
        .bind(5, owner.personID)
        .bind(6, owner.joinedAt);
    if (!insertMember.run()) return false;
    Statement insertProject(statements_,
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
    if (!insertProject.run()) return false;
    std::int64_t sequence = 0;
    for (const auto& envelope : envelopes) {
        Statement insertEvent(statements_, "INSERT INTO events (project_id, sequence, envelope) VALUES (?, ?, ?)");
        insertEvent.bind(1, project.id).bind(2, ++sequence).bind(3, envelope);
        if (!insertEvent.run()) return false;
    }
    return true;
}

bool WorkspaceDatabase::createWorkspace(const StoredWorkspace& workspace, const StoredMember& owner,
                                        const StoredProject& project,
                                        const std::optional<std::string>& clientCreationID,
                                        const std::vector<std::string>& firstEnvelopes) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    return transaction.began() &&
           insertWorkspaceRows(workspace, owner, project, owner.userID, clientCreationID, firstEnvelopes) &&
           transaction.commit();
}

std::optional<std::string> WorkspaceDatabase::workspaceByCreation(const std::string& userID,
                                                                  const std::string& clientCreationID) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, "SELECT id FROM workspaces WHERE creator_user_id = ? AND client_creation_id = ?",
                    firstColumnText, userID, clientCreationID);
}

std::optional<StoredWorkspace> WorkspaceDatabase::workspace(const std::string& id) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, std::string(workspaceColumns) + "WHERE id = ?", readWorkspace, id);
}

std::vector<StoredWorkspace> WorkspaceDatabase::workspacesOf(const std::string& userID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_,
                   std::string(workspaceColumns) +
                       "WHERE deleted_at IS NULL AND (id IN (SELECT workspace_id FROM members WHERE "
                       "user_id = ?) OR owner_team_id IN (SELECT m.team_id FROM team_members m JOIN teams t "
                       "ON t.id = m.team_id WHERE m.user_id = ? AND t.deleted_at IS NULL)) "
                       "ORDER BY created_at, id",
                   readWorkspace, userID, userID);
}

std::vector<StoredMember> WorkspaceDatabase::members(const std::string& workspaceID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_, std::string(memberColumns) + "WHERE workspace_id = ? ORDER BY joined_at, id",
                   readMember, workspaceID);
}

std::optional<StoredMember> WorkspaceDatabase::member(const std::string& workspaceID, const std::string& userID) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, std::string(memberColumns) + "WHERE workspace_id = ? AND user_id = ?", readMember,
                    workspaceID, userID);
}

std::vector<StoredProject> WorkspaceDatabase::projects(const std::string& workspaceID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_, std::string(projectColumns) + "WHERE workspace_id = ? ORDER BY created_at, rowid",
                   readProject, workspaceID);
}

std::vector<StoredProject> WorkspaceDatabase::allProjects() {
    std::lock_guard lock(mutex_);
    return allRows(statements_, std::string(projectColumns) + "ORDER BY rowid", readProject);
}

bool WorkspaceDatabase::setDeleted(const std::string& workspaceID, std::optional<std::int64_t> deletedAt,
                                   const std::optional<std::string>& byUserID, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement update(statements_,
                     "UPDATE workspaces SET deleted_at = ?, deleted_by_user_id = ?, updated_at = ? WHERE id = ?");
    update.bind(1, deletedAt).bind(2, byUserID).bind(3, now).bind(4, workspaceID);
    return update.run() && sqlite3_changes(connection_) == 1;
}

bool WorkspaceDatabase::removeMember(const std::string& workspaceID, const std::string& userID, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    Statement remove(statements_, "DELETE FROM members WHERE workspace_id = ? AND user_id = ?");
    remove.bind(1, workspaceID).bind(2, userID);
    Statement touch(statements_, "UPDATE workspaces SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, workspaceID);
    return transaction.began() && remove.run() && sqlite3_changes(connection_) == 1 && touch.run() &&
           transaction.commit();
}

bool WorkspaceDatabase::transferOwnership(const std::string& workspaceID, const std::string& previousOwner,
                                          const std::string& newOwner, bool leave, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    if (!transaction.began()) return false;
    Statement owner(statements_, "UPDATE workspaces SET owner_user_id = ?, updated_at = ? WHERE id = ?");
    owner.bind(1, newOwner).bind(2, now).bind(3, workspaceID);
    Statement promote(statements_, "UPDATE members SET role = 'owner' WHERE workspace_id = ? AND user_id = ?");
    promote.bind(1, workspaceID).bind(2, newOwner);
    if (!owner.run() || !promote.run() || sqlite3_changes(connection_) != 1) return false;
    Statement previous(statements_, leave ? "DELETE FROM members WHERE workspace_id = ? AND user_id = ?"
                                          : "UPDATE members SET role = 'member' WHERE workspace_id = ? AND user_id = ?");
    previous.bind(1, workspaceID).bind(2, previousOwner);
    return previous.run() && transaction.commit();
}

bool WorkspaceDatabase::setEventContractVersion(const std::string& projectID, std::int64_t version,
                                                std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement update(statements_, "UPDATE projects SET event_contract_version = ?, updated_at = ? WHERE id = ?");
    update.bind(1, version).bind(2, now).bind(3, projectID);
    return update.run() && sqlite3_changes(connection_) == 1;
}

bool WorkspaceDatabase::setOwnerTeam(const std::string& workspaceID, const std::optional<std::string>& teamID,
                                     std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement update(statements_, "UPDATE workspaces SET owner_team_id = ?, updated_at = ? WHERE id = ?");
    update.bind(1, teamID).bind(2, now).bind(3, workspaceID);
    return update.run() && sqlite3_changes(connection_) == 1;
}

std::vector<std::string> WorkspaceDatabase::liveAttachmentIDs(const std::string& projectID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_,
                   "SELECT DISTINCT attachment_id FROM attachments WHERE project_id = ? AND completed = 1 AND "
                   "deleted_at IS NULL ORDER BY attachment_id",
                   firstColumnText, projectID);
}

namespace {

const char* const teamColumns =
    "SELECT id, name, project_creation_policy, created_at, updated_at, deleted_at FROM teams ";
const char* const teamMemberColumns = "SELECT id, team_id, user_id, role, user_id, joined_at FROM team_members ";

StoredTeam readTeam(const Statement& row) {
    return StoredTeam{row.text(0), row.text(1), row.text(2), row.integer(3), row.integer(4), row.optionalInteger(5)};
}

}  // namespace

bool WorkspaceDatabase::createTeam(const StoredTeam& team, const StoredMember& owner,
                                   const std::optional<std::string>& clientCreationID) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    Statement insertTeam(statements_,
                         "INSERT INTO teams (id, name, project_creation_policy, created_at, updated_at, "
                         "creator_user_id, client_creation_id) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insertTeam.bind(1, team.id)
        .bind(2, team.name)
        .bind(3, team.projectCreationPolicy)
        .bind(4, team.createdAt)
        .bind(5, team.updatedAt)
        .bind(6, owner.userID)
        .bind(7, clientCreationID);
    Statement insertMember(statements_,
                           "INSERT INTO team_members (team_id, user_id, id, role, joined_at) VALUES (?, ?, ?, ?, ?)");
    insertMember.bind(1, team.id).bind(2, owner.userID).bind(3, owner.id).bind(4, owner.role).bind(5, owner.joinedAt);
    return transaction.began() && insertTeam.run() && insertMember.run() && transaction.commit();
}

std::optional<std::string> WorkspaceDatabase::teamByCreation(const std::string& userID,
                                                             const std::string& clientCreationID) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, "SELECT id FROM teams WHERE creator_user_id = ? AND client_creation_id = ?",
                    firstColumnText, userID, clientCreationID);
}

std::optional<StoredTeam> WorkspaceDatabase::team(const std::string& id) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, std::string(teamColumns) + "WHERE id = ?", readTeam, id);
}

std::vector<StoredTeam> WorkspaceDatabase::teamsOf(const std::string& userID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_,
                   std::string(teamColumns) +
                       "WHERE deleted_at IS NULL AND id IN (SELECT team_id FROM team_members WHERE "
                       "user_id = ?) ORDER BY created_at, id",
                   readTeam, userID);
}

std::vector<StoredMember> WorkspaceDatabase::teamMembers(const std::string& teamID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_, std::string(teamMemberColumns) + "WHERE team_id = ? ORDER BY joined_at, id", readMember,
                   teamID);
}

std::optional<StoredMember> WorkspaceDatabase::teamMember(const std::string& teamID, const std::string& userID) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, std::string(teamMemberColumns) + "WHERE team_id = ? AND user_id = ?", readMember,
                    teamID, userID);
}

std::vector<std::string> WorkspaceDatabase::workspacesOfTeam(const std::string& teamID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_,
                   "SELECT id FROM workspaces WHERE owner_team_id = ? AND deleted_at IS NULL ORDER BY created_at, id",
                   firstColumnText, teamID);
}

bool WorkspaceDatabase::updateTeam(const StoredTeam& team) {
    std::lock_guard lock(mutex_);
    Statement update(statements_,
                     "UPDATE teams SET name = ?, project_creation_policy = ?, updated_at = ?, deleted_at = ? "
                     "WHERE id = ?");
    update.bind(1, team.name).bind(2, team.projectCreationPolicy).bind(3, team.updatedAt).bind(4, team.deletedAt).bind(5, team.id);
    return update.run() && sqlite3_changes(connection_) == 1;
}

bool WorkspaceDatabase::setTeamRole(const std::string& teamID, const std::string& userID, const std::string& role,
                                    std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    Statement update(statements_, "UPDATE team_members SET role = ? WHERE team_id = ? AND user_id = ?");
    update.bind(1, role).bind(2, teamID).bind(3, userID);
    if (!transaction.began() || !update.run() || sqlite3_changes(connection_) != 1) return false;
    // The check and the change are one transaction: two demotions at once cannot both
    // leave the team without an owner.
    Statement owners(statements_, "SELECT COUNT(*) FROM team_members WHERE team_id = ? AND role = 'owner'");
    owners.bind(1, teamID);
    Statement touch(statements_, "UPDATE teams SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, teamID);
    return owners.step() == SQLITE_ROW && owners.integer(0) > 0 && touch.run() && transaction.commit();
}

bool WorkspaceDatabase::removeTeamMember(const std::string& teamID, const std::string& userID, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    Statement remove(statements_, "DELETE FROM team_members WHERE team_id = ? AND user_id = ?");
    remove.bind(1, teamID).bind(2, userID);
    if (!transaction.began() || !remove.run() || sqlite3_changes(connection_) != 1) return false;
    Statement owners(statements_, "SELECT COUNT(*) FROM team_members WHERE team_id = ? AND role = 'owner'");
    owners.bind(1, teamID);
    Statement touch(statements_, "UPDATE teams SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, teamID);
    return owners.step() == SQLITE_ROW && owners.integer(0) > 0 && touch.run() && transaction.commit();
}

bool WorkspaceDatabase::acceptTeamInvite(const std::string& inviteID, const StoredMember& member, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    if (!transaction.began()) return false;
    Statement accept(statements_,
                     "UPDATE invites SET status = 'accepted' WHERE kind = 'team' AND id = ? AND status = 'pending'");
    accept.bind(1, inviteID);
    if (!accept.run() || sqlite3_changes(connection_) != 1) return false;
    Statement insert(statements_,
                     "INSERT OR IGNORE INTO team_members (team_id, user_id, id, role, joined_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, member.workspaceID).bind(2, member.userID).bind(3, member.id).bind(4, member.role).bind(5, member.joinedAt);
    Statement touch(statements_, "UPDATE teams SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, member.workspaceID);
    return insert.run() && touch.run() && transaction.commit();
}

bool WorkspaceDatabase::createInvite(const std::string& kind, const StoredInvite& invite) {
    std::lock_guard lock(mutex_);
    Statement insert(statements_,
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

std::optional<StoredInvite> WorkspaceDatabase::invite(const std::string& kind, const std::string& id) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, std::string(inviteColumns) + "WHERE kind = ? AND id = ?", readInvite, kind, id);
}

std::vector<StoredInvite> WorkspaceDatabase::invitesOf(const std::string& kind, const std::string& targetID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_, std::string(inviteColumns) + "WHERE kind = ? AND target_id = ? ORDER BY created_at, id",
                   readInvite, kind, targetID);
}

std::vector<StoredInvite> WorkspaceDatabase::pendingInvitesFor(const std::string& kind, const std::string& email,
                                                               std::int64_t now) {
    std::lock_guard lock(mutex_);
    return allRows(statements_,
                   std::string(inviteColumns) +
                       "WHERE kind = ? AND invited_email = ? AND status = 'pending' AND expires_at > ? "
                       "ORDER BY created_at, id",
                   readInvite, kind, email, now);
}

bool WorkspaceDatabase::acceptWorkspaceInvite(const std::string& inviteID, const StoredMember& member,
                                              std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    if (!transaction.began()) return false;
    Statement accept(statements_,
                     "UPDATE invites SET status = 'accepted' WHERE kind = 'workspace' AND id = ? AND status = 'pending'");
    accept.bind(1, inviteID);
    if (!accept.run() || sqlite3_changes(connection_) != 1) return false;
    // Someone who already belongs keeps the membership they have.
    Statement insert(statements_,
                     "INSERT OR IGNORE INTO members (id, workspace_id, user_id, role, person_id, joined_at) "
                     "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, member.id)
        .bind(2, member.workspaceID)
        .bind(3, member.userID)
        .bind(4, member.role)
        .bind(5, member.personID)
        .bind(6, member.joinedAt);
    Statement touch(statements_, "UPDATE workspaces SET updated_at = ? WHERE id = ?");
    touch.bind(1, now).bind(2, member.workspaceID);
    return insert.run() && touch.run() && transaction.commit();
}

std::vector<bool> WorkspaceDatabase::appendEventGroup(std::span<const EventWrite* const> writes) {
    std::vector<bool> stored(writes.size(), false);
    std::lock_guard lock(eventMutex_);
    sqlite3* const connection = eventConnection_;
    SqliteTransaction transaction(connection);
    if (!transaction.began()) return stored;
    const auto write = [this](const EventWrite& one) {
        std::vector<const RecordedCommand*> commands;
        if (one.command) commands.push_back(&*one.command);
        for (const auto& more : one.batchedCommands) commands.push_back(&more);
        for (const auto* command : commands) {
            Statement record(eventStatements_, "INSERT INTO commands (project_id, command_id, digest) VALUES (?, ?, ?)");
            record.bind(1, one.projectID).bind(2, command->commandID).bind(3, command->digest);
            if (!record.run()) return false;
        }
        std::int64_t sequence = one.firstSequence;
        for (const auto& envelope : one.envelopes) {
            Statement insert(eventStatements_, "INSERT INTO events (project_id, sequence, envelope) VALUES (?, ?, ?)");
            insert.bind(1, one.projectID).bind(2, sequence++).bind(3, envelope);
            if (!insert.run()) return false;
        }
        Statement touch(eventStatements_, "UPDATE projects SET updated_at = ? WHERE id = ?");
        touch.bind(1, one.now).bind(2, one.projectID);
        return touch.run();
    };
    for (std::size_t index = 0; index < writes.size(); ++index) {
        if (sqlite3_exec(connection, "SAVEPOINT event_write", nullptr, nullptr, nullptr) != SQLITE_OK) return stored;
        stored[index] = write(*writes[index]);
        if (!stored[index] &&
            sqlite3_exec(connection, "ROLLBACK TO event_write", nullptr, nullptr, nullptr) != SQLITE_OK) {
            stored.assign(writes.size(), false);
            return stored;
        }
        if (sqlite3_exec(connection, "RELEASE event_write", nullptr, nullptr, nullptr) != SQLITE_OK) {
            stored.assign(writes.size(), false);
            return stored;
        }
    }
    if (!transaction.commit()) stored.assign(writes.size(), false);
    return stored;
}

std::optional<std::string> WorkspaceDatabase::commandDigest(const std::string& projectID, const std::string& commandID) {
    std::lock_guard lock(mutex_);
    Statement select(statements_, "SELECT digest FROM commands WHERE project_id = ? AND command_id = ?");
    select.bind(1, projectID).bind(2, commandID);
    if (select.step() != SQLITE_ROW) return std::nullopt;
    return select.text(0);
}

std::vector<std::string> WorkspaceDatabase::events(const std::string& projectID, std::int64_t afterSequence) {
    std::lock_guard lock(mutex_);
    return allRows(statements_, "SELECT envelope FROM events WHERE project_id = ? AND sequence > ? ORDER BY sequence",
                   firstColumnText, projectID, afterSequence);
}

std::int64_t WorkspaceDatabase::latestSequence(const std::string& projectID) {
    std::lock_guard lock(mutex_);
    Statement select(statements_, "SELECT COALESCE(MAX(sequence), 0) FROM events WHERE project_id = ?");
    select.bind(1, projectID);
    return select.step() == SQLITE_ROW ? select.integer(0) : 0;
}

bool WorkspaceDatabase::createNotification(const Notification& notification) {
    std::lock_guard lock(mutex_);
    Statement insert(statements_,
                     "INSERT INTO notifications (id, user_id, workspace_id, project_id, actor_user_id, type, payload, "
                     "created_at, read_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, notification.id)
        .bind(2, notification.userID)
        .bind(3, notification.workspaceID)
        .bind(4, notification.projectID)
        .bind(5, notification.actorUserID)
        .bind(6, notification.type)
        .bind(7, notification.payload)
        .bind(8, notification.createdAt)
        .bind(9, notification.readAt);
    return insert.run();
}

std::vector<WorkspaceDatabase::Notification> WorkspaceDatabase::notificationsOf(const std::string& userID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_, std::string(notificationColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id",
                   readNotification, userID);
}

std::optional<WorkspaceDatabase::Notification> WorkspaceDatabase::markNotificationRead(const std::string& id,
                                                                                      const std::string& userID,
                                                                                      std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement update(statements_,
                     "UPDATE notifications SET read_at = COALESCE(read_at, ?) WHERE id = ? AND user_id = ?");
    update.bind(1, now).bind(2, id).bind(3, userID);
    if (!update.run() || sqlite3_changes(connection_) != 1) return std::nullopt;
    return firstRow(statements_, std::string(notificationColumns) + "WHERE id = ?", readNotification, id);
}

bool WorkspaceDatabase::createUpload(const Attachment& upload) {
    std::lock_guard lock(mutex_);
    Statement insert(statements_,
                     "INSERT INTO attachments (upload_id, workspace_id, project_id, work_item_id, attachment_id, "
                     "blob_id, object_key, filename, content_type, byte_size, created_by_user_id, created_at) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, upload.uploadID)
        .bind(2, upload.workspaceID)
        .bind(3, upload.projectID)
        .bind(4, upload.workItemID)
        .bind(5, upload.attachmentID)
        .bind(6, upload.blobID)
        .bind(7, upload.objectKey)
        .bind(8, upload.filename)
        .bind(9, upload.contentType)
        .bind(10, upload.byteSize)
        .bind(11, upload.createdByUserID)
        .bind(12, upload.createdAt);
    return insert.run();
}

std::optional<WorkspaceDatabase::Attachment> WorkspaceDatabase::upload(const std::string& projectID,
                                                                       const std::string& uploadID) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, std::string(attachmentColumns) + "WHERE project_id = ? AND upload_id = ?",
                    readAttachment, projectID, uploadID);
}

std::optional<WorkspaceDatabase::Attachment> WorkspaceDatabase::attachment(const std::string& projectID,
                                                                           const std::string& attachmentID) {
    std::lock_guard lock(mutex_);
    // The latest completed upload of the attachment is the one it stands for.
    return firstRow(statements_,
                    std::string(attachmentColumns) +
                        "WHERE project_id = ? AND attachment_id = ? AND completed = 1 "
                        "ORDER BY created_at DESC, rowid DESC LIMIT 1",
                    readAttachment, projectID, attachmentID);
}

std::optional<WorkspaceDatabase::Attachment> WorkspaceDatabase::attachmentByObjectKey(const std::string& objectKey) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, std::string(attachmentColumns) + "WHERE object_key = ?", readAttachment, objectKey);
}

bool WorkspaceDatabase::completeUpload(const std::string& uploadID) {
    std::lock_guard lock(mutex_);
    Statement update(statements_, "UPDATE attachments SET completed = 1 WHERE upload_id = ?");
    update.bind(1, uploadID);
    return update.run() && sqlite3_changes(connection_) == 1;
}

bool WorkspaceDatabase::deleteAttachment(const std::string& projectID, const std::string& attachmentID,
                                         std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement update(statements_,
                     "UPDATE attachments SET deleted_at = COALESCE(deleted_at, ?) WHERE project_id = ? AND "
                     "attachment_id = ?");
    update.bind(1, now).bind(2, projectID).bind(3, attachmentID);
    return update.run() && sqlite3_changes(connection_) > 0;
}

std::optional<WorkspaceDatabase::ImportReceipt> WorkspaceDatabase::importReceipt(const std::string& userID,
                                                                                 const std::string& clientImportID) {
    std::lock_guard lock(mutex_);
    return firstRow(
        statements_, "SELECT digest, result FROM import_receipts WHERE user_id = ? AND client_import_id = ?",
        [](const Statement& row) {
            return ImportReceipt{row.text(0), row.text(1)};
        },
        userID, clientImportID);
}

bool WorkspaceDatabase::createImportedWorkspace(const StoredWorkspace& workspace, const StoredMember& owner,
                                                const StoredProject& project,
                                                const std::vector<std::string>& envelopes, const std::string& userID,
                                                const std::string& clientImportID, const ImportReceipt& receipt) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    if (!transaction.began() || !insertWorkspaceRows(workspace, owner, project, userID, std::nullopt, envelopes)) {
        return false;
    }
    Statement insert(statements_,
                     "INSERT INTO import_receipts (user_id, client_import_id, digest, result) VALUES (?, ?, ?, ?)");
    insert.bind(1, userID).bind(2, clientImportID).bind(3, receipt.digest).bind(4, receipt.result);
    return insert.run() && transaction.commit();
}

bool WorkspaceDatabase::putDocument(const std::string& kind, const std::string& id, const std::string& ownerID,
                                    const std::string& body) {
    std::lock_guard lock(mutex_);
    Statement upsert(statements_,
                     "INSERT INTO documents (kind, id, owner_id, body) VALUES (?, ?, ?, ?) "
                     "ON CONFLICT (kind, id) DO UPDATE SET owner_id = excluded.owner_id, body = excluded.body");
    upsert.bind(1, kind).bind(2, id).bind(3, ownerID).bind(4, body);
    return upsert.run();
}

bool WorkspaceDatabase::putDocuments(const std::vector<Document>& documents) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_);
    if (!transaction.began()) return false;
    for (const auto& document : documents) {
        Statement upsert(statements_,
                         "INSERT INTO documents (kind, id, owner_id, body) VALUES (?, ?, ?, ?) "
                         "ON CONFLICT (kind, id) DO UPDATE SET owner_id = excluded.owner_id, body = excluded.body");
        upsert.bind(1, document.kind).bind(2, document.id).bind(3, document.ownerID).bind(4, document.body);
        if (!upsert.run()) return false;
    }
    return transaction.commit();
}

std::optional<std::string> WorkspaceDatabase::document(const std::string& kind, const std::string& id) {
    std::lock_guard lock(mutex_);
    return firstRow(statements_, "SELECT body FROM documents WHERE kind = ? AND id = ?", firstColumnText, kind, id);
}

std::vector<std::string> WorkspaceDatabase::documents(const std::string& kind) {
    std::lock_guard lock(mutex_);
    return allRows(statements_, "SELECT body FROM documents WHERE kind = ? ORDER BY rowid", firstColumnText, kind);
}

std::vector<std::string> WorkspaceDatabase::documentsOwnedBy(const std::string& kind, const std::string& ownerID) {
    std::lock_guard lock(mutex_);
    return allRows(statements_, "SELECT body FROM documents WHERE kind = ? AND owner_id = ? ORDER BY rowid",
                   firstColumnText, kind, ownerID);
}

bool WorkspaceDatabase::deleteDocument(const std::string& kind, const std::string& id) {
    std::lock_guard lock(mutex_);
    Statement remove(statements_, "DELETE FROM documents WHERE kind = ? AND id = ?");
    remove.bind(1, kind).bind(2, id);
    return remove.run() && sqlite3_changes(connection_) == 1;
}

}  // namespace dovede::devserver
