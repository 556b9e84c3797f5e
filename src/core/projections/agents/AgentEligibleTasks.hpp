#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/agents/AgentWorkByTask.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/text/TextSlots.hpp"

namespace dovede {

// The tasks of one agents board build that may be titled: the eligible identifiers the
// snapshot has a work item for, each with its work item, agent work state and blocker
// looked up once, sorted once by identifier text and numbered in that order. Every step
// of the build that walks the eligible tasks by text, or asks whether a reported
// identifier names a task it may title, reads this instead of sorting and hashing again.
// It holds the work states it was handed and points into the snapshot it was built from,
// and is valid only while that snapshot's tasks and blockers live unchanged; a build told
// that only some work states changed since keeps it and takes those again.
class AgentEligibleTasks {
public:
    using Position = TextSlots::Slot;
    static constexpr Position none = TextSlots::none;

    struct Task {
        const WorkItemID* id = nullptr;
        const WorkItem* item = nullptr;
        // Null when agents have reported nothing on the task; else `*shared`.
        const AgentWorkState* work = nullptr;
        // The work state as the project holds it, for records to share; null with `work`.
        const SharedValue<AgentWorkState>* shared = nullptr;
        const Blocker* blocker = nullptr;
    };

    AgentEligibleTasks(const WorkspaceSnapshot& snapshot,
                       const AgentWorkByTask& agentWork,
                       const std::unordered_set<WorkItemID>& eligibleIDs);
    // It would point into values about to vanish.
    AgentEligibleTasks(WorkspaceSnapshot&&, const AgentWorkByTask&,
                       const std::unordered_set<WorkItemID>&) = delete;
    // The tasks point into the table's own work states: a copy would point into these.
    AgentEligibleTasks(const AgentEligibleTasks&) = delete;
    AgentEligibleTasks& operator=(const AgentEligibleTasks&) = delete;
    AgentEligibleTasks(AgentEligibleTasks&&) = default;
    AgentEligibleTasks& operator=(AgentEligibleTasks&&) = default;

    // By identifier text, ascending.
    const std::vector<Task>& byText() const { return tasks_; }
    // The position in `byText` of the task with this identifier text; `none` when the
    // identifier is not eligible or the snapshot has no work item for it.
    Position find(std::string_view id) const { return positions_.find(id); }
    const Task* taskNamed(std::string_view id) const {
        const Position position = find(id);
        return position == none ? nullptr : &tasks_[position];
    }
    const WorkspaceSnapshot& snapshot() const { return *snapshot_; }

    // Takes the work states of `touched` again from `agentWork` (a task it no longer holds
    // has none), the snapshot's tasks and blockers being unchanged. Whether any of them
    // gained or lost its work state or moved to another agent, which the tagging step reads.
    bool retake(const AgentWorkByTask& agentWork, const std::unordered_set<WorkItemID>& touched);

private:
    const WorkspaceSnapshot* snapshot_;
    std::vector<Task> tasks_;
    // By position: the work state each task's `shared` points to.
    std::vector<std::optional<SharedValue<AgentWorkState>>> held_;
    TextSlots positions_;
};

}  // namespace dovede
