/*
 * Replays a fixed event list through WorkspaceReducer::replay to get a snapshot. The list runs in
 * dependency order: tasks are created first, then blockers and the assumption that point at them,
 * then the agent updates. Below the task identifiers, small helpers each build one event, which a
 * test can append to the setup list or apply to the snapshot under its own event and command
 * identifiers.
 */
#pragma once

// A project whose tasks carry agent work in every state the agent task checks tell apart.
// Built by replaying events, so the agent states are the ones the model itself produces.

#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede::agentfixture {

using E = WorkspaceEvent;

// Times count from one fixed instant, never the real clock, so replays are reproducible; at(10) is
// 801144010 reference seconds.
inline Instant at(std::int64_t seconds = 0) {
    return Instant::fromReferenceSeconds(801144000).addingSeconds(seconds);
}
inline const AgentExecutor executor{"agent.codex", "Codex", std::string("codex")};

// Tasks: running (In Progress, attempt "attempt-1" running), idle (Backlog, enrolled, no
// attempt), done (complete, completion recorded), blocked (In Progress, with a blocker),
// assumed (In Progress, linked to a challenged assumption), plain (no agent work, with a
// blocker).
inline const WorkItemID running("work.running"), idle("work.idle"), done("work.done"), blocked("work.blocked"),
    assumed("work.assumed"), plain("work.plain");

inline WorkItem task(const WorkItemID& id, WorkStatus status) {
    WorkItem out;
    out.id = id;
    out.title = id.rawValue.str();
    out.status = status;
    out.updatedAt = at();
    return out;
}

// Defaults to the setup instant, while `moved` defaults to ten seconds after it; pass `seconds`
// when a test depends on which came first.
inline E agentUpdate(const char* eventID, const char* commandID, const WorkItemID& item, AgentTaskChange change,
                     std::int64_t seconds = 0) {
    return E::AgentTaskUpdated{WorkspaceEventID(eventID), WorkspaceCommandID(commandID), at(seconds), item,
                               std::move(change)};
}
inline E moved(const char* eventID, const char* commandID, const WorkItemID& item, WorkStatus status,
               std::int64_t seconds = 10) {
    return E::ItemMoved{WorkspaceEventID(eventID), WorkspaceCommandID(commandID), at(seconds), item, status};
}
inline E detailsUpdated(const char* eventID, const char* commandID, const WorkItemID& item, WorkStatus status) {
    // The texts are fixed and no dependency change is given, so calls differ only in identifiers
    // and status. The title sent is "Title", not the identifier text that `task` gave.
    return E::WorkItemDetailsUpdated{WorkspaceEventID(eventID), WorkspaceCommandID(commandID), at(10), item, "Title",
                                     "", status, "", std::nullopt};
}
inline E blockerCleared(const char* eventID, const char* commandID, const WorkItemID& item) {
    return E::BlockerCleared{WorkspaceEventID(eventID), WorkspaceCommandID(commandID), at(10), item};
}

inline std::vector<E> setupEvents() {
    // One string serves as both event and command identifier, so it must be unique within the
    // list.
    auto created = [](const char* id, const WorkItemID& item, WorkStatus status) {
        return E::WorkItemCreated{WorkspaceEventID(id), WorkspaceCommandID(id), at(), task(item, status)};
    };
    Blocker blocker;
    blocker.reason = "Waiting on review";
    blocker.title = "t";
    Assumption assumption;
    assumption.id = AssumptionID("assumption.1");
    assumption.title = "Vendor ships on time";
    assumption.createdAt = at();
    // The assumption is created already challenged, so no separate challenge event is needed.
    assumption.linkedWorkItemIDs = {assumed};
    assumption.state = AssumptionState::challenged(ChallengeType::hard);

    std::vector<E> events{
        created("setup.1", running, WorkStatus::inMotion),
        created("setup.2", idle, WorkStatus::backlog),
        created("setup.3", done, WorkStatus::complete),
        created("setup.4", blocked, WorkStatus::inMotion),
        created("setup.5", assumed, WorkStatus::inMotion),
        created("setup.6", plain, WorkStatus::backlog),
        E::BlockerUpdated{WorkspaceEventID("setup.7"), WorkspaceCommandID("setup.7"), at(), blocked, blocker},
        E::BlockerUpdated{WorkspaceEventID("setup.8"), WorkspaceCommandID("setup.8"), at(), plain, blocker},
        E::AssumptionCreated{WorkspaceEventID("setup.9"), WorkspaceCommandID("setup.9"), at(), assumption},
    };
    // Numbers the enrolments setup.10 (running) to setup.14 (assumed). `plain` is left out on
    // purpose: that is what keeps it free of agent work.
    int n = 10;
    for (const auto& item : {running, idle, done, blocked, assumed}) {
        const std::string id = "setup." + std::to_string(n++);
        events.push_back(agentUpdate(id.c_str(), id.c_str(), item, AgentTaskChange::enrolled(executor)));
    }
    // Comes after the enrolments. Every setup event carries the same instant, so position in the
    // list alone tells their order.
    events.push_back(agentUpdate("setup.20", "setup.20", running, AgentTaskChange::attemptStarted("attempt-1", executor)));
    events.push_back(agentUpdate("setup.21", "setup.21", done, AgentTaskChange::completionChanged(true)));
    return events;
}

inline WorkspaceSnapshot snapshot() { return WorkspaceReducer::replay(setupEvents()); }

}  // namespace dovede::agentfixture
