/*
 * Holds the steps that reading a task and recording a change to it share. Reads go through the
 * project's log, which lends its state to a callback, and come out as a JSON document. Ownership
 * facts are gathered from that same state plus the stored workspace and members. A change becomes
 * one or two events: it is stamped first, then wrapped, then followed by a status move when the
 * board has to follow it.
 */
#include "devserver/agents/AgentTaskBatches.hpp"

#include <nlohmann/json.hpp>

#include "core/models/agents/tasks/AgentWorkStateJson.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::devserver::AgentTaskBatches {

std::string statusWord(WorkStatus status) {
    switch (lane(status)) {
        case WorkLane::backlog: return "backlog";
        case WorkLane::inProgress: return "in_progress";
        case WorkLane::done: return "done";
    }
    // Gives a value outside the three lanes a defined word, since control can leave the switch
    // without returning.
    return "backlog";
}

nlohmann::json taskDocument(const WorkItem& item, const AgentWorkState& work) {
    return {{"task_id", item.id.rawValue},
            {"title", item.title},
            {"revision", work.revision},
            {"status", statusWord(item.status)},
            {"agent_work", json::Codec<AgentWorkState>::encode(work)}};
}

std::optional<nlohmann::json> readTask(ProjectLogs& logs, const std::string& projectID, const WorkItemID& taskID) {
    std::optional<nlohmann::json> document;
    logs.inspect(projectID, [&](const ProjectState& state) {
        const auto item = state.snapshot.workItems.find(taskID);
        const auto work = state.snapshot.agentWorkByItemID.find(taskID);
        // Both lookups must hit: an item without agent work, or work without its item, leaves the
        // document empty, as an unknown task does.
        if (item != state.snapshot.workItems.end() && work != state.snapshot.agentWorkByItemID.end()) {
            document = taskDocument(item->second, work->second);
        }
    });
    return document;
}

AgentOwnershipBasis ownershipBasis(const ProjectState& state, const StoredWorkspace& workspace,
                                   const std::vector<StoredMember>& members) {
    AgentOwnershipBasis basis;
    basis.boardMode = state.boardMode;
    basis.recordedOwners = state.responsibility.owners();
    basis.folded = state.responsibility;
    if (state.boardMode == ProjectBoardMode::collective) {
        ProjectMembership membership;
        for (const auto& member : members) {
            // A member whose stored id does not parse is left out of the set, and the others still
            // count.
            if (auto id = UUID::parse(member.userID)) membership.activeMemberUserIDs.insert(*id);
        }
        membership.ownerUserID = UUID::parse(workspace.ownerUserID);
        basis.collective = AgentOwnershipBasis::Collective{state.responsibility, std::move(membership)};
    }
    return basis;
}

namespace {

// The server's own stamps on what a change carries: a session reports at the change's
// time, and a coordination request is updated then, under the change's revision (created
// then too, unless it replaces one).
void stamp(AgentTaskChange& change, Instant at, const std::string& revision, const AgentWorkState* current) {
    if (auto* session = std::get_if<AgentTaskChange::SessionReported>(&change.value)) {
        session->session.reportedAt = at;
    }
    auto* coordination = std::get_if<AgentTaskChange::CoordinationUpdated>(&change.value);
    if (!coordination || !coordination->request) return;
    auto& request = *coordination->request;
    request.updatedAt = at;
    request.revision = revision;
    // The server's time stands unless the loop finds a request with the same id. A request created
    // at 100 and replaced at 250 ends with createdAt 100 and updatedAt 250.
    request.createdAt = at;
    if (current && current->requests) {
        for (const auto& existing : *current->requests) {
            if (existing.id == request.id) request.createdAt = existing.createdAt;
        }
    }
}

}  // namespace

std::vector<WorkspaceEvent> changeEvents(const WorkItem& item, AgentTaskChange change,
                                         const WorkspaceCommandID& commandID, Instant at, WorkspaceIDGenerating& ids,
                                         const AgentWorkState* current) {
    std::optional<WorkStatus> move;
    if (const auto* completion = std::get_if<AgentTaskChange::CompletionChanged>(&change.value)) {
        // A move is made only when the status would really change: completing a task that is
        // already complete records the change alone.
        if (completion->completed && item.status != WorkStatus::complete) move = WorkStatus::complete;
        if (!completion->completed && item.status == WorkStatus::complete) move = WorkStatus::inMotion;
    }
    // The board's lane is the task's status: an agent that starts work on a waiting task
    // takes it into In Progress, as a person dragging the card would.
    if (std::holds_alternative<AgentTaskChange::AttemptStarted>(change.value) && lane(item.status) == WorkLane::backlog) {
        move = WorkStatus::inMotion;
    }
    const WorkspaceEventID eventID = ids.eventID();
    // Stamping needs the event's id, because a coordination request takes it as its revision, and
    // has to come before the change is moved into the event below.
    stamp(change, at, eventID.rawValue, current);
    std::vector<WorkspaceEvent> events;
    events.push_back(WorkspaceEvent::AgentTaskUpdated{eventID, commandID, at, item.id, std::move(change)});
    // The move has an event id of its own but shares the command id and time, which ties it to the
    // change it follows.
    if (move) events.push_back(WorkspaceEvent::ItemMoved{ids.eventID(), commandID, at, item.id, *move});
    return events;
}

}  // namespace dovede::devserver::AgentTaskBatches
