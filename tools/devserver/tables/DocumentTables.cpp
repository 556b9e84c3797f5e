/*
 * Stores text bodies under a kind and an id, with an owner to filter by, all in one documents
 * table. Writes are upserts, so callers need not know whether a record exists, and reads hand back
 * the stored body without parsing it. The connection's mutex is held through each call; only the
 * batch write opens a transaction, since the other operations are single statements.
 */
#include "devserver/tables/DocumentTables.hpp"

#include <sqlite3.h>

#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {

using Statement = SqliteStatement;

// A conflict on kind and id replaces the owner as well as the body, so writing can move a document
// to another owner. The existing row is updated in place and keeps its rowid, and with it its
// position in the lists below.
bool DocumentTables::putDocument(const std::string& kind, const std::string& id, const std::string& ownerID,
                                    const std::string& body) {
    std::lock_guard lock(connection_.mutex);
    Statement upsert(connection_.statements,
                     "INSERT INTO documents (kind, id, owner_id, body) VALUES (?, ?, ?, ?) "
                     "ON CONFLICT (kind, id) DO UPDATE SET owner_id = excluded.owner_id, body = excluded.body");
    upsert.bind(1, kind).bind(2, id).bind(3, ownerID).bind(4, body);
    return upsert.run();
}

bool DocumentTables::putDocuments(const std::vector<Document>& documents) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    if (!transaction.began()) return false;
    // Documents are written in list order, so if the same kind and id appear twice, the later body
    // and owner win.
    for (const auto& document : documents) {
        Statement upsert(connection_.statements,
                         "INSERT INTO documents (kind, id, owner_id, body) VALUES (?, ?, ?, ?) "
                         "ON CONFLICT (kind, id) DO UPDATE SET owner_id = excluded.owner_id, body = excluded.body");
        upsert.bind(1, document.kind).bind(2, document.id).bind(3, document.ownerID).bind(4, document.body);
        // Returning here skips the commit, which drops the documents already written in this loop.
        if (!upsert.run()) return false;
    }
    return transaction.commit();
}

std::optional<std::string> DocumentTables::document(const std::string& kind, const std::string& id) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, "SELECT body FROM documents WHERE kind = ? AND id = ?", firstColumnText, kind, id);
}

std::vector<std::string> DocumentTables::documents(const std::string& kind) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, "SELECT body FROM documents WHERE kind = ? ORDER BY rowid", firstColumnText, kind);
}

std::vector<std::string> DocumentTables::documentsOwnedBy(const std::string& kind, const std::string& ownerID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, "SELECT body FROM documents WHERE kind = ? AND owner_id = ? ORDER BY rowid",
                   firstColumnText, kind, ownerID);
}

bool DocumentTables::deleteDocument(const std::string& kind, const std::string& id) {
    std::lock_guard lock(connection_.mutex);
    Statement remove(connection_.statements, "DELETE FROM documents WHERE kind = ? AND id = ?");
    remove.bind(1, kind).bind(2, id);
    // The change count separates a real deletion from one that matched nothing, so false covers
    // both a missing document and a failed statement. It is read under the same lock, before
    // another write on this connection can alter it.
    return remove.run() && sqlite3_changes(connection_.handle) == 1;
}

}  // namespace dovede::devserver
