#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "devserver/SqliteStatementCache.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace dovede::devserver {

// One prepared statement with bound parameters, finalised on every path. Every value
// that comes from a request reaches SQLite through `bind`, never through the SQL text.
// Made from a cache, it borrows the cache's statement and hands it back reset.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* connection, const char* sql);
    SqliteStatement(SqliteStatementCache& cache, const char* sql);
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
    // Steps once: true when that reached a row.
    bool nextRow();
    // True when the statement ran to its end.
    bool run();
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    SqliteStatementCache::Kept* borrowed_ = nullptr;
};

// Binds the values to the statement's parameters in order, from the first.
template <typename... Values>
void bindInOrder(SqliteStatement& statement, const Values&... values) {
    int index = 0;
    (statement.bind(++index, values), ...);
}

// A query's rows, each made by `read` from the statement standing on it; the values are
// the query's parameters in order.
// `Source` is a connection or its statement cache.
template <typename Source, typename Read, typename... Values>
auto allRows(Source&& source, const std::string& sql, Read read, const Values&... values) {
    SqliteStatement select(source, sql.c_str());
    bindInOrder(select, values...);
    std::vector<std::invoke_result_t<Read&, const SqliteStatement&>> rows;
    while (select.nextRow()) rows.push_back(read(select));
    return rows;
}

// The query's first row, or none.
template <typename Source, typename Read, typename... Values>
auto firstRow(Source&& source, const std::string& sql, Read read, const Values&... values)
    -> std::optional<std::invoke_result_t<Read&, const SqliteStatement&>> {
    SqliteStatement select(source, sql.c_str());
    bindInOrder(select, values...);
    if (!select.nextRow()) return std::nullopt;
    return read(select);
}

// A row's first column, as text: the reader of one-column queries.
inline std::string firstColumnText(const SqliteStatement& row) { return row.text(0); }

// A write transaction taken at once (BEGIN IMMEDIATE), rolled back unless committed.
// Made from a cache, its BEGIN, COMMIT and ROLLBACK are the cache's kept statements: a
// connection that writes many times a second does not parse them again each time.
class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* connection);
    explicit SqliteTransaction(SqliteStatementCache& statements);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool began() const { return began_; }
    // True when the commit reached the disk as the connection's synchronous mode promises.
    bool commit();

private:
    // Runs one of the transaction's own statements, kept when the transaction has a cache.
    bool execute(const char* sql);

    sqlite3* connection_;
    SqliteStatementCache* statements_ = nullptr;
    bool began_ = false;
    bool finished_ = false;
};

// Runs a statement without parameters or rows (SAVEPOINT, RELEASE, …) through the cache's
// kept statement; true when it ran to its end.
bool runKept(SqliteStatementCache& statements, const char* sql);

// Opens "<path>" in WAL mode with full sync and the given schema, or a sentence; through
// the named VFS, or the default one when none is named.
std::optional<std::string> openSqliteDatabase(const std::string& path, const char* schema, sqlite3*& connection,
                                              const char* vfs = nullptr);

}  // namespace dovede::devserver
