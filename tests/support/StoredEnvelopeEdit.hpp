#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace dovede::testing {

// Replaces `from` with `to` in the stored events of a stopped development server's data
// folder, as a history kept before a rule existed would read: the number of events changed,
// or -1 when the database could not be opened or changed.
inline int replaceInStoredEvents(const std::filesystem::path& folder, const std::string& from, const std::string& to) {
    sqlite3* database = nullptr;
    if (sqlite3_open((folder / "data" / "workspaces.sqlite3").c_str(), &database) != SQLITE_OK) {
        sqlite3_close(database);
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    int changed = -1;
    if (sqlite3_prepare_v2(database, "UPDATE events SET envelope = replace(envelope, ?1, ?2) WHERE instr(envelope, ?1) > 0",
                           -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_DONE) changed = sqlite3_changes(database);
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return changed;
}

}  // namespace dovede::testing
