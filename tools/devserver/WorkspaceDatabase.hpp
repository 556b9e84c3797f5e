#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "devserver/tables/AttachmentTables.hpp"
#include "devserver/tables/CompanyTables.hpp"
#include "devserver/tables/DocumentTables.hpp"
#include "devserver/tables/EventTables.hpp"
#include "devserver/tables/ImportTables.hpp"
#include "devserver/tables/InvitationTables.hpp"
#include "devserver/tables/NotificationTables.hpp"
#include "devserver/tables/TeamTables.hpp"
#include "devserver/tables/WorkspaceConnection.hpp"
#include "devserver/tables/WorkspaceTables.hpp"
#include "devserver/tables/WriteLockWaits.hpp"

namespace dovede::devserver {

// The database's connections: one for every read and write but appends' event writes,
// which have their own so their commits wait for the disk without holding the other's lock,
// and a shared project's long history, written a piece at a time on a third.
struct WorkspaceConnections {
    WorkspaceConnection main;
    WorkspaceConnection appends;
    WorkspaceConnection shares;
    // How they wait for the write lock, which the shares' pieces leave to other writers.
    WriteLockWaits writeWaits{std::chrono::milliseconds(5000)};
};

// The shared workspaces in "workspaces.sqlite3" of the data folder. WAL with full sync;
// every write is one transaction committed before the answer that acknowledges it. This
// class owns the connections and the schema; each area's queries are its own tables
// (workspaces, teams, invitations, event logs, notifications, attachments, import
// receipts, and the documents that small records of any kind are kept as), all reached
// through the database. Callers that must check and write atomically (appends) hold their
// own per-project lock around both.
class WorkspaceDatabase : private WorkspaceConnections,
                          public WorkspaceTables,
                          public TeamTables,
                          public InvitationTables,
                          public EventTables,
                          public NotificationTables,
                          public AttachmentTables,
                          public ImportTables,
                          public DocumentTables,
                          public CompanyTables {
public:
    static std::expected<std::unique_ptr<WorkspaceDatabase>, std::string> open(const std::filesystem::path& folder);
    ~WorkspaceDatabase();
    WorkspaceDatabase(const WorkspaceDatabase&) = delete;
    WorkspaceDatabase& operator=(const WorkspaceDatabase&) = delete;

    // How many rows every write but the appends' event writes has changed so far: a record
    // read while it stood at a count is what the database still holds while it stays there
    // (the event writes change the events, the commands and a project's `updated_at`).
    std::int64_t changesBesideEventWrites();

private:
    WorkspaceDatabase(sqlite3* connection, sqlite3* appendConnection, sqlite3* shareConnection);
};

}  // namespace dovede::devserver
