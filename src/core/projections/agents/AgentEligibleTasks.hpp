#pragma once

#include <cstdint>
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
// It points into the snapshot, the work states and the identifier set it was built
// from, and is valid only while they live unchanged.
class AgentEligibleTasks {
public:
    using Position = TextSlots::Slot;
    static constexpr Position none = TextSlots::none;

    struct Task {
        const WorkItemID* id = nullptr;
        const WorkItem* item = nullptr;
        // Null when agents have reported nothing on the task; else `*shared`.
        const AgentWorkState* work = nullptr;
        // The work state as the project holds it, for records to share.
        const SharedValue<AgentWorkState>* shared = nullptr;
        const Blocker* blocker = nullptr;
    };

    AgentEligibleTasks(const WorkspaceSnapshot& snapshot,
                       const AgentWorkByTask& agentWork,
                       const std::unordered_set<WorkItemID>& eligibleIDs);
    // It would point into values about to vanish.
    AgentEligibleTasks(WorkspaceSnapshot&&, const AgentWorkByTask&,
                       const std::unordered_set<WorkItemID>&) = delete;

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

private:
    const WorkspaceSnapshot* snapshot_;
    std::vector<Task> tasks_;
    TextSlots positions_;
};

}  // namespace dovede
