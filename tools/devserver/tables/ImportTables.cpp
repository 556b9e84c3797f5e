/*
 * Records an import's receipt in the same transaction as the workspace the import creates, and
 * looks receipts up again by user and client import id. A caller can thus recognise an import that
 * was already carried out and reuse its stored result.
 */
#include "devserver/tables/ImportTables.hpp"

#include <sqlite3.h>

#include "devserver/tables/WorkspaceTables.hpp"
#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {

using Statement = SqliteStatement;

// The client's id is looked up only within the user's own receipts. Comparing the digest with that
// of a new request is left to the caller.
std::optional<ImportTables::ImportReceipt> ImportTables::importReceipt(const std::string& userID,
                                                                                 const std::string& clientImportID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(
        connection_.statements, "SELECT digest, result FROM import_receipts WHERE user_id = ? AND client_import_id = ?",
        [](const Statement& row) {
            return ImportReceipt{row.text(0), row.text(1)};
        },
        userID, clientImportID);
}

bool ImportTables::createImportedWorkspace(const StoredWorkspace& workspace, const StoredMember& owner,
                                                const StoredProject& project,
                                                const std::vector<std::string>& envelopes, const std::string& userID,
                                                const std::string& clientImportID, const ImportReceipt& receipt) {
    std::lock_guard lock(connection_.mutex);
    SqliteTransaction transaction(connection_.handle);
    // insertRows works on the same connection's statements inside the transaction opened above, so
    // its rows are still uncommitted when the receipt is added.
    if (!transaction.began() || !WorkspaceTables::insertRows(connection_.statements, workspace, owner, project, userID, std::nullopt,
                                                                      envelopes)) {
        return false;
    }
    Statement insert(connection_.statements,
                     "INSERT INTO import_receipts (user_id, client_import_id, digest, result) VALUES (?, ?, ?, ?)");
    insert.bind(1, userID).bind(2, clientImportID).bind(3, receipt.digest).bind(4, receipt.result);
    // A receipt that cannot be stored leaves the commit unreached, so no workspace is kept without
    // its receipt.
    return insert.run() && transaction.commit();
}

}  // namespace dovede::devserver
