/*
 * Folds a history, oldest event first, into the file version it needs. The number starts at 4 and
 * no event lowers it. Every entry point goes through the same walk, so continuing from a known
 * version gives the same result as walking the joined list.
 */
#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"

#include <algorithm>

namespace dovede {

namespace {

constexpr std::int64_t highestVersion = 7;

// One step of the walk: the version after `event`, given the version before it.
std::int64_t versionAfter(std::int64_t version, const WorkspaceEvent& event) {
    const auto* update = event.getIf<WorkspaceEvent::AgentTaskUpdated>();
    if (!update) return version;
    // The maximum keeps a 6 reached earlier: a later agent change that names no provider leaves it
    // at 6, not 5.
    version = std::max<std::int64_t>(version, 5);
    const auto& change = update->change->value;
    if (std::holds_alternative<AgentTaskChange::ProviderReported>(change) ||
        std::holds_alternative<AgentTaskChange::SessionReported>(change) ||
        std::holds_alternative<AgentTaskChange::CoordinationUpdated>(change)) {
        return highestVersion;
    }
    const AgentExecutor* executor = nullptr;
    if (const auto* enrolled = std::get_if<AgentTaskChange::Enrolled>(&change)) executor = &enrolled->executor;
    if (const auto* started = std::get_if<AgentTaskChange::AttemptStarted>(&change)) executor = &started->executor;
    if (executor && executor->provider) version = 6;
    return version;
}

std::int64_t walk(std::int64_t version, const std::vector<WorkspaceEvent>& events) {
    for (const auto& event : events) {
        // Nothing raises the version further, and versionAfter relies on this stop: its plain
        // assignment of 6 would lower a 7.
        if (version == highestVersion) break;
        version = versionAfter(version, event);
    }
    return version;
}

}  // namespace

std::int64_t WorkspaceEventLogEnvelope::schemaVersionFor(const std::vector<WorkspaceEvent>& events) {
    return walk(4, events);
}

std::int64_t WorkspaceEventLogEnvelope::schemaVersionFor(const std::vector<WorkspaceEvent>& events,
                                                         const std::vector<WorkspaceEvent>& more) {
    return walk(walk(4, events), more);
}

std::int64_t WorkspaceEventLogEnvelope::schemaVersionAfter(std::int64_t version,
                                                           const std::vector<WorkspaceEvent>& more) {
    // `version` must be what the earlier history needs, since a higher one is carried on
    // unchanged.
    return walk(version, more);
}

}  // namespace dovede
