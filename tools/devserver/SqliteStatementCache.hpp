#pragma once

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace dovede::devserver {

// The statements of one connection, each prepared the first time its SQL runs and kept for
// every later run (preparing costs more than running the small queries of a request). Used
// only under the lock its connection's users hold, so a kept statement serves one caller at
// a time; a caller that asks for one already in use gets a statement of its own.
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(sqlite3* connection) : connection_(connection) {}
    // Finalises every kept statement (before the connection is closed).
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    sqlite3* connection() const { return connection_; }

private:
    friend class SqliteStatement;
    struct Kept {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    // The kept statement for the SQL, marked in use; none when it is in use already or
    // does not prepare.
    Kept* take(const char* sql);

    sqlite3* connection_;
    std::unordered_map<std::string, Kept> kept_;
};

}  // namespace dovede::devserver
