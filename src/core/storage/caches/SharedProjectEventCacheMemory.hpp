#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"

namespace dovede {

// What the cache writer learned of each cache file from its last whole read or its own
// last write: enough to check new envelopes against the cached ones and to write them over
// the document's closing, without reading the file again. What is known of a file holds
// only while the file keeps the stamp it had then; anything else (a replacement, a removal,
// a write by someone else) makes the next append read the file whole again.
class SharedProjectEventCacheMemory {
public:
    struct Known {
        SharedProjectEventCacheStore::Stamp stamp;
        // The file's length and the numbers its closing states.
        std::uint64_t length = 0;
        std::int64_t fileLatestSequence = 0;
        std::int64_t fileSchemaVersion = 0;
        // Whether the file ends in the closing this writer writes after at least one
        // envelope, so that envelopes can be written over it.
        bool appendsInPlace = false;

        std::size_t count = 0;
        std::int64_t highestSequence = 0;
        std::unordered_set<WorkspaceEventID> eventIDs;
        std::unordered_set<std::string> batchIDs;
        std::optional<WorkspaceCommandID> lastCommandID;
        // The event log's version walk over the payloads and whether any envelope carries a
        // batch: what the document's version is chosen from.
        std::int64_t eventLogVersion = 0;
        bool batched = false;
        // The fold the checks ran, at the end of the cached envelopes (records only, no
        // history): new envelopes are checked against its snapshot and then folded on.
        std::unique_ptr<WorkspaceReducer::Replayer> replayer;
    };

    // What is known of the file at `store`'s path while it keeps its stamp; none otherwise.
    std::optional<Known> take(const SharedProjectEventCacheStore& store);
    // Keeps `known` for the file at `path`.
    void keep(const std::filesystem::path& path, Known known);
    void forget(const std::filesystem::path& path);

    // What the whole document read or written at `store` tells, with the file's stamp and
    // closing as they are now.
    static std::optional<Known> learn(const SharedProjectEventCacheStore& store,
                                      const SharedProjectEventCacheEnvelope& document, WorkspaceSnapshot replayed);

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Known> files_;
};

}  // namespace dovede
