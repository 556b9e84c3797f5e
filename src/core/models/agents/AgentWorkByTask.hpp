#pragma once

#include <unordered_map>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/types/SharedValue.hpp"

namespace dovede {

// The agents' work states of a project by task, each held once: the agents board's
// records share them (and their requests) instead of copying one per record.
using AgentWorkByTask = std::unordered_map<WorkItemID, SharedValue<AgentWorkState>>;

// The snapshot's work states, each copied once into a shared value.
inline AgentWorkByTask sharedAgentWork(const std::unordered_map<WorkItemID, AgentWorkState>& agentWork) {
    AgentWorkByTask shared;
    shared.reserve(agentWork.size());
    for (const auto& [id, work] : agentWork) shared.emplace(id, work);
    return shared;
}

}  // namespace dovede
