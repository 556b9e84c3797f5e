#pragma once

#include <string>

#include "core/models/agents/tasks/AgentReplayFailure.hpp"

namespace dovede::devserver {

// The sentence an agent or an owner reads when the agent task rules refuse what they
// sent: it names the rule.
std::string agentRuleSentence(const AgentReplayFailure& failure);

}  // namespace dovede::devserver
