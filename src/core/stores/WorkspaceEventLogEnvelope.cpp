#include "core/stores/WorkspaceEventLogEnvelope.hpp"

#include <algorithm>

namespace dovede {

std::int64_t WorkspaceEventLogEnvelope::schemaVersionFor(const std::vector<WorkspaceEvent>& events) {
    std::int64_t version = 4;
    for (const auto& event : events) {
        const auto* update = event.getIf<WorkspaceEvent::AgentTaskUpdated>();
        if (!update) continue;
        version = std::max<std::int64_t>(version, 5);
        const auto& change = update->change.value;
        if (std::holds_alternative<AgentTaskChange::ProviderReported>(change) ||
            std::holds_alternative<AgentTaskChange::SessionReported>(change) ||
            std::holds_alternative<AgentTaskChange::CoordinationUpdated>(change)) {
            return 7;
        }
        const AgentExecutor* executor = nullptr;
        if (const auto* enrolled = std::get_if<AgentTaskChange::Enrolled>(&change)) executor = &enrolled->executor;
        if (const auto* started = std::get_if<AgentTaskChange::AttemptStarted>(&change)) executor = &started->executor;
        if (executor && executor->provider) version = 6;
    }
    return version;
}

}  // namespace dovede
