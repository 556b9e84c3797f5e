/*
 * Builds and narrows the list of agent tasks behind the board. The filters and the lane query keep
 * the tasks in their given order, and both filters finish through `make`, so a board that is not
 * ready comes out without tasks whichever way it was produced.
 */
#include "core/models/agents/AgentBoardProjection.hpp"

#include <algorithm>

namespace dovede {

AgentBoardProjection AgentBoardProjection::make(AgentBoardAvailability availability, bool isStale,
                                                std::vector<AgentTaskProjection> tasks) {
    // Readiness is tested before `availability` is moved from in the next statement.
    if (!availability.isReady()) tasks.clear();
    return AgentBoardProjection{std::move(availability), isStale, std::move(tasks)};
}

AgentBoardProjection AgentBoardProjection::filtered(const std::optional<AgentProvider>& provider) const& {
    if (!provider) return make(availability, isStale, tasks);
    std::vector<AgentTaskProjection> kept;
    for (const auto& task : tasks) {
        if (task.work->executor.providerKind() == *provider) kept.push_back(task);
    }
    return make(availability, isStale, std::move(kept));
}

AgentBoardProjection AgentBoardProjection::filtered(const std::optional<AgentProvider>& provider) && {
    if (provider) {
        // Erases in place, so the kept tasks are moved rather than copied; the board this is
        // called on is left moved from.
        std::erase_if(tasks, [&](const AgentTaskProjection& task) { return task.work->executor.providerKind() != *provider; });
    }
    return make(std::move(availability), isStale, std::move(tasks));
}

std::vector<AgentTaskProjection> AgentBoardProjection::tasksIn(WorkLane lane) const {
    std::vector<AgentTaskProjection> inLane;
    for (const auto& task : tasks) {
        if (task.lane == lane) inLane.push_back(task);
    }
    return inLane;
}

std::vector<AgentProvider> AgentBoardProjection::providers() const {
    std::vector<AgentProvider> present;
    // Walking the cases rather than the tasks gives a fixed order and lists a provider once
    // however many tasks it has.
    for (const AgentProvider provider : allCases<AgentProvider>()) {
        const bool found = std::any_of(tasks.begin(), tasks.end(), [provider](const AgentTaskProjection& task) {
            return task.work->executor.providerKind() == provider;
        });
        if (found) present.push_back(provider);
    }
    return present;
}

}  // namespace dovede
