/*
 * Builds the events and server envelopes for cache tests from a number, an instant and a task
 * identifier. Each event builder stamps eventID(n) and commandID(n) into its payload, and
 * envelope() copies the identifiers and the instant back out of that payload, so the server
 * sequence agrees with them only when both calls get the same n. sequences() reduces a list of
 * envelopes to its server numbers.
 */
#pragma once

// Server envelopes for the shared cache tests: each envelope agrees with its payload
// ("event.<n>" / "command.<n>" unless told otherwise) and is dated in days before a fixed
// newest instant.

#include <optional>
#include <string>
#include <vector>

#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede::sharedfixture {

using E = WorkspaceEvent;
using Envelope = SharedWorkspaceEventEnvelope;

inline const Instant newest = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z
// Fractions and negative values work too: daysAgo(0.5) is 43200 seconds before newest, and
// daysAgo(-1) is a day after it.
inline Instant daysAgo(double days) { return newest.addingSeconds(-days * 86400); }

// The parse results are dereferenced unchecked, so these literals must stay well-formed UUIDs.
inline const UUID workspaceID = *UUID::parse("00000000-0000-4000-8000-00000000000a");
inline const UUID projectID = *UUID::parse("00000000-0000-4000-8000-00000000000b");
inline const UUID userID = *UUID::parse("00000000-0000-4000-8000-0000000000aa");

// The number is not padded, so as text event.10 sorts before event.2.
inline WorkspaceEventID eventID(int n) { return WorkspaceEventID("event." + std::to_string(n)); }
inline WorkspaceCommandID commandID(int n) { return WorkspaceCommandID("command." + std::to_string(n)); }

inline WorkItem item(const std::string& id, std::vector<PersonID> affected = {}) {
    WorkItem out;
    out.id = WorkItemID(id);
    out.title = id;
    out.affectedPersonIDs = std::move(affected);
    // Fixed whatever the instant of the event that carries the item: a task created at daysAgo(3)
    // still says it was updated at daysAgo(400).
    out.updatedAt = daysAgo(400);
    return out;
}

struct Batch {
    std::string id;
    std::int64_t ordinal = 0;
    std::int64_t count = 1;
};

// The envelope of server sequence `n` carrying `payload`, whose identifiers must be
// eventID(n) and commandID(n) (or the batch's command).
inline Envelope envelope(int n, E payload, std::optional<Batch> batch = std::nullopt) {
    // These are read before the payload is moved: C++ does not fix the order in which constructor
    // arguments are evaluated, so a read inside the call could meet a payload already moved from.
    const auto at = payload.occurredAt();
    const auto id = payload.id();
    const auto command = payload.commandID();
    Envelope out(1, n, id, command, workspaceID, projectID, userID, "event", at, std::move(payload));
    if (batch) {
        out.batchID = batch->id;
        out.batchOrdinal = batch->ordinal;
        out.batchCount = batch->count;
    }
    return out;
}

inline E created(int n, Instant at, const std::string& id, std::vector<PersonID> affected = {}) {
    return E::WorkItemCreated{eventID(n), commandID(n), at, item(id, std::move(affected))};
}
inline E moved(int n, Instant at, const std::string& id, WorkStatus status = WorkStatus::inMotion) {
    return E::ItemMoved{eventID(n), commandID(n), at, WorkItemID(id), status};
}
// The items are built afresh from their identifiers, so they carry no affected people even when
// created() gave the task some.
inline E deleted(int n, Instant at, const std::vector<std::string>& ids) {
    std::vector<WorkItem> items;
    for (const auto& id : ids) items.push_back(item(id));
    return E::WorkItemsDeleted{eventID(n), commandID(n), at, items};
}
inline E restored(int n, Instant at, const std::vector<std::string>& ids) {
    std::vector<WorkItem> items;
    for (const auto& id : ids) items.push_back(item(id));
    return E::WorkItemsRestored{eventID(n), commandID(n), at, items};
}
inline E person(int n, Instant at, const std::string& id) {
    return E::PersonUpserted{eventID(n), commandID(n), at, Person{PersonID(id), id, "", std::nullopt}};
}
// The identifier comes from n, so meetings with different numbers are never updates of the same
// one.
inline E meeting(int n, Instant at) {
    Meeting m;
    m.id = MeetingID("meeting." + std::to_string(n));
    m.startsAt = at;
    return E::MeetingUpserted{eventID(n), commandID(n), at, m};
}
inline E linked(int n, Instant at, const std::string& id, const std::string& blocked) {
    return E::UnblockingTaskLinked{eventID(n), commandID(n), at, WorkItemID(id), WorkItemID(blocked)};
}
inline E assigned(int n, Instant at, const std::string& id, std::vector<PersonID> people) {
    return E::AffectedPeopleAssigned{eventID(n), commandID(n), at, WorkItemID(id), std::move(people)};
}
inline E assumptionCreated(int n, Instant at, const std::string& id, std::optional<PersonID> by = std::nullopt) {
    Assumption a;
    a.id = AssumptionID(id);
    a.title = id;
    a.createdAt = at;
    a.createdBy = std::move(by);
    a.state = AssumptionState::operating();
    return E::AssumptionCreated{eventID(n), commandID(n), at, a};
}
inline E assumptionResolved(int n, Instant at, const std::string& id) {
    return E::AssumptionResolved{eventID(n), commandID(n), at, AssumptionID(id), std::nullopt,
                                 AssumptionResolutionOutcome::kept, ""};
}

// Keeps the given order and any duplicates; nothing is sorted.
inline std::vector<std::int64_t> sequences(const std::vector<Envelope>& envelopes) {
    std::vector<std::int64_t> out;
    for (const auto& e : envelopes) out.push_back(e.serverSequence);
    return out;
}

}  // namespace dovede::sharedfixture
