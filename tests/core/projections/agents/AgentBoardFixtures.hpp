/*
 * Builds agent work states and a small board world for tests to project. A state starts as claimed
 * work, and the running, finished and done helpers each take one by value and return it moved on,
 * so calls nest. World gathers items, work states and eligible ids; it can project a board itself,
 * or be turned into the inputs of a display make. Instants are offsets from referenceNow.
 */
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/agents/AgentBoardInputs.hpp"
#include "core/projections/agents/AgentTaskProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"

// Agent work states that pass validation, and a small board world to build them into.
namespace dovede::testing::agents {

using namespace snapshots;

// Negative minutes lie before referenceNow: t(-60) is 3600 seconds earlier, t(5) is 300 seconds
// later.
inline Instant t(std::int64_t minutes) { return referenceNow.addingSeconds(static_cast<double>(minutes) * 60.0); }

inline const std::string sessionA = "11111111-1111-4111-8111-111111111111";
inline const std::string sessionB = "22222222-2222-4222-8222-222222222222";
inline const std::string ownerUUID = "33333333-3333-4333-8333-333333333333";

// A claimed task that has not started: reported at `at`.
inline AgentWorkState work(std::string agentID = "agent.a", std::string label = "Agent A",
                           std::optional<std::string> provider = std::string("codex"), Instant at = t(-60)) {
    AgentWorkState w;
    w.executor = AgentExecutor{std::move(agentID), std::move(label), std::move(provider)};
    w.execution = AgentExecution::notStarted();
    w.semanticUpdatedAt = at;
    w.lastReportedAt = at;
    w.revision = "r1";
    return w;
}

// The attempt list is replaced, not extended, and its last id is the one running: number 3 gives
// attempt.1 to attempt.3 with attempt.3 open. The number must be at least 1, since back() needs a
// non-empty list.
inline AgentWorkState running(AgentWorkState w, std::int64_t number = 1, Instant openedAt = t(-120)) {
    w.usedAttemptIDs.clear();
    for (std::int64_t n = 1; n <= number; ++n) w.usedAttemptIDs.push_back("attempt." + std::to_string(n));
    w.execution = AgentExecution::running(w.usedAttemptIDs.back(), number, openedAt);
    return w;
}

// Ends the attempt only: completedAt stays as it was, and the summary belongs to the attempt
// rather than the task.
inline AgentWorkState finished(AgentWorkState w, AgentAttemptOutcome outcome, std::optional<std::string> summary = {},
                               Instant openedAt = t(-120), Instant endedAt = t(-90)) {
    w.usedAttemptIDs = {"attempt.1"};
    w.execution = AgentExecution::finished("attempt.1", 1, openedAt, endedAt, outcome, std::move(summary));
    return w;
}

inline AgentWorkState done(AgentWorkState w, Instant completedAt, std::optional<std::string> summary = {}) {
    // The attempt gets no summary, as the one passed in goes to the task. It lasts ten minutes:
    // completed at t(-20), it opened at t(-30).
    w = finished(std::move(w), AgentAttemptOutcome::succeeded, std::nullopt, completedAt.addingSeconds(-600),
                 completedAt);
    w.completedAt = completedAt;
    w.completionSummary = std::move(summary);
    // Keeps completedAt <= semanticUpdatedAt <= lastReportedAt by raising the later two, never
    // lowering them. Work reported at t(-60) and done at t(-20) ends with all three at t(-20). The
    // order matters, because the second check reads the value the first may have raised.
    if (w.semanticUpdatedAt < completedAt) w.semanticUpdatedAt = completedAt;
    if (w.lastReportedAt < w.semanticUpdatedAt) w.lastReportedAt = w.semanticUpdatedAt;
    return w;
}

inline AgentSession session(std::string id = sessionA, Instant reportedAt = t(-60),
                            std::optional<std::string> chat = std::nullopt,
                            std::optional<std::string> environment = std::nullopt) {
    AgentSession s;
    s.id = std::move(id);
    s.ownerID = ownerUUID;
    s.namespace_ = "ns";
    s.conversationID = "conversation";
    s.chatTitle = std::move(chat);
    s.environment = std::move(environment);
    s.reportedAt = reportedAt;
    return s;
}

// Request identifiers are UUIDs; the number picks one.
inline std::string requestID(int n) {
    // The text is 36 characters and a terminator, so 40 is enough. Zero padding keeps the last
    // group at twelve digits: 7 gives 000000000007. A negative number would put a minus sign
    // there.
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return text;
}

// The source is sessionA whichever task carries the request, and the same number gives the same
// id.
inline AgentCoordinationRequest request(int n, std::string target, std::string targetSession = sessionB,
                                        std::optional<std::string> blockerID = std::nullopt) {
    AgentCoordinationRequest r;
    r.id = requestID(n);
    r.sourceSessionID = sessionA;
    r.targetTaskID = std::move(target);
    r.targetSessionID = std::move(targetSession);
    r.prompt = "Can you share the schema?";
    r.blockerID = std::move(blockerID);
    r.createdAt = t(-100);
    r.updatedAt = t(-100);
    r.revision = "1";
    return r;
}

// A snapshot, the agents' work and the tasks the viewer may see.
struct World {
    snapshots::SnapshotBuilder builder;
    // Held apart from the builder; snapshot() joins the two.
    std::unordered_map<WorkItemID, AgentWorkState> agentWork;
    std::unordered_set<WorkItemID> eligible;

