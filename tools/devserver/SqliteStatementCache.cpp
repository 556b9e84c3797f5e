/*
 * Prepares each SQL text once, keyed by the text itself, and lends it out until its borrower
 * clears the in-use mark.
 */
#include "devserver/SqliteStatementCache.hpp"

#include <sqlite3.h>

namespace dovede::devserver {

SqliteStatementCache::~SqliteStatementCache() {
    for (auto& [sql, kept] : kept_) sqlite3_finalize(kept.statement);
}

SqliteStatementCache::Kept* SqliteStatementCache::take(const char* sql) {
    auto [found, inserted] = kept_.try_emplace(sql);
    Kept& kept = found->second;
    if (inserted &&
        sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept.statement, nullptr) != SQLITE_OK) {
        // Erasing the failed entry makes the next call prepare again instead of lending a null
        // statement.
        sqlite3_finalize(kept.statement);
        kept_.erase(found);
        return nullptr;
    }
    if (kept.inUse) return nullptr;
    kept.inUse = true;
    return &kept;
}

}  // namespace dovede::devserver
