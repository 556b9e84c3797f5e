#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/reducers/AgentTaskReplay.hpp"
#include "core/storage/caches/SharedProjectCacheCompaction.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"

namespace dovede {

namespace {

std::int64_t highestSequence(const std::vector<SharedWorkspaceEventEnvelope>& events) {
    std::int64_t highest = 0;
    for (const auto& envelope : events) highest = std::max(highest, envelope.serverSequence);
    return highest;
}

// The caller believes it holds events the disk does not have: only a reload from sequence
// zero may write the cache again.
std::optional<std::int64_t> refuseUnusable(const std::string& projectID, const LogSink& log) {
    log(LogRecord{LogLevel::error, "Sync",
                   "shared_event_cache_unusable project=" + projectID +
                       " \u2014 skipping the append; the next from-zero reload replace-writes it."});
    return std::nullopt;
}

// Writes `taken` (not cached yet, in sequence order, every one after the cached ones) over
// the closing of the file `known` describes. Answers the count after the append, none
// inside when nothing was written because a check or the disk failed, or none outside when
// the file is not the one `known` describes.
std::optional<std::optional<std::int64_t>> appendInPlace(SharedProjectEventCacheMemory& memory,
                                                         const SharedProjectEventCacheStore& to,
                                                         SharedProjectEventCacheMemory::Known known,
                                                         const std::vector<SharedWorkspaceEventEnvelope>& taken) {
    // The new envelopes go after every cached one, and the agent checks end a command's run
    // at the same places as over the whole list (the caller makes sure the first new
    // envelope starts a run): so the new envelopes are checked alone, against what the
    // cached ones ended in, and the whole list passes exactly when they pass.
    std::vector<WorkspaceEvent> payloads;
    payloads.reserve(taken.size());
    for (const auto& envelope : taken) payloads.push_back(envelope.payload);
    const bool batchSeenBefore = std::any_of(taken.begin(), taken.end(), [&](const auto& envelope) {
        return envelope.batchID && known.batchIDs.contains(*envelope.batchID);
    });
    if (batchSeenBefore || !AgentTaskReplay::validateGroups(taken) ||
        !AgentTaskReplay::validate(payloads, known.replayer->snapshot())) {
        memory.keep(to.url(), std::move(known));
        return std::optional<std::int64_t>();
    }

    const std::int64_t logVersion = WorkspaceEventLogEnvelope::schemaVersionAfter(known.eventLogVersion, payloads);
    const bool batched =
        known.batched || std::any_of(taken.begin(), taken.end(), [](const auto& e) { return e.batchID.has_value(); });
    // The closing states the version, so a version the new envelopes raise is written with it.
    const std::int64_t version = SharedProjectEventCacheEnvelope::schemaVersionFor(logVersion, batched);
    const std::int64_t latest = taken.back().serverSequence;
    const std::string oldTail = SharedProjectEventCacheStore::closing(known.fileLatestSequence, known.fileSchemaVersion);
    std::string newTail;
    for (const auto& envelope : taken) {
        newTail += ',';
        SharedProjectEventCacheStore::appendEnvelopeText(newTail, envelope);
    }
    newTail += SharedProjectEventCacheStore::closing(latest, version);

    auto replaced = to.replaceTail(known.length, oldTail, newTail);
    // A failed write leaves the file as it was; the next append reads it again.
    if (!replaced) return std::optional<std::int64_t>();
    if (*replaced != WorkspaceEventLogFile::TailReplacement::replaced) return std::nullopt;

    known.length += newTail.size() - oldTail.size();
    known.fileLatestSequence = latest;
    known.fileSchemaVersion = version;
    known.count += taken.size();
    known.highestSequence = latest;
    known.lastCommandID = taken.back().commandID;
    known.eventLogVersion = logVersion;
    known.batched = batched;
    for (const auto& envelope : taken) {
        known.eventIDs.insert(envelope.eventID);
        if (envelope.batchID) known.batchIDs.insert(*envelope.batchID);
    }
    for (const auto& payload : payloads) (void)known.replayer->apply(payload);
    const auto count = static_cast<std::int64_t>(known.count);
    if (const auto stamp = to.stamp(); stamp && stamp->size == known.length) {
        known.stamp = *stamp;
        memory.keep(to.url(), std::move(known));
    }
    return std::optional<std::int64_t>(count);
}

}  // namespace

SharedProjectEventCacheWriter::SharedProjectEventCacheWriter(BackgroundExecutor& workers, LogSink log)
    : serial_(workers), log_(log ? std::move(log) : standardErrorLogSink()) {}

void SharedProjectEventCacheWriter::append(SharedProjectEventCacheStore to,
                                           std::vector<SharedWorkspaceEventEnvelope> newEnvelopes,
                                           std::int64_t priorCursor, std::string projectID, Completion completion) {
    serial_.submit([log = log_, memory = memory_, to = std::move(to), newEnvelopes = std::move(newEnvelopes),
                    priorCursor, projectID = std::move(projectID), completion = std::move(completion)]() mutable {
        auto count = appendNow(*memory, to, newEnvelopes, priorCursor, projectID, log);
        if (completion) completion(count);
    });
}

void SharedProjectEventCacheWriter::replace(SharedProjectEventCacheStore in,
                                            std::vector<SharedWorkspaceEventEnvelope> events,
                                            std::int64_t latestSequence,
                                            std::optional<SharedProjectEventCacheEnvelope> expectedCache,
                                            std::int64_t acceptedCursor, ProjectBoardMode mode, std::string projectID,
                                            Completion completion) {
    serial_.submit([log = log_, memory = memory_, in = std::move(in), events = std::move(events), latestSequence,
                    expectedCache = std::move(expectedCache), acceptedCursor, mode, projectID = std::move(projectID),
                    completion = std::move(completion)]() mutable {
        auto count =
            replaceNow(*memory, in, events, latestSequence, expectedCache, acceptedCursor, mode, projectID, log);
        if (completion) completion(count);
    });
}

std::optional<std::int64_t> SharedProjectEventCacheWriter::appendNow(
    SharedProjectEventCacheMemory& memory, const SharedProjectEventCacheStore& to,
    const std::vector<SharedWorkspaceEventEnvelope>& newEnvelopes, std::int64_t priorCursor,
    const std::string& projectID, const LogSink& log) {
    using Known = SharedProjectEventCacheMemory::Known;
    std::optional<Known> known = memory.take(to);
    std::optional<SharedProjectEventCacheEnvelope> cached;
    if (!known) {
        auto loaded = to.loadChecked();
        if (!loaded && priorCursor >= 1) return refuseUnusable(projectID, log);
        if (loaded) {
            known = SharedProjectEventCacheMemory::learn(to, loaded->document, std::move(loaded->replayed));
            cached = std::move(loaded->document);
        }
    }

    if (known) {
        // The envelopes not cached yet, the first copy winning, in sequence order.
        std::vector<SharedWorkspaceEventEnvelope> taken;
        std::unordered_set<WorkspaceEventID> seen;
        for (const auto& envelope : newEnvelopes) {
            if (!known->eventIDs.contains(envelope.eventID) && seen.insert(envelope.eventID).second) {
                taken.push_back(envelope);
            }
        }
        std::stable_sort(taken.begin(), taken.end(),
                         [](const auto& a, const auto& b) { return a.serverSequence < b.serverSequence; });

        if (taken.empty() && known->fileLatestSequence == known->highestSequence) {
            // The document would be written again as it stands.
            const auto count = static_cast<std::int64_t>(known->count);
            memory.keep(to.url(), std::move(*known));
            return count;
        }
        if (known->appendsInPlace && !taken.empty() && taken.front().serverSequence > known->highestSequence &&
            taken.front().commandID != known->lastCommandID) {
            auto appended = appendInPlace(memory, to, std::move(*known), taken);
            if (appended) return *appended;
            // The file is not the one last read or written: it is read again and rewritten whole.
            cached.reset();
        }
    }

    // The whole document: the cached list (read now unless it was just read), the new
    // envelopes after it, sorted, checked and saved.
    if (!cached) {
        auto loaded = to.loadChecked();
        if (!loaded && priorCursor >= 1) return refuseUnusable(projectID, log);
        if (loaded) cached = std::move(loaded->document);
    }
    std::vector<SharedWorkspaceEventEnvelope> events =
        cached ? std::move(cached->events) : std::vector<SharedWorkspaceEventEnvelope>{};
    std::unordered_set<WorkspaceEventID> present;
    for (const auto& envelope : events) present.insert(envelope.eventID);
    for (const auto& envelope : newEnvelopes) {
        if (present.insert(envelope.eventID).second) events.push_back(envelope);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.serverSequence < b.serverSequence; });

    const auto latest = highestSequence(events);
    const auto count = static_cast<std::int64_t>(events.size());
    memory.forget(to.url());
    if (!to.save(SharedProjectEventCacheEnvelope::made(latest, std::move(events)))) return std::nullopt;
    return count;
}

std::optional<std::int64_t> SharedProjectEventCacheWriter::replaceNow(
    SharedProjectEventCacheMemory& memory, const SharedProjectEventCacheStore& in, const std::vector<SharedWorkspaceEventEnvelope>& events,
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
    memory.forget(in.url());
    if (!in.save(SharedProjectEventCacheEnvelope::made(latestSequence, persisted))) return std::nullopt;
    return count;
}

}  // namespace dovede
