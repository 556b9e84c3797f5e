#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace dovede::devserver {

// One prepared statement with bound parameters, finalised on every path. Every value
// that comes from a request reaches SQLite through `bind`, never through the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return statement_ != nullptr; }
    SqliteStatement& bind(int index, const std::string& text);
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, const std::optional<std::string>& text);
    SqliteStatement& bind(int index, const std::optional<std::int64_t>& value);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // True when the statement ran to its end.
    bool run();
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

// A write transaction taken at once (BEGIN IMMEDIATE), rolled back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool began() const { return began_; }
    // True when the commit reached the disk as the connection's synchronous mode promises.
    bool commit();

private:
    sqlite3* connection_;
    bool began_ = false;
    bool finished_ = false;
};

// Opens "<path>" in WAL mode with full sync and the given schema, or a sentence.
std::optional<std::string> openSqliteDatabase(const std::string& path, const char* schema, sqlite3*& connection);

}  // namespace dovede::devserver
