/*
 * Picks the lowest document version that covers the content and builds the document with it, so
 * `made` never leaves the number to its caller.
 */
#include "core/storage/caches/SharedProjectEventCacheEnvelope.hpp"

#include <algorithm>

#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"

namespace dovede {

std::int64_t SharedProjectEventCacheEnvelope::schemaVersionFor(const std::vector<SharedWorkspaceEventEnvelope>& events) {
    std::vector<WorkspaceEvent> payloads;
    payloads.reserve(events.size());
    for (const auto& envelope : events) payloads.push_back(envelope.payload);
    const bool batched = std::any_of(events.begin(), events.end(), [](const auto& e) { return e.batchID.has_value(); });
    return schemaVersionFor(WorkspaceEventLogEnvelope::schemaVersionFor(payloads), batched);
}

std::int64_t SharedProjectEventCacheEnvelope::schemaVersionFor(std::int64_t eventLogVersion, bool batched) {
    // The event log's version is asked first and outranks batches: (7, true) gives 3, while (6,
    // true) gives 2 and (6, false) gives 1.
    if (eventLogVersion == 7) return 3;
    return batched ? 2 : 1;
}

SharedProjectEventCacheEnvelope SharedProjectEventCacheEnvelope::made(std::int64_t latestSequence,
                                                                      std::vector<SharedWorkspaceEventEnvelope> events) {
    // Chosen before the next line moves `events` away, since the choice reads each payload.
    const auto version = schemaVersionFor(events);
    return SharedProjectEventCacheEnvelope{version, latestSequence, std::move(events)};
}

}  // namespace dovede
