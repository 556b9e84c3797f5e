#pragma once

#include <optional>
#include <vector>

#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/agents/AgentBoardAvailability.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"

namespace dovede {

// The agents board of the open project: its availability, whether it shows saved
// reports, and its tasks in board order (none unless it is ready).
struct AgentBoardProjection {
    AgentBoardAvailability availability;
    bool isStale = false;
    std::vector<AgentTaskProjection> tasks;

    // Keeps the tasks only for a ready board.
    static AgentBoardProjection make(AgentBoardAvailability availability, bool isStale,
                                     std::vector<AgentTaskProjection> tasks);

    // The board kept to one provider's tasks, in board order; all of them without one.
    AgentBoardProjection filtered(const std::optional<AgentProvider>& provider) const&;
    // The same, moving the kept tasks out of this board instead of copying them.
    AgentBoardProjection filtered(const std::optional<AgentProvider>& provider) &&;
    std::vector<AgentTaskProjection> tasksIn(WorkLane lane) const;
    // The providers with at least one task, in the order of the provider cases.
    std::vector<AgentProvider> providers() const;

    friend bool operator==(const AgentBoardProjection&, const AgentBoardProjection&) = default;
};

}  // namespace dovede
