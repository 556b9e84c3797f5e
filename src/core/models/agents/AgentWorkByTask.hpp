#pragma once

#include <unordered_map>
#include <unordered_set>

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

// Takes the work states of `changed` again from the snapshot's into `held`, which holds
// every other task's as it is: a work state added, changed or dropped since is added,
// replaced or dropped; an equal one stays shared.
inline void retakeAgentWork(AgentWorkByTask& held, const std::unordered_map<WorkItemID, AgentWorkState>& agentWork,
                            const std::unordered_set<WorkItemID>& changed) {
    for (const auto& id : changed) {
        const auto now = agentWork.find(id);
        if (now == agentWork.end()) {
            held.erase(id);
            continue;
        }
        const auto was = held.find(id);
        if (was != held.end() && *was->second == now->second) continue;
        held.insert_or_assign(id, SharedValue<AgentWorkState>(now->second));
    }
}

}  // namespace dovede
