#pragma once

#include <optional>
#include <string>

#include "core/models/AgentDoneWindow.hpp"
#include "core/models/AgentProvider.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/support/TimeZone.hpp"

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
