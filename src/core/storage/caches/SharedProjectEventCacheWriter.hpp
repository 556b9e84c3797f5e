#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/storage/caches/SharedProjectEventCacheMemory.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/support/platform/LogSink.hpp"
#include "core/support/concurrency/SerialExecutor.hpp"

namespace dovede {

// Performs every write of every shared project's event cache, one call at a time, off the
// main thread: a load-modify-save cycle is never interleaved with another. The workspace
// store owns one writer for all shared projects.
//
// Each operation runs on the writer's serial worker and reports there, through its
// completion, the number of envelopes written, or nothing when nothing was written. The
// caller hops back to the main thread itself (or awaits `serialExecutor()` work through
// the runtime's background awaitable). Work already submitted still runs when the writer
// is destroyed first; the executor given must outlive it.
//
// An append costs what it adds: the writer remembers what its last whole read or write of
// each file told (`SharedProjectEventCacheMemory`), checks only the new envelopes against
// that, and writes them over the document's closing in place. The first append to a file
// after start, or after the file changed under the writer, reads it whole once; envelopes
// that would sort between cached ones are written by a whole rewrite.
class SharedProjectEventCacheWriter {
public:
    using Completion = std::move_only_function<void(std::optional<std::int64_t>)>;

    // The writer's work runs on `workers`, serialised by the writer whatever their number.
    explicit SharedProjectEventCacheWriter(BackgroundExecutor& workers, LogSink log = standardErrorLogSink());

    // Adds the envelopes not cached yet, sorted by server sequence. Refuses (and logs) when
    // the cache cannot be used while the caller already holds events (`priorCursor` > 0).
    void append(SharedProjectEventCacheStore to, std::vector<SharedWorkspaceEventEnvelope> newEnvelopes,
                std::int64_t priorCursor, std::string projectID, Completion completion = {});

    // Replaces the cache with the compacted full history (or the full history when the
    // compacted one fails its checks), unless the cache changed since the caller read it
    // (`expectedCache`) or is further ahead than this reload.
    void replace(SharedProjectEventCacheStore in, std::vector<SharedWorkspaceEventEnvelope> events,
                 std::int64_t latestSequence, std::optional<SharedProjectEventCacheEnvelope> expectedCache,
                 std::int64_t acceptedCursor, ProjectBoardMode mode, std::string projectID, Completion completion = {});

    // The writer's serial worker, for callers that await the synchronous forms below.
    BackgroundExecutor& serialExecutor() { return serial_; }

    const LogSink& log() const { return log_; }
    // What the writer knows of its files, for the synchronous forms below.
    const std::shared_ptr<SharedProjectEventCacheMemory>& memory() const { return memory_; }

    // The bodies of the two operations. Call them only on `serialExecutor()` (or where
    // nothing else writes the files `memory` knows).
    static std::optional<std::int64_t> appendNow(SharedProjectEventCacheMemory& memory,
                                                 const SharedProjectEventCacheStore& to,
                                                 const std::vector<SharedWorkspaceEventEnvelope>& newEnvelopes,
                                                 std::int64_t priorCursor, const std::string& projectID,
                                                 const LogSink& log);
    static std::optional<std::int64_t> replaceNow(SharedProjectEventCacheMemory& memory,
                                                  const SharedProjectEventCacheStore& in,
                                                  const std::vector<SharedWorkspaceEventEnvelope>& events,
                                                  std::int64_t latestSequence,
                                                  const std::optional<SharedProjectEventCacheEnvelope>& expectedCache,
                                                  std::int64_t acceptedCursor, ProjectBoardMode mode,
                                                  const std::string& projectID, const LogSink& log);

private:
    SerialExecutor serial_;
    LogSink log_;
    // Shared with the work submitted, which may outlive the writer.
    std::shared_ptr<SharedProjectEventCacheMemory> memory_ = std::make_shared<SharedProjectEventCacheMemory>();
};

}  // namespace dovede
