#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/assumptions/AssumptionActivityIndex.hpp"
#include "core/models/assumptions/Assumption.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/blockers/Meeting.hpp"
#include "core/models/blockers/MeetingID.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/TaskHistoryIndex.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandIndex.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Only declared here, so that adding an event kind does not rebuild every reader of a
// snapshot; files that look into `eventHistory`'s events include WorkspaceEvent.hpp.
struct WorkspaceEvent;

// The reduced state of one project: the fold of its events, rebuilt by replay and never
// stored.
struct WorkspaceSnapshot {
    std::unordered_map<PersonID, Person> people;
    std::unordered_map<WorkItemID, WorkItem> workItems;
    // At most one blocker per work item; no entry means no blocker.
    std::unordered_map<WorkItemID, Blocker> blockers;
    std::unordered_map<MeetingID, Meeting> meetings;
    std::unordered_map<AssumptionID, Assumption> assumptions;
    // From the task whose completion unblocks another to the task it unblocks.
    std::unordered_map<WorkItemID, WorkItemID> unblockingLinks;
    std::unordered_map<WorkItemID, std::vector<TaskAttachment>> attachmentsByWorkItem;
    // What agents have reported about each task they work on.
    std::unordered_map<WorkItemID, AgentWorkState> agentWorkByItemID;
    // Every event reduced into the snapshot, oldest first.
    std::vector<WorkspaceEvent> eventHistory;
    // The command identifiers of `eventHistory`, kept by reduction for the reducer's
    // guard against applying one command twice. Derived: it takes no part in equality
    // or hashing.
    WorkspaceCommandIndex commandIndex;
    // The latest activity of each assumption in `eventHistory`, kept by reduction for the
    // agents board. Derived, like `commandIndex`.
    AssumptionActivityIndex assumptionActivity;
    // Where each task and assumption is named in `eventHistory`, and its identifiers,
    // kept by reduction for the board. Derived, like `commandIndex`.
    TaskHistoryIndex taskHistory;

    // Defined where the event type is complete (WorkspaceSnapshot.cpp).
    WorkspaceSnapshot();
    WorkspaceSnapshot(const WorkspaceSnapshot&);
    WorkspaceSnapshot(WorkspaceSnapshot&&) noexcept;
    WorkspaceSnapshot& operator=(const WorkspaceSnapshot&);
    WorkspaceSnapshot& operator=(WorkspaceSnapshot&&) noexcept;
    ~WorkspaceSnapshot();

    static WorkspaceSnapshot empty();

    // Member by member, as `= default` (defined in WorkspaceSnapshot.cpp).
    friend bool operator==(const WorkspaceSnapshot&, const WorkspaceSnapshot&);
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceSnapshot);
