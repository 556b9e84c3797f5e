/*
 * Ties SQLite statements and transactions to C++ scopes, and opens connections ready for them. A
 * statement is either prepared for one use and finalized, or borrowed from a cache and given back
 * reset. Callers bind values, step, then read the columns of the current row. SQLite failures come
 * back as return values, not exceptions, so each result needs checking. A transaction left without
 * a successful commit is rolled back when its scope ends.
 */
#include "devserver/SqliteStatement.hpp"

#include <sqlite3.h>

namespace dovede::devserver {

SqliteStatement::SqliteStatement(sqlite3* connection, const char* sql) {
    // The result is not checked here: a failed prepare leaves `statement_` null.
    sqlite3_prepare_v2(connection, sql, -1, &statement_, nullptr);
}

SqliteStatement::SqliteStatement(SqliteStatementCache& cache, const char* sql) : borrowed_(cache.take(sql)) {
    // With nothing to borrow, the statement is prepared for this object alone, and the destructor
    // finalizes it.
    if (borrowed_) {
        statement_ = borrowed_->statement;
    } else {
        sqlite3_prepare_v2(cache.connection(), sql, -1, &statement_, nullptr);
    }
}

SqliteStatement::~SqliteStatement() {
    if (!borrowed_) {
        sqlite3_finalize(statement_);
        return;
    }
    // Reset: its read (if it stopped before its last row) ends, and its next caller finds
    // it unbound.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    // Given up last, once the statement is reset and unbound.
    borrowed_->inUse = false;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone before the
    // step. Indexes count from 1.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::string>& text) {
    // An empty string is bound as empty text; only an absent one becomes NULL.
    if (text) return bind(index, *text);
    sqlite3_bind_null(statement_, index);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::int64_t>& value) {
    if (value) return bind(index, *value);
    sqlite3_bind_null(statement_, index);
    return *this;
}

int SqliteStatement::step() { return ok() ? sqlite3_step(statement_) : SQLITE_ERROR; }

// A statement that yields a row gives false here, even though it did not fail.
bool SqliteStatement::run() { return step() == SQLITE_DONE; }

// False means the end of the rows or an error; the two look the same to a loop.
bool SqliteStatement::nextRow() { return step() == SQLITE_ROW; }

std::string SqliteStatement::text(int column) const {
    // The text is fetched before its byte count, as the fetch may convert the value and change its
    // size. NULL reads as an empty string; `optionalText` keeps them apart.
    const auto* value = sqlite3_column_text(statement_, column);
    return value ? std::string(reinterpret_cast<const char*>(value),
                               static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
}

std::optional<std::string> SqliteStatement::optionalText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return text(column);
}

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return integer(column);
}

SqliteTransaction::SqliteTransaction(sqlite3* connection) : connection_(connection) {
    // IMMEDIATE takes the write lock at once, so contention shows here and not at a later write
    // within the transaction.
    began_ = execute("BEGIN IMMEDIATE");
}

SqliteTransaction::SqliteTransaction(SqliteStatementCache& statements)
    : connection_(statements.connection()), statements_(&statements) {
    began_ = execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    // A failed COMMIT leaves `finished_` false, so it ends in this rollback too.
    if (began_ && !finished_) execute("ROLLBACK");
}

bool SqliteTransaction::commit() {
    if (!began_ || finished_) return false;
    finished_ = execute("COMMIT");
    return finished_;
}

bool SqliteTransaction::execute(const char* sql) {
    if (statements_) return runKept(*statements_, sql);
    return sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The temporary statement goes back to the cache as soon as its result is known.
bool runKept(SqliteStatementCache& statements, const char* sql) { return SqliteStatement(statements, sql).run(); }

std::optional<std::string> openSqliteDatabase(const std::string& path, const char* schema, sqlite3*& connection,
                                              const char* vfs) {
    connection = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &connection, flags, vfs) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // it is null only when memory ran out. The message is copied before the close.
        std::string message = connection ? sqlite3_errmsg(connection) : "out of memory";
        sqlite3_close(connection);
        connection = nullptr;
        return "The database could not be opened: " + message + ".";
    }
    // A locked database is retried for up to 5000 ms before a call reports it busy.
    sqlite3_busy_timeout(connection, 5000);
    // WAL with synchronous=FULL: every commit is on the disk before the answer that
    // acknowledges it goes out, so a killed process or a lost machine loses no
    // acknowledged write (NORMAL would keep them across a process kill only).
    for (const char* statement : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;", "PRAGMA foreign_keys=ON;", schema}) {
        // The schema comes last, with foreign keys already enforced. It runs at every open, so it
        // must accept a database that already has its tables.
        if (sqlite3_exec(connection, statement, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string message = "The database could not be prepared: " + std::string(sqlite3_errmsg(connection)) + ".";
            sqlite3_close(connection);
            connection = nullptr;
            return message;
        }
    }
    return std::nullopt;
}

}  // namespace dovede::devserver
