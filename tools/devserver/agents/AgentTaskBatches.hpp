#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/responsibility/AgentOwnershipBasis.hpp"
#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/support/time/Instant.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/StoredMember.hpp"
#include "devserver/StoredWorkspace.hpp"

// What the owner's agent operations and the agents' reports share on this server: the
// documents a task is read as, who owns a task, and the events a change is recorded as.
namespace dovede::devserver::AgentTaskBatches {

// "backlog", "in_progress" or "done": the lane the status belongs to.
std::string statusWord(WorkStatus status);

// What a task with agent work reads as: "task_id", "title", "revision" (the agent work's
// revision), "status" (the lane's word) and "agent_work" (the work state itself).
nlohmann::json taskDocument(const WorkItem& item, const AgentWorkState& work);

// The document of the project's task, when it has agent work.
std::optional<nlohmann::json> readTask(ProjectLogs& logs, const std::string& projectID, const WorkItemID& taskID);

// The project's ownership facts as the server holds them.
AgentOwnershipBasis ownershipBasis(const ProjectState& state, const StoredWorkspace& workspace,
                                   const std::vector<StoredMember>& members);

// The events one change is recorded as: the change, stamped with the server's time and
// the event's revision where it carries them, followed by the status move a completion
// (to done) or its withdrawal (back to in progress) requires. `current` is the task's agent
// work, if any.
std::vector<WorkspaceEvent> changeEvents(const WorkItem& item, AgentTaskChange change,
                                         const WorkspaceCommandID& commandID, Instant at, WorkspaceIDGenerating& ids,
                                         const AgentWorkState* current);

}  // namespace dovede::devserver::AgentTaskBatches
