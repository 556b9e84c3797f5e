#include "core/projections/agents/AgentEligibleTasks.hpp"

#include <algorithm>

#include "core/models/workspace/IdentifierTextOrder.hpp"

namespace dovede {

AgentEligibleTasks::AgentEligibleTasks(const WorkspaceSnapshot& snapshot,
                                       const AgentWorkByTask& agentWork,
                                       const std::unordered_set<WorkItemID>& eligibleIDs)
    : snapshot_(&snapshot) {
    tasks_.reserve(eligibleIDs.size());
    for (const auto& id : eligibleIDs) {
        const auto item = snapshot.workItems.find(id);
        // The snapshot's own key, which outlives the identifier set a kept table was made with.
        if (item != snapshot.workItems.end()) {
            tasks_.push_back(Task{&item->first, &item->second, nullptr, nullptr, nullptr});
        }
    }
    // Identifiers are nearly always ASCII, where the text order is the order of the bytes:
    // one look at each identifier spares every comparison the same look.
    const bool ascii = std::all_of(tasks_.begin(), tasks_.end(), [](const Task& task) {
        return std::all_of(task.id->rawValue.begin(), task.id->rawValue.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    });
    if (ascii) {
        std::sort(tasks_.begin(), tasks_.end(),
                  [](const Task& lhs, const Task& rhs) { return lhs.id->rawValue < rhs.id->rawValue; });
    } else {
        std::sort(tasks_.begin(), tasks_.end(), [](const Task& lhs, const Task& rhs) {
            return identifier_text_order::less(lhs.id->rawValue, rhs.id->rawValue);
        });
    }
    positions_.reserve(tasks_.size());
    for (const Task& task : tasks_) positions_.slotOf(task.id->rawValue);
    // The work states and blockers are fewer than the eligible tasks: each is placed by
    // its identifier's position rather than every task looked up in both tables.
    held_.resize(tasks_.size());
    for (const auto& [id, work] : agentWork) {
        if (const Position position = find(id.rawValue); position != none) {
            tasks_[position].shared = &held_[position].emplace(work);
            tasks_[position].work = &tasks_[position].shared->get();
        }
    }
    for (const auto& [id, blocker] : snapshot.blockers) {
        if (const Position position = find(id.rawValue); position != none) tasks_[position].blocker = &blocker;
    }
}

bool AgentEligibleTasks::retake(const AgentWorkByTask& agentWork, const std::unordered_set<WorkItemID>& touched) {
    bool agentsMoved = false;
    for (const auto& id : touched) {
        const Position position = find(id.rawValue);
        if (position == none) continue;
        Task& task = tasks_[position];
        const auto now = agentWork.find(id);
        const AgentWorkState* before = task.work;
        if (now == agentWork.end()) {
            agentsMoved = agentsMoved || before != nullptr;
            held_[position].reset();
            task.shared = nullptr;
            task.work = nullptr;
            continue;
        }
        agentsMoved = agentsMoved || before == nullptr || before->executor.id != now->second->executor.id;
        task.shared = &held_[position].emplace(now->second);
        task.work = &task.shared->get();
    }
    return agentsMoved;
}

}  // namespace dovede
