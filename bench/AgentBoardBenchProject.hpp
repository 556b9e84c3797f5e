// The agents board benchmarks' project: a shared project of agent tasks with a long
// assumption history, built once per size.
#pragma once

#include <cstdio>
#include <string>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/agents/AgentBoardInputs.hpp"
#include "core/support/types/SharedValue.hpp"

namespace agent_board_bench {

using namespace dovede;

// The fixed instant that the project's times are counted from, so the data does not depend on the
// clock. project() also uses it as the inputs' asOf and freshness.
inline const Instant base = Instant::fromReferenceSeconds(801144000);
// Serves as both the viewer's account and the recorded owner of the agent work, so the viewer owns
// all of it. The parse result is dereferenced at once, so the text must stay a valid UUID.
inline const UUID viewerUser = *UUID::parse("cccccccc-0000-4000-8000-000000000001");

// A work state of the inputs, however they hold it.
inline const AgentWorkState& stateOf(const AgentWorkState& work) { return work; }
// Overload resolution picks this one when the map holds shared values, so callers read a work
// state the same way from either kind of map.
inline const AgentWorkState& stateOf(const SharedValue<AgentWorkState>& work) { return *work; }

inline Instant minutes(int m) { return base.addingSeconds(60.0 * m); }

// Pads n with zeros to twelve digits: 12 gives 00000000-0000-4000-8000-000000000012. That is 36
// characters, which fit the buffer with their terminator. Equal numbers give equal IDs, which is
// how the requests below name another task's session.
inline std::string uuidText(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return text;
}

// A shared project with `agentTasks` agent tasks among twice as many tasks, 1,000
// assumptions linked to them, a history of `eventCount` events that creates, challenges,
// comments on and resolves the assumptions, and agent work with plans, outputs, blockers
// with mentions, requests between agents and dependencies.
inline AgentBoardInputs project(int agentTasks, int eventCount = 100000) {
    constexpr int assumptionCount = 1000;
    // Half the tasks get agent work, since the loop skips the odd ones. agentTasks must be at
    // least 1, because the assumptions below take remainders by taskCount.
    const int taskCount = agentTasks * 2;
    AgentBoardInputs inputs;
    WorkspaceSnapshot& snapshot = inputs.snapshot;
    const auto taskID = [](int i) { return WorkItemID("work." + std::to_string(i)); };
    const auto assumptionID = [](int a) { return AssumptionID("assumption." + std::to_string(a)); };
    for (int i = 0; i < taskCount; ++i) {
        WorkItem item;
        item.id = taskID(i);
        item.title = "Task " + std::to_string(i);
        item.summary = "Summary";
        // Among the even tasks, which carry agent work, numbers ending in 0 are complete, those
        // ending in 6 are backlog and those ending in 2, 4 or 8 are in motion.
        item.status = i % 5 == 0 ? WorkStatus::complete : i % 5 == 1 ? WorkStatus::backlog : WorkStatus::inMotion;
        // The minus applies before the remainder, which keeps its sign, so the offset stays
        // between 0 and -2999 minutes: task 3001 gets -1.
        item.updatedAt = minutes(-i % 3000);
        // Both links wrap at the end, so the dependencies form a ring: of 200 tasks, task 199
        // depends on 0 and 6.
        item.dependencyIDs = {taskID((i + 1) % taskCount), taskID((i + 7) % taskCount)};
        snapshot.workItems.emplace(item.id, item);
        inputs.eligibleIDs.insert(item.id);
        if (i % 2 == 1) continue;
        AgentWorkState work;
        // i is even here, so i % 40 yields at most 20 agents, all with even numbers. One agent can
        // come with either last value: agent.0 has claude at task 0 and codex at task 40.
        work.executor = AgentExecutor{"agent." + std::to_string(i % 40), "Agent " + std::to_string(i % 40),
                                      i % 3 ? std::optional<std::string>("codex") : std::optional<std::string>("claude")};
        work.semanticUpdatedAt = minutes(-(i % 2000));
        work.lastReportedAt = work.semanticUpdatedAt;
        work.revision = "r";
        AgentPlan plan;
        plan.coverage = AgentCheckpointCoverage::complete;
        for (int c = 0; c < 5; ++c) {
            plan.checkpoints.push_back({"c." + std::to_string(c), "Step " + std::to_string(c),
                                        c < 2 ? AgentCheckpointStatus::completed : AgentCheckpointStatus::pending});
        }
        work.plan = plan;
        for (int o = 0; o < 3; ++o) {
            work.outputs.push_back(AgentOutput{"o." + std::to_string(o), "Output", o ? "file" : "pull_request",
                                               AgentOutputLocator::web("https://example.com/" + std::to_string(o))});
        }
        // Backlog tasks take neither branch: they keep the plan and outputs but get no attempt,
        // session or request.
        if (item.status == WorkStatus::complete) {
            work.usedAttemptIDs = {"attempt.1"};
            work.execution = AgentExecution::finished("attempt.1", 1, work.semanticUpdatedAt.addingSeconds(-600),
                                                      work.semanticUpdatedAt, AgentAttemptOutcome::succeeded, std::nullopt);
            work.completedAt = work.semanticUpdatedAt;
        } else if (item.status == WorkStatus::inMotion) {
            work.usedAttemptIDs = {"attempt.1"};
            work.execution = AgentExecution::running("attempt.1", 1, work.semanticUpdatedAt.addingSeconds(-600));
            work.activity = "working";
            AgentSession session{uuidText(i), uuidText(1), "ns", "conversation", {}, {}, std::string("Chat"),
                                 std::string("Codex (desktop)"), work.lastReportedAt};
            work.session = session;
            AgentCoordinationRequest request;
            // i + 1 is odd while sessions are numbered by even i, so no request shares an ID with
            // a task's session.
            request.id = uuidText(i + 1);
            request.sourceSessionID = uuidText(i);
            // taskCount is even, so the target has agent work too. Of 200 tasks, work.4 asks
            // work.8, and the target session ID is built from the same number as that task's
            // session.
            request.targetTaskID = taskID((i + 4) % taskCount).rawValue;
            request.targetSessionID = uuidText((i + 4) % taskCount);
            request.prompt = "Please";
            request.createdAt = request.updatedAt = work.semanticUpdatedAt;
            request.revision = "1";
            work.requests = std::vector{request};
        }
        snapshot.agentWorkByItemID.emplace(item.id, work);
        inputs.agentWork.emplace(item.id, work);
        // Picks tasks 2, 12, 22 and so on, which are all in motion. The agent mentioned, agent.3,
        // executes no task here, as executors have even numbers.
        if (i % 10 == 2) {
            Blocker blocker;
            blocker.reason = "Waiting on the schema";
            blocker.mentions = std::vector{AgentMention::task(taskID((i + 2) % taskCount).rawValue),
                                           AgentMention::agent("agent.3")};
            snapshot.blockers.emplace(item.id, blocker);
        }
    }
    for (int a = 0; a < assumptionCount; ++a) {
        Assumption assumption;
        assumption.id = assumptionID(a);
        assumption.title = "Assumption " + std::to_string(a);
        assumption.createdAt = minutes(-5000);
        // The links may land on tasks without agent work: assumption 1 links tasks 7 and 13 once
        // there are that many.
        assumption.linkedWorkItemIDs = {taskID((a * 7) % taskCount), taskID((a * 13) % taskCount)};
        assumption.state = a % 4 ? AssumptionState::operating() : AssumptionState::challenged(ChallengeType::soft);
        assumption.mentions = std::vector{AgentMention::task(taskID((a * 3) % taskCount).rawValue)};
        snapshot.assumptions.emplace(assumption.id, assumption);
    }
    const WorkspaceCommandID command("command.bench");
    snapshot.eventHistory.reserve(eventCount);
    for (int e = 0; e < eventCount; ++e) {
        const AssumptionID id = assumptionID(e % assumptionCount);
        const WorkspaceEventID eventID("event." + std::to_string(e));
        // Events come one minute apart in history order. At the default count the last falls one
        // minute before base; more than 100,001 events would run past asOf.
        const Instant at = minutes(-100000 + e);
        // assumptionCount is even, so an event and its assumption are both even or both odd. Even
        // assumptions therefore get just challenges and odd ones just comments, 100 each at the
        // default count.
        if (e % 2) {
            snapshot.eventHistory.push_back(
                WorkspaceEvent::AssumptionCommented{eventID, command, at, id, ThreadEntryID("t"), std::nullopt, "c"});
        } else {
            snapshot.eventHistory.push_back(WorkspaceEvent::AssumptionChallenged{
                eventID, command, at, id, ChallengeID("ch"), ChallengeType::soft, std::nullopt, "why"});
        }
    }
    // As reduction leaves a snapshot: the assumptions' latest activity indexed beside the
    // history.
    snapshot.assumptionActivity.rebuild(snapshot.eventHistory);
    inputs.ownership.boardMode = ProjectBoardMode::personal;
    // Reads the agent work filled in above, so it has to follow the task loop.
    for (const auto& [id, work] : inputs.agentWork) inputs.ownership.recordedOwners.emplace(id, viewerUser);
    inputs.viewer = AgentViewer{AgentViewer::Account{viewerUser, PersonID("person.0"), true}};
    inputs.availability = AgentBoardAvailability::ready();
    inputs.freshness = AgentBoardFreshness::current(base);
    inputs.asOf = base;
    inputs.locale = "en_US";
    inputs.timeZone = TimeZone{"Europe/Berlin"};
    // Task 4 has agent work in motion. It exists from three agent tasks upward.
    inputs.selectedTaskID = taskID(4);
    std::vector<HeadsUpItem> rows;
    for (int a = 0; a < 200; ++a) {
        rows.emplace_back(HeadsUpItem::Ref::assumption(assumptionID(a)), HeadsUpItemKind::assumption, HeadsUpSentence(),
                          std::nullopt, std::string("Is it so?"), std::vector<std::string>{}, std::nullopt, 0);
    }
    // The reply viewer is built from inputs.viewer, so the viewer must be set before this.
    inputs.headsUp = HeadsUpRows{ReplyViewer{inputs.viewer, std::nullopt}, rows};
    return inputs;
}

}  // namespace agent_board_bench
