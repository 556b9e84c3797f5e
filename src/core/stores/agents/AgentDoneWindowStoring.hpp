#pragma once

#include <optional>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"

namespace dovede {

// Where the agents board's done window is kept between launches.
class AgentDoneWindowStoring {
public:
    virtual ~AgentDoneWindowStoring() = default;

    // The stored window; nothing when none is stored.
    virtual std::optional<AgentDoneWindow> loadAgentDoneWindow() const = 0;
    virtual void saveAgentDoneWindow(AgentDoneWindow window) = 0;
};

}  // namespace dovede
