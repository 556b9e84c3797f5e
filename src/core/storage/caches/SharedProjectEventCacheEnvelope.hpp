#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"

namespace dovede {

// The whole content of a shared project's "shared-events-cache.json": the server
// envelopes the project has cached, ascending by server sequence, and the highest sequence
// the cache covers.
struct SharedProjectEventCacheEnvelope {
    static constexpr std::int64_t currentSchemaVersion = 3;

    std::int64_t schemaVersion = 1;
    std::int64_t latestSequence = 0;
    std::vector<SharedWorkspaceEventEnvelope> events;

    static constexpr auto members = std::tuple{
        &SharedProjectEventCacheEnvelope::schemaVersion, &SharedProjectEventCacheEnvelope::latestSequence,
        &SharedProjectEventCacheEnvelope::events
    };

    // A document for the envelopes, its version chosen by content: 3 when the event log
    // would need its version 7 for the payloads, otherwise 2 when an envelope carries a
    // batch, otherwise 1.
    static SharedProjectEventCacheEnvelope made(std::int64_t latestSequence,
                                                std::vector<SharedWorkspaceEventEnvelope> events);
    static std::int64_t schemaVersionFor(const std::vector<SharedWorkspaceEventEnvelope>& events);
    // The same choice from the event log's version for the payloads and whether an
    // envelope carries a batch.
    static std::int64_t schemaVersionFor(std::int64_t eventLogVersion, bool batched);

    friend bool operator==(const SharedProjectEventCacheEnvelope&, const SharedProjectEventCacheEnvelope&) = default;
};

}  // namespace dovede