    World& item(WorkItem item, bool isEligible = true) {
        // The id is read before the item is moved into the builder. Passing false does not
        // withdraw an id made eligible earlier.
        if (isEligible) eligible.insert(item.id);
        builder.add(std::move(item));
        return *this;
    }
    World& agentTask(WorkItem item, AgentWorkState state, bool isEligible = true) {
        agentWork.insert_or_assign(item.id, std::move(state));
        // The parameter hides the method of the same name, hence this->.
        return this->item(std::move(item), isEligible);
    }

    WorkspaceSnapshot snapshot() const {
        WorkspaceSnapshot s = builder.build();
        s.agentWorkByItemID = agentWork;
        return s;
    }

    AgentBoardProjection board(std::optional<PersonID> viewer = std::nullopt,
                               std::optional<std::vector<HeadsUpItem>> headsUp = std::vector<HeadsUpItem>{},
                               std::unordered_map<std::string, AgentAttentionAction> actions = {},
                               std::optional<Instant> reportsKnownAt = std::nullopt) const {
        const WorkspaceSnapshot s = snapshot();
        const AgentWorkByTask shared = sharedAgentWork(agentWork);
        return AgentTaskProjectionFactory::board(AgentTaskProjectionFactory::BoardInput{
            s, shared, eligible, std::move(viewer), referenceNow, AgentBoardAvailability::ready(), false,
            reportsKnownAt, actions, std::move(headsUp)});
    }
};

// The board's inputs over `world` as `viewer` sees it, who owns every agent task of a
// personal board: ready, current, in English and UTC, without heads-up rows.
inline AgentBoardInputs boardInputsFor(const World& world, const UUID& viewer) {
    AgentBoardInputs inputs;
    inputs.snapshot = world.snapshot();
    // Taken from the same map as the snapshot's work states, so the two agree; a test that edits
    // one must edit the other.
    inputs.agentWork = sharedAgentWork(world.agentWork);
    inputs.eligibleIDs = world.eligible;
    inputs.ownership.boardMode = ProjectBoardMode::personal;
    // Plain tasks get no recorded owner.
    for (const auto& [id, state] : world.agentWork) inputs.ownership.recordedOwners.emplace(id, viewer);
    inputs.viewer = AgentViewer{AgentViewer::Account{viewer, PersonID("p.me"), true}};
    inputs.availability = AgentBoardAvailability::ready();
    inputs.freshness = AgentBoardFreshness::current(t(-1));
    inputs.asOf = referenceNow;
    inputs.locale = "en_US";
    inputs.timeZone = TimeZone::utc();
    // Copies the viewer, so it must follow the line that sets it. The rows are present but empty,
    // so a test can append to them.
    inputs.headsUp = HeadsUpRows{ReplyViewer{inputs.viewer, std::nullopt}, {}};
    return inputs;
}

// The reference points into the board, which must outlive it.
inline const AgentTaskProjection& taskOf(const AgentBoardProjection& board, const std::string& id) {
    for (const auto& task : board.tasks) {
        if (task.id.rawValue == id) return task;
    }
    throw std::runtime_error("no task " + id);
}

// Keeps the order of the tasks, so a comparison checks order too.
inline std::vector<std::string> idsOf(const std::vector<AgentTaskProjection>& tasks) {
    std::vector<std::string> ids;
    for (const auto& task : tasks) ids.push_back(task.id.rawValue);
    return ids;
}

}  // namespace dovede::testing::agents
