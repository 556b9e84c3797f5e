#pragma once

#include <optional>
#include <string>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"
#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {

// The viewer's choices on the agents board, with the locale and zone it is written in.
struct AgentBoardRequest {
    AgentDoneWindow doneWindow = AgentDoneWindow::day;
    std::optional<AgentProvider> provider;
    std::optional<WorkItemID> selectedTaskID;
    // An ICU locale identifier.
    std::string locale;
    TimeZone timeZone;

    friend bool operator==(const AgentBoardRequest&, const AgentBoardRequest&) = default;
};

}  // namespace dovede
