/*
 * Appends numbered envelopes to per-project event logs, together with the commands behind them,
 * and reads the logs back whole, in pages or as a size estimate. Appends lock and use one
 * connection while reads lock and use another. Each event row also carries a running byte total,
 * written by insertEnvelope and used by listingExtent to size a listing by subtraction. Databases
 * without that column must go through keepRunningTotals before events are inserted or sized.
 */
#include "devserver/tables/EventTables.hpp"

#include <sqlite3.h>

#include <algorithm>

#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {

using Statement = SqliteStatement;

// Stops at the first row that cannot be stored and undoes nothing itself: rows written before the
// failure stay in the open transaction until the caller rolls back.
bool EventTables::storeEventWrite(SqliteStatementCache& statements, const EventWrite& one) {
    // The pointers refer into the write being stored, which outlives them, so the single command
    // and the batched ones share one loop without being copied.
    std::vector<const RecordedCommand*> commands;
    if (one.command) commands.push_back(&*one.command);
    for (const auto& more : one.batchedCommands) commands.push_back(&more);
    for (const auto* command : commands) {
        Statement record(statements, "INSERT INTO commands (project_id, command_id, digest) VALUES (?, ?, ?)");
        record.bind(1, one.projectID).bind(2, command->commandID).bind(3, command->digest);
        if (!record.run()) return false;
    }
    // Numbering is fixed by the caller: firstSequence 8 with three envelopes gives 8, 9 and 10.
    std::int64_t sequence = one.firstSequence;
    for (const auto& envelope : one.envelopes) {
        if (!insertEnvelope(statements, one.projectID, sequence++, envelope)) return false;
    }
    // COALESCE keeps the first removal time when an attachment is removed again. An id that
    // matches no row of this project changes nothing and is not a failure.
    for (const auto& attachmentID : one.removedAttachmentIDs) {
        Statement removed(statements,
                          "UPDATE attachments SET deleted_at = COALESCE(deleted_at, ?) WHERE project_id = ? AND "
                          "attachment_id = ?");
        removed.bind(1, one.now).bind(2, one.projectID).bind(3, attachmentID);
        if (!removed.run()) return false;
    }
    Statement touch(statements, "UPDATE projects SET updated_at = ? WHERE id = ?");
    touch.bind(1, one.now).bind(2, one.projectID);
    return touch.run();
}

// Holds the append connection's mutex throughout, so groups are written one after another.
std::vector<bool> EventTables::appendEventGroup(std::span<const EventWrite* const> writes) {
    std::vector<bool> stored(writes.size(), false);
    std::lock_guard lock(appends_.mutex);
    SqliteTransaction transaction(appends_.statements);
    if (!transaction.began()) return stored;
    const auto write = [this](const EventWrite& one) { return storeEventWrite(appends_.statements, one); };
    // A write alone in its transaction needs no savepoint: if it fails, the whole
    // transaction is rolled back, which is all the savepoint would undo.
    if (writes.size() == 1) {
        stored[0] = write(*writes[0]);
        if (!stored[0]) return stored;
    } else {
        // The savepoint confines a failed write to itself. ROLLBACK TO undoes its rows but leaves
        // the savepoint open, so RELEASE has to follow in both cases before the next write opens
        // one of the same name.
        for (std::size_t index = 0; index < writes.size(); ++index) {
            if (!runKept(appends_.statements, "SAVEPOINT event_write")) return stored;
            stored[index] = write(*writes[index]);
            // If the undo itself fails, part of a write may remain in the transaction, so the
            // whole group is given up without a commit.
            if (!stored[index] && !runKept(appends_.statements, "ROLLBACK TO event_write")) {
                stored.assign(writes.size(), false);
                return stored;
            }
            if (!runKept(appends_.statements, "RELEASE event_write")) {
                stored.assign(writes.size(), false);
                return stored;
            }
        }
    }
    // Outcomes gathered so far hold only once the commit succeeds.
    if (!transaction.commit()) stored.assign(writes.size(), false);
    return stored;
}

std::optional<std::string> EventTables::commandDigest(const std::string& projectID, const std::string& commandID) {
    std::lock_guard lock(connection_.mutex);
    Statement select(connection_.statements, "SELECT digest FROM commands WHERE project_id = ? AND command_id = ?");
    select.bind(1, projectID).bind(2, commandID);
    if (select.step() != SQLITE_ROW) return std::nullopt;
    return select.text(0);
}

std::vector<std::string> EventTables::commandIDs(const std::string& projectID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, "SELECT command_id FROM commands WHERE project_id = ?", firstColumnText,
                   projectID);
}

// The lower bound is exclusive: passing 5 starts at sequence 6, so a reader can pass the last
// sequence it has seen.
std::vector<std::string> EventTables::events(const std::string& projectID, std::int64_t afterSequence,
                                             std::optional<std::int64_t> limit) {
    std::lock_guard lock(connection_.mutex);
    // A negative limit is none.
    return allRows(connection_.statements,
                   "SELECT envelope FROM events WHERE project_id = ? AND sequence > ? ORDER BY sequence LIMIT ?",
                   firstColumnText, projectID, afterSequence, limit.value_or(-1));
}

