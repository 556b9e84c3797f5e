#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelope.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"

// One shared project's history as its event cache holds it, for the benchmarks of the
// cache's writer and of its readers.
namespace dovede::bench::shared_cache_history {

inline const Instant newest = Instant::fromReferenceSeconds(801144000);

inline SharedWorkspaceEventEnvelope envelope(std::int64_t sequence, WorkspaceEvent payload) {
    static const UUID workspaceID = *UUID::parse("00000000-0000-4000-8000-00000000000a");
    static const UUID projectID = *UUID::parse("00000000-0000-4000-8000-00000000000b");
    static const UUID userID = *UUID::parse("00000000-0000-4000-8000-0000000000aa");
    const auto at = payload.occurredAt();
    const auto id = payload.id();
    const auto command = payload.commandID();
    return SharedWorkspaceEventEnvelope(1, sequence, id, command, workspaceID, projectID, userID, "event", at,
                                        std::move(payload));
}

// The `n`th envelope (from 1) of a year of `count`, one every 365 days / `count`: tasks are
// created, moved a few times, and every other task is deleted a week after its creation.
inline SharedWorkspaceEventEnvelope historyEnvelope(int n, int count) {
    using E = WorkspaceEvent;
    const double step = 365.0 * 86400 / count;
    const Instant at = newest.addingSeconds(-(count - n) * step);
    const WorkspaceEventID eventID("event." + std::to_string(n));
    const WorkspaceCommandID commandID("command." + std::to_string(n));
    const int task = n / 5;
    const WorkItemID itemID("work." + std::to_string(task));
    switch (n % 5) {
        case 0: {
            WorkItem item;
            item.id = itemID;
            item.title = "Task " + std::to_string(task);
            item.updatedAt = at;
            return envelope(n, E::WorkItemCreated{eventID, commandID, at, item});
        }
        case 4:
            if (task % 2 == 0 && n > 200) {
                WorkItem gone;
                gone.id = WorkItemID("work." + std::to_string(task - 40));
                return envelope(n, E::WorkItemsDeleted{eventID, commandID, at, {gone}});
            }
            [[fallthrough]];
        default: return envelope(n, E::ItemMoved{eventID, commandID, at, itemID, WorkStatus::inMotion});
    }
}

inline std::vector<SharedWorkspaceEventEnvelope> history(int count) {
    std::vector<SharedWorkspaceEventEnvelope> out;
    out.reserve(count);
    for (int n = 1; n <= count; ++n) out.push_back(historyEnvelope(n, count));
    return out;
}

// The cache's text as its store writes it, holding as much of a history of `count` as fits
// in `bytes`, without the whole list ever held.
inline std::string cacheTextOf(int count, std::size_t bytes) {
    const std::int64_t version = SharedProjectEventCacheEnvelope::made(0, history(400)).schemaVersion;
    std::string text = "{\"events\":[";
    std::string element;
    int n = 1;
    for (; n <= count; ++n) {
        element.clear();
        if (n > 1) element += ',';
        SharedProjectEventCacheStore::appendEnvelopeText(element, historyEnvelope(n, count));
        if (text.size() + element.size() + 64 > bytes) break;
        text += element;
    }
    return text + SharedProjectEventCacheStore::closing(n - 1, version);
}

}  // namespace dovede::bench::shared_cache_history
