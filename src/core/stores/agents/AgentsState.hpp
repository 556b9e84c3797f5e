#pragma once

#include <cstdint>
#include <optional>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"
#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/agents/AgentReportsSync.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// The Agents board's interaction state: what the viewer chose on it and how far the
// project's agent data has been acquired.
struct AgentsState {
    // The board shows only tasks of this provider; none shows all.
    std::optional<AgentProvider> providerFilter;
    std::optional<WorkItemID> selectedTaskID;
    // The project whose agent board data has been acquired from the server.
    std::optional<ProjectID> acquiredProjectID;
    std::optional<AgentReportsSync> reportsSyncedAt;
    AgentDoneWindow doneWindow = AgentDoneWindow::day;

    friend bool operator==(const AgentsState&, const AgentsState&) = default;
};

}  // namespace dovede
