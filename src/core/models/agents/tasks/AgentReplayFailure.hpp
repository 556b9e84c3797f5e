#pragma once

#include <variant>

#include "core/models/agents/tasks/AgentReplayError.hpp"
#include "core/models/agents/reports/AgentTaskValidationError.hpp"

namespace dovede {

// What the agent task checks refuse a list of events or a snapshot with: a change the
// task's agent state does not accept (or a rule of the agent model), or a list or snapshot
// whose agent state does not hold together.
using AgentReplayFailure = std::variant<AgentTaskValidationError, AgentReplayError>;

}  // namespace dovede
