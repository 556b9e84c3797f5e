#pragma once

#include <cstdint>
#include <optional>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"
#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// The Agents board's interaction state: what the viewer chose on it. How far the
// project's agent data has been acquired, and when its reports were last synced, are the
// sync store's.
struct AgentsState {
    // The board shows only tasks of this provider; none shows all.
    std::optional<AgentProvider> providerFilter;
    std::optional<WorkItemID> selectedTaskID;
    AgentDoneWindow doneWindow = AgentDoneWindow::day;

    friend bool operator==(const AgentsState&, const AgentsState&) = default;
};

}  // namespace dovede
