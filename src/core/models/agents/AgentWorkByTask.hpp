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

// The same, each sharing the value `previous` holds for its task when that is equal: a
// board rebuilt after a report on one task finds every other record's work state to be the
// very one it holds, and so checks it without comparing it.
inline AgentWorkByTask sharedAgentWork(const std::unordered_map<WorkItemID, AgentWorkState>& agentWork,
                                       const AgentWorkByTask& previous) {
    AgentWorkByTask shared;
    shared.reserve(agentWork.size());
    for (const auto& [id, work] : agentWork) {
        const auto held = previous.find(id);
        if (held != previous.end() && *held->second == work) {
            shared.emplace(id, held->second);
        } else {
            shared.emplace(id, work);
        }
    }
    return shared;
}

}  // namespace dovede
