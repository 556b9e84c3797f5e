/*
 * Opens one SQLite file over three connections and hands them to the table classes that make up
 * the database. Most tables work on the main connection alone; event tables also get one for
 * appends, and workspace tables one for shares, so those writes run apart from the rest. Opening
 * has a fixed order: schema, running totals, the other two connections, then the removal of shares
 * left halfway, and only then does a caller get the object.
 */
#include "devserver/WorkspaceDatabase.hpp"

#include <sqlite3.h>

#include "devserver/GatheredWalVfs.hpp"
#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {
namespace {

// Each statement leaves an existing table or index as it is, so a column added here does not reach
// a file made earlier. SQLite counts NULLs as distinct in a UNIQUE constraint, so rows without a
// `client_creation_id` do not collide, while a repeated one from the same creator does. For
// `through_bytes`, envelopes of 10 and 20 bytes give 11 and 32, and the difference, 21, is the
// second envelope and its one extra byte.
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
    -- The bytes of the project's envelopes through this one, one more for each: a listing's
    -- length from two rows.
    through_bytes INTEGER,
    PRIMARY KEY (project_id, sequence)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS unfinished_shares (
    workspace_id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL
);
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

}  // namespace

std::expected<std::unique_ptr<WorkspaceDatabase>, std::string> WorkspaceDatabase::open(
    const std::filesystem::path& folder) {
    const std::string path = (folder / "workspaces.sqlite3").string();
    // Each area's tables that keep their own schema come after the shared ones.
    const std::string fullSchema = std::string(schema) + CompanyTables::companySchema();
    // Both connections gather each commit's log frames into one write; the default VFS
    // serves them if that one could not be registered.
    const char* vfs = GatheredWalVfs::name();
    sqlite3* connection = nullptr;
    if (auto failure = openSqliteDatabase(path, fullSchema.c_str(), connection, vfs)) return std::unexpected(*failure);
    // Done on the first connection, before this method opens the other two.
    if (auto failure = EventTables::keepRunningTotals(connection)) {
        // Until the object below is built nothing owns the connections, so each failure closes by
        // hand those opened before it.
        sqlite3_close(connection);
        return std::unexpected(*failure);
    }
    sqlite3* appendConnection = nullptr;
    if (auto failure = openSqliteDatabase(path, fullSchema.c_str(), appendConnection, vfs)) {
        sqlite3_close(connection);
        return std::unexpected(*failure);
    }
    sqlite3* shareConnection = nullptr;
    if (auto failure = openSqliteDatabase(path, fullSchema.c_str(), shareConnection, vfs)) {
        sqlite3_close(appendConnection);
        sqlite3_close(connection);
        return std::unexpected(*failure);
    }
    // From here the object owns all three connections, and an early return closes them through its
    // destructor.
    std::unique_ptr<WorkspaceDatabase> database(new WorkspaceDatabase(connection, appendConnection, shareConnection));
    // The shares' own waits are not told: the other writers' turns are what they make room
    // for.
    database->writeWaits.install(connection, true);
    database->writeWaits.install(appendConnection, true);
    database->writeWaits.install(shareConnection, false);
    // A share stopped halfway (the server killed while it wrote) is taken away before
    // anything reads the projects.
    if (!database->dropUnfinishedShares()) {
        return std::unexpected(std::string("A shared project left unfinished could not be taken away from ") + path +
                               ".");
    }
    return database;
}

// The three handles have the same type, so a swapped pair would still compile: the order is main,
// appends, shares. The table classes are given the connections while they are built, so
// `WorkspaceConnections` has to come before them among the class's bases, whose declared order,
// not this list's, decides.
WorkspaceDatabase::WorkspaceDatabase(sqlite3* connection, sqlite3* appendConnection, sqlite3* shareConnection)
    : WorkspaceConnections{WorkspaceConnection(connection), WorkspaceConnection(appendConnection),
                           WorkspaceConnection(shareConnection)},
      WorkspaceTables(main, shares, writeWaits),
      TeamTables(main),
      InvitationTables(main),
      EventTables(main, appends),
      NotificationTables(main),
      AttachmentTables(main),
      ImportTables(main),
      DocumentTables(main),
      CompanyTables(main) {}

// SQLite counts the rows inserted, updated and deleted through this one connection since it was
// opened. An event written through `appends` leaves a count of 40 at 40, while a member row added
// through `main` makes it 41. The remembered project grants rest on this: a change to a member,
// team or existing workspace made through another connection would not make them lapse.
std::int64_t WorkspaceDatabase::changesBesideEventWrites() {
    return static_cast<std::int64_t>(sqlite3_total_changes64(main.handle));
}

// The table classes still hold prepared statements here. `sqlite3_close` would refuse with
// SQLITE_BUSY and leave the connection open, whereas the v2 call lets it close when the last
// statement goes.
WorkspaceDatabase::~WorkspaceDatabase() {
    // Closed once the kept statements are finalised, after this body.
    sqlite3_close_v2(shares.handle);
    sqlite3_close_v2(appends.handle);
    sqlite3_close_v2(main.handle);
}

}  // namespace dovede::devserver
