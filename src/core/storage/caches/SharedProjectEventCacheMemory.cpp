/*
 * Hands knowledge of a cache file from one append to the next by moving it. `learn` builds an
 * entry from a document and its replayed snapshot, `keep` files it under the path, and `take`
 * removes it again, so whoever took it must `keep` it anew for the next append to find it. The
 * mutex guards the map alone; the file is looked at outside it.
 */
#include "core/storage/caches/SharedProjectEventCacheMemory.hpp"

#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"

namespace dovede {

std::optional<SharedProjectEventCacheMemory::Known> SharedProjectEventCacheMemory::take(
    const SharedProjectEventCacheStore& store) {
    std::optional<Known> known;
    {
        const std::scoped_lock lock(mutex_);
        const auto found = files_.find(store.url().string());
        if (found == files_.end()) return std::nullopt;
        known = std::move(found->second);
        // The entry goes before its stamp is compared, so outdated knowledge is dropped rather
        // than found again.
        files_.erase(found);
    }
    // A file that is gone has no stamp, which also compares unequal.
    if (store.stamp() != known->stamp) return std::nullopt;
    return known;
}

void SharedProjectEventCacheMemory::keep(const std::filesystem::path& path, Known known) {
    const std::scoped_lock lock(mutex_);
    files_.insert_or_assign(path.string(), std::move(known));
}

void SharedProjectEventCacheMemory::forget(const std::filesystem::path& path) {
    const std::scoped_lock lock(mutex_);
    files_.erase(path.string());
}

std::optional<SharedProjectEventCacheMemory::Known> SharedProjectEventCacheMemory::learn(
    const SharedProjectEventCacheStore& store, const SharedProjectEventCacheEnvelope& document,
    WorkspaceSnapshot replayed) {
    // Taken before the closing is read, so a file changed in between shows another stamp at the
    // next `take`.
    const auto stamp = store.stamp();
    if (!stamp) return std::nullopt;
    Known known;
    known.stamp = *stamp;
    known.length = stamp->size;
    known.fileLatestSequence = document.latestSequence;
    known.fileSchemaVersion = document.schemaVersion;
    known.count = document.events.size();
    known.eventIDs.reserve(document.events.size());
    std::vector<WorkspaceEvent> payloads;
    payloads.reserve(document.events.size());
    for (const auto& envelope : document.events) {
        known.highestSequence = std::max(known.highestSequence, envelope.serverSequence);
        known.eventIDs.insert(envelope.eventID);
        if (envelope.batchID) {
            known.batchIDs.insert(*envelope.batchID);
            known.batched = true;
        }
        payloads.push_back(envelope.payload);
    }
    if (!document.events.empty()) known.lastCommandID = document.events.back().commandID;
    known.eventLogVersion = WorkspaceEventLogEnvelope::schemaVersionFor(payloads);
    known.replayer = std::make_unique<WorkspaceReducer::Replayer>(std::move(replayed), false);

    // Only a file whose closing is exactly the one this writer writes is continued in place;
    // any other layout is rewritten whole by the next append.
    if (!document.events.empty()) {
        // For sequence 12 and version 1 this is `],"latestSequence":12,"schemaVersion":1}`, so the
        // file's last 40 bytes must match it.
        const auto close = SharedProjectEventCacheStore::closing(document.latestSequence, document.schemaVersion);
        auto end = store.readEnd(close.size());
        known.appendsInPlace = end && end->length == known.length && end->tail == close;
    }
    return known;
}

}  // namespace dovede