std::int64_t EventTables::latestSequence(const std::string& projectID) {
    std::lock_guard lock(connection_.mutex);
    // MAX over no rows yields one row holding NULL, which COALESCE turns into 0 for a project
    // without events.
    Statement select(connection_.statements, "SELECT COALESCE(MAX(sequence), 0) FROM events WHERE project_id = ?");
    select.bind(1, projectID);
    return select.step() == SQLITE_ROW ? select.integer(0) : 0;
}

// The size is checked before each row is fetched, so the envelope that crosses the limit is still
// included. With pageBytes 100 and envelopes of 60 bytes, the second brings the total to 120 and
// ends the page at two. To continue, pass the returned lastSequence as the next afterSequence.
EventTables::EventsPage EventTables::eventsPage(const std::string& projectID, std::int64_t afterSequence,
                                               std::int64_t throughSequence, std::size_t pageBytes) {
    EventsPage page{{}, afterSequence};
    std::size_t bytes = 0;
    std::lock_guard lock(connection_.mutex);
    Statement select(connection_.statements,
                     "SELECT sequence, envelope FROM events WHERE project_id = ? AND sequence > ? AND sequence <= ? "
                     "ORDER BY sequence");
    select.bind(1, projectID).bind(2, afterSequence).bind(3, throughSequence);
    // The statement is reset when it goes, which ends the read transaction with the page.
    while (bytes < pageBytes && select.nextRow()) {
        page.lastSequence = select.integer(0);
        page.envelopes.push_back(select.text(1));
        bytes += page.envelopes.back().size();
    }
    return page;
}

// Subtracts the total at or before afterSequence from the latest total. Envelopes of 10, 20 and 10
// bytes at sequences 1 to 3 have totals 11, 32 and 43; after sequence 1 that leaves 43 - 11 = 32,
// which is 21 + 11. An empty log gives zeros, and so does an afterSequence at or past the end for
// the bytes.
EventTables::ListingExtent EventTables::listingExtent(const std::string& projectID, std::int64_t afterSequence) {
    std::lock_guard lock(connection_.mutex);
    // Both rows in one statement, so in one read of the log.
    Statement select(connection_.statements,
                     "SELECT latest.sequence, latest.through_bytes - COALESCE((SELECT through_bytes FROM events WHERE "
                     "project_id = ?1 AND sequence <= ?2 ORDER BY sequence DESC LIMIT 1), 0) FROM (SELECT sequence, "
                     "through_bytes FROM events WHERE project_id = ?1 ORDER BY sequence DESC LIMIT 1) AS latest");
    select.bind(1, projectID).bind(2, afterSequence);
    if (select.step() != SQLITE_ROW) return {};
    return {select.integer(0), std::max<std::int64_t>(0, select.integer(1))};
}

// LENGTH on text counts characters, so the cast to BLOB is what makes it count bytes: "é" in UTF-8
// counts as 2. The extra 1 must match the backfill in keepRunningTotals, or old and new rows would
// not subtract correctly. A project's first event starts from 0.
bool EventTables::insertEnvelope(SqliteStatementCache& statements, const std::string& projectID,
                                 std::int64_t sequence, const std::string& envelope) {
    Statement insert(statements,
                     "INSERT INTO events (project_id, sequence, envelope, through_bytes) VALUES (?1, ?2, ?3, "
                     "COALESCE((SELECT through_bytes FROM events WHERE project_id = ?1 AND sequence < ?2 ORDER BY "
                     "sequence DESC LIMIT 1), 0) + LENGTH(CAST(?3 AS BLOB)) + 1)");
    insert.bind(1, projectID).bind(2, sequence).bind(3, envelope);
    return insert.run();
}

// The column's presence is the sign that the work is done, so a database that has it returns
// without any write.
std::optional<std::string> EventTables::keepRunningTotals(sqlite3* connection) {
    bool kept = false;
    {
        sqlite3_stmt* columns = nullptr;
        if (sqlite3_prepare_v2(connection, "SELECT 1 FROM pragma_table_info('events') WHERE name = 'through_bytes'", -1,
                               &columns, nullptr) != SQLITE_OK) {
            sqlite3_finalize(columns);
            return std::string("The events' columns could not be read: ") + sqlite3_errmsg(connection);
        }
        kept = sqlite3_step(columns) == SQLITE_ROW;
        sqlite3_finalize(columns);
    }
    if (kept) return std::nullopt;
    // One transaction: a server stopped meanwhile finds the column missing again next time.
    const char* const added =
        "BEGIN IMMEDIATE;"
        "ALTER TABLE events ADD COLUMN through_bytes INTEGER;"
        "UPDATE events SET through_bytes = running.total FROM (SELECT project_id, sequence, "
        "SUM(LENGTH(CAST(envelope AS BLOB)) + 1) OVER (PARTITION BY project_id ORDER BY sequence) AS total "
        "FROM events) AS running WHERE events.project_id = running.project_id AND events.sequence = running.sequence;"
        "COMMIT;";
    char* error = nullptr;
    // sqlite3_exec stops at the first failing statement and can leave the transaction open, hence
    // the explicit ROLLBACK. The message is copied before it is freed, and before the ROLLBACK
    // runs.
    if (sqlite3_exec(connection, added, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string sentence = std::string("The events' running totals could not be written: ") + (error ? error : "");
        sqlite3_free(error);
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        return sentence;
    }
    return std::nullopt;
}

}  // namespace dovede::devserver
