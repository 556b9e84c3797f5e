#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devserver/tables/WorkspaceConnection.hpp"

struct sqlite3;

namespace dovede::devserver {

// Each project's event log and the commands that made it. Appends' writes run on a
// connection of their own, so their commits wait for the disk without holding the lock
// that reads take.
class EventTables {
public:
    EventTables(WorkspaceConnection& connection, WorkspaceConnection& appends)
        : connection_(connection), appends_(appends) {}

    // The command an append recorded: its id and the digest of its canonical JSON.
    struct RecordedCommand {
        std::string commandID;
        std::string digest;
    };
    // One append's envelopes, numbered firstSequence, firstSequence + 1, …, and the command
    // that made them.
    struct EventWrite {
        std::string projectID;
        std::int64_t firstSequence = 0;
        std::vector<std::string> envelopes;
        std::int64_t now = 0;
        std::optional<RecordedCommand> command;
        // The further commands of a write that holds several commands' batches of one
        // project, stored or left out together with it.
        std::vector<RecordedCommand> batchedCommands;
        // Files of the project's tasks that these events take off the board: their records
        // are marked removed with the events, so their bytes are handed out no more.
        std::vector<std::string> removedAttachmentIDs;
    };
    using EventWrites = std::span<const EventWrite* const>;
    // Stores the writes in one transaction (one sync to the disk), each under a savepoint of
    // its own: a write whose rows cannot be stored (a sequence or the command id already
    // taken, so two writers can never both number an event or record one command twice) is
    // left out alone. Each write's outcome, in order; all false when the transaction does
    // not commit, and then nothing of it is stored. Runs on a connection of its own, so
    // reads never wait for the sync.
    std::vector<bool> appendEventGroup(std::span<const EventWrite* const> writes);
    // Stores one write inside a transaction the caller holds on the connection whose
    // statements these are (a membership change stores the claims it ends with it).
    static bool storeEventWrite(SqliteStatementCache& statements, const EventWrite& write);
    // The digest of the command recorded under the id in the project, if any (logs written
    // before commands were recorded have none).
    std::optional<std::string> commandDigest(const std::string& projectID, const std::string& commandID);
    // The ids of every command recorded in the project.
    std::vector<std::string> commandIDs(const std::string& projectID);
    // The envelopes' JSON texts after `afterSequence`, ascending; at most `limit` of them
    // when one is given.
    std::vector<std::string> events(const std::string& projectID, std::int64_t afterSequence,
                                    std::optional<std::int64_t> limit = std::nullopt);
    std::int64_t latestSequence(const std::string& projectID);

    // A page of a long listing, read in a short transaction of its own so the listing never
    // holds the connection's lock for long: the envelopes after `afterSequence` up to
    // `throughSequence`, ascending, as many as reach `pageBytes` of text (at least one when
    // any is there; one envelope can be larger than a page).
    struct EventsPage {
        std::vector<std::string> envelopes;
        // The sequence of the last envelope read; the one given when none was.
        std::int64_t lastSequence = 0;
    };
    EventsPage eventsPage(const std::string& projectID, std::int64_t afterSequence, std::int64_t throughSequence,
                          std::size_t pageBytes);
    // What a listing after `afterSequence` holds now, from two rows' stored running totals
    // (no envelope is read, however long the log): the latest sequence, and the bytes of
    // the envelopes' texts after `afterSequence` with one more byte for each envelope (the
    // separator a listing puts after all but the last).
    struct ListingExtent {
        std::int64_t latestSequence = 0;
        std::int64_t bytes = 0;
    };
    ListingExtent listingExtent(const std::string& projectID, std::int64_t afterSequence);

    // Stores one envelope at the project's next sequence with the project's running total of
    // bytes through it, inside a transaction the caller holds. The project's envelopes are
    // stored in the order of their sequences (its writes take turns), so the total before
    // it is the one of the row before it.
    static bool insertEnvelope(SqliteStatementCache& statements, const std::string& projectID, std::int64_t sequence,
                               const std::string& envelope);
    // Gives the events of a database written before the running totals were kept theirs,
    // once, when it is opened; a sentence when that could not be done.
    static std::optional<std::string> keepRunningTotals(sqlite3* connection);

private:
    WorkspaceConnection& connection_;
    WorkspaceConnection& appends_;
};

}  // namespace dovede::devserver
