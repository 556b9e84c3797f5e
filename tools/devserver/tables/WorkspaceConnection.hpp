#pragma once

#include <mutex>

#include "devserver/SqliteStatementCache.hpp"

struct sqlite3;

namespace dovede::devserver {

// One connection to the workspaces' database, the lock its users hold, and its kept
// statements. The database opens and closes it; the tables of each area borrow it.
struct WorkspaceConnection {
    explicit WorkspaceConnection(sqlite3* opened) : handle(opened) {}
    WorkspaceConnection(const WorkspaceConnection&) = delete;
    WorkspaceConnection& operator=(const WorkspaceConnection&) = delete;

    sqlite3* handle;
    std::mutex mutex;
    SqliteStatementCache statements{handle};
};

}  // namespace dovede::devserver
