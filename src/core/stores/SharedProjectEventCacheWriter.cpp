#include "core/stores/SharedProjectEventCacheWriter.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/stores/SharedProjectCacheCompaction.hpp"

namespace dovede {

namespace {

std::int64_t highestSequence(const std::vector<SharedWorkspaceEventEnvelope>& events) {
    std::int64_t highest = 0;
    for (const auto& envelope : events) highest = std::max(highest, envelope.serverSequence);
    return highest;
}

}  // namespace

SharedProjectEventCacheWriter::SharedProjectEventCacheWriter(BackgroundExecutor& workers, LogSink log)
    : serial_(workers), log_(log ? std::move(log) : standardErrorLogSink()) {}

void SharedProjectEventCacheWriter::append(SharedProjectEventCacheStore to,
                                           std::vector<SharedWorkspaceEventEnvelope> newEnvelopes,
                                           std::int64_t priorCursor, std::string projectID, Completion completion) {
    serial_.submit([log = log_, to = std::move(to), newEnvelopes = std::move(newEnvelopes), priorCursor,
                    projectID = std::move(projectID), completion = std::move(completion)]() mutable {
        auto count = appendNow(to, newEnvelopes, priorCursor, projectID, log);
        if (completion) completion(count);
    });
}

void SharedProjectEventCacheWriter::replace(SharedProjectEventCacheStore in,
                                            std::vector<SharedWorkspaceEventEnvelope> events,
                                            std::int64_t latestSequence,
                                            std::optional<SharedProjectEventCacheEnvelope> expectedCache,
                                            std::int64_t acceptedCursor, ProjectBoardMode mode, std::string projectID,
                                            Completion completion) {
    serial_.submit([log = log_, in = std::move(in), events = std::move(events), latestSequence,
                    expectedCache = std::move(expectedCache), acceptedCursor, mode, projectID = std::move(projectID),
                    completion = std::move(completion)]() mutable {
        auto count = replaceNow(in, events, latestSequence, expectedCache, acceptedCursor, mode, projectID, log);
        if (completion) completion(count);
    });
}

std::optional<std::int64_t> SharedProjectEventCacheWriter::appendNow(
    const SharedProjectEventCacheStore& to, const std::vector<SharedWorkspaceEventEnvelope>& newEnvelopes,
    std::int64_t priorCursor, const std::string& projectID, const LogSink& log) {
    auto cached = to.load();
    if (!cached && priorCursor >= 1) {
        log(LogRecord{LogLevel::error, "Sync",
                       "shared_event_cache_unusable project=" + projectID +
                           " \u2014 skipping the append; the next from-zero reload replace-writes it."});
        return std::nullopt;
    }
    std::vector<SharedWorkspaceEventEnvelope> events = cached ? std::move(cached->events)
                                                              : std::vector<SharedWorkspaceEventEnvelope>{};
    std::unordered_set<WorkspaceEventID> known;
    for (const auto& envelope : events) known.insert(envelope.eventID);
    for (const auto& envelope : newEnvelopes) {
        if (known.insert(envelope.eventID).second) events.push_back(envelope);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.serverSequence < b.serverSequence; });

    const auto latest = highestSequence(events);
    const auto count = static_cast<std::int64_t>(events.size());
    if (!to.save(SharedProjectEventCacheEnvelope::made(latest, std::move(events)))) return std::nullopt;
    return count;
}

std::optional<std::int64_t> SharedProjectEventCacheWriter::replaceNow(
    const SharedProjectEventCacheStore& in, const std::vector<SharedWorkspaceEventEnvelope>& events,
    std::int64_t latestSequence, const std::optional<SharedProjectEventCacheEnvelope>& expectedCache,
    std::int64_t acceptedCursor, ProjectBoardMode mode, const std::string& projectID, const LogSink& log) {
    const auto current = in.load();
    if (current != expectedCache) return std::nullopt;  // the cache changed after the caller read it
    const auto cachedMaximum = current ? highestSequence(current->events) : 0;
    if (acceptedCursor < cachedMaximum && highestSequence(events) < cachedMaximum) return std::nullopt;

    const auto compacted = SharedProjectCacheCompaction::compact(events);
    const auto& persisted = SharedProjectCacheCompaction::validatedOrRaw(compacted, events, mode);
    if (persisted.size() < events.size()) {
        log(LogRecord{LogLevel::debug, "Sync",
                       "shared_cache_compacted project=" + projectID + " kept=" + std::to_string(persisted.size()) +
                           " of=" + std::to_string(events.size())});
    } else if (compacted.size() < events.size()) {
        log(LogRecord{LogLevel::error, "Sync",
                       "shared_cache_compaction_rejected project=" + projectID + " \u2014 persisting the raw list."});
    }

    const auto count = static_cast<std::int64_t>(persisted.size());
    if (!in.save(SharedProjectEventCacheEnvelope::made(latestSequence, persisted))) return std::nullopt;
    return count;
}

}  // namespace dovede
