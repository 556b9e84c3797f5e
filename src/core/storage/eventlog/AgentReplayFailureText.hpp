#pragma once

#include <string>

#include "core/models/agents/tasks/AgentReplayFailure.hpp"

namespace dovede {

// A readable text for a refusal of the agent task checks, which carry no sentence of
// their own except the policy's worded refusals ("Use Backlog, In Progress or Done for
// agent work."), which are returned as they are.
std::string agentReplayFailureText(const AgentReplayFailure& failure);

}  // namespace dovede
