/*
 * Tests the replay checks on agent work at three levels: events folded onto a snapshot, a snapshot
 * by itself, and a list of shared envelopes. Events are applied one at a time, but the fit between
 * a task's status and its agent record is judged at the end of each command. The snapshot cases
 * damage the common fixture in one way each. A recorded session is also walked command by command
 * to compare `validate` with a fold over the whole project. The envelope checks get no snapshot,
 * so they judge grouping alone.
 */
#include <gtest/gtest.h>

#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/eventlog/WorkspaceEventLogReading.hpp"
#include "support/AgentTaskFixture.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace agent_task_replay_tests {

using namespace agentfixture;
using Failure = std::expected<void, AgentReplayFailure>;

const Failure passes{};
// Two overloads, because a failure carries either a replay error or the validation error of the
// change that was refused. Comparing them tells a misfit between task and record from a change
// that could not apply.
Failure fails(AgentReplayError error) { return std::unexpected(AgentReplayFailure{error}); }
Failure fails(AgentTaskValidationError error) { return std::unexpected(AgentReplayFailure{std::move(error)}); }

// Other tests start from this fixture, so a failure here explains failures in them. No events and
// an empty snapshot must both pass.
TEST(AgentTaskReplay, FixtureHoldsTogether) {
    const auto s = snapshot();
    ASSERT_EQ(s.agentWorkByItemID.size(), 5u);
    EXPECT_TRUE(s.agentWorkByItemID.at(running).execution.isRunning());
    EXPECT_TRUE(s.agentWorkByItemID.at(done).completedAt.has_value());
    EXPECT_EQ(AgentTaskReplay::validateAggregate(s), passes);
    EXPECT_EQ(AgentTaskReplay::validate({}, s), passes);
    EXPECT_EQ(AgentTaskReplay::validateAggregate(WorkspaceSnapshot::empty()), passes);
}

TEST(AgentTaskReplay, AgentStatesAreJudgedAtTheEndOfEachCommand) {
    const auto s = snapshot();
    struct Case {
        const char* name;
        std::vector<WorkspaceEvent> events;
        Failure expected;
    };
    // The first two cases hold the same three changes. Under one command the move to Done may come
    // before the attempt is finished; under three, c.1 ends with a complete task whose attempt
    // still runs. A change that can't apply fails with its own validation error, so the later
    // start of attempt-9 doesn't help. In the last case c.1 leaves `done` in Backlog with its
    // completion still recorded, and c.2 only touches `plain`.
    const Case cases[] = {
        {"done with its attempt finished, one command",
         {moved("e.1", "c.1", running, WorkStatus::complete),
          agentUpdate("e.2", "c.1", running, AgentTaskChange::attemptFinished("attempt-1", AgentAttemptOutcome::succeeded), 10),
          agentUpdate("e.3", "c.1", running, AgentTaskChange::completionChanged(true), 10)},
         passes},
        {"the same three under three commands",
         {moved("e.1", "c.1", running, WorkStatus::complete),
          agentUpdate("e.2", "c.2", running, AgentTaskChange::attemptFinished("attempt-1", AgentAttemptOutcome::succeeded), 10),
          agentUpdate("e.3", "c.3", running, AgentTaskChange::completionChanged(true), 10)},
         fails(AgentReplayError::invalidAggregate)},
        {"a refused change fails even when a later event would make it apply",
         {agentUpdate("e.1", "c.1", idle, AgentTaskChange::attemptFinished("attempt-9", AgentAttemptOutcome::failed), 10),
          agentUpdate("e.2", "c.1", idle, AgentTaskChange::attemptStarted("attempt-9", executor), 10)},
         fails(AgentTaskValidationError::noRunningAttempt())},
        {"a change for a task without agent work", {agentUpdate("e.1", "c.1", plain, AgentTaskChange::completionChanged(true), 10)},
         fails(AgentTaskValidationError::notEnrolled())},
        {"a reopened task without the completion change",
         {moved("e.1", "c.1", done, WorkStatus::backlog)}, fails(AgentReplayError::invalidAggregate)},
        {"events of tasks without agent work", {moved("e.1", "c.1", plain, WorkStatus::waiting)}, passes},
        // Each command's tasks are judged, whichever way the event names them.
        {"deleting the task whose attempt runs",
         {WorkspaceEvent::WorkItemsDeleted{WorkspaceEventID("e.1"), WorkspaceCommandID("c.1"), at(10),
                                           {s.workItems.at(plain), s.workItems.at(running)}}},
         fails(AgentReplayError::invalidAggregate)},
        {"a broken task stays broken under a later command about another task",
         {moved("e.1", "c.1", done, WorkStatus::backlog), moved("e.2", "c.2", plain, WorkStatus::waiting)},
         fails(AgentReplayError::invalidAggregate)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AgentTaskReplay::validate(c.events, s), c.expected);
    }
}

// `validate` starts its fold from the records of the tasks the events name, not from the
// whole project; over every command of a real-shaped session, and over each command with
// one event left out (which breaks many agent runs), it must answer what a fold over the
// whole project answers.
TEST(AgentTaskReplay, AnEditIsJudgedAsAgainstTheWholeProject) {
    auto session = WorkspaceEventLogReading::decodeCurrentFile(testing::fixturePath("event-log/scripted-session.json"));
    ASSERT_TRUE(session) << session.error();
    const auto& events = session->events;
    auto whole = [](const std::vector<WorkspaceEvent>& run, const WorkspaceSnapshot& from) -> Failure {
        auto state = AgentTaskReplay::replayed(run, from);
        if (!state) return std::unexpected(state.error());
        return {};
    };
    // Holds the project as it stood before the current command. It takes in the complete run after
    // the checks, never a shortened variant, so each command is judged against the recorded
    // history.
    WorkspaceReducer::Replayer before(WorkspaceSnapshot::empty(), false);
    std::size_t runs = 0;
    std::size_t failing = 0;
    for (std::size_t start = 0; start < events.size();) {
        // A run is a stretch of neighbouring events with one command id: for ids c.1, c.1, c.2 the
        // first pass takes indexes 0 and 1, and the next starts at 2.
        std::size_t end = start + 1;
        while (end < events.size() && events[end].commandID() == events[start].commandID()) ++end;
        const std::vector<WorkspaceEvent> run(events.begin() + static_cast<std::ptrdiff_t>(start),
                                              events.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<std::vector<WorkspaceEvent>> variants = {run};
        // A run of three events gives four variants: the whole run and three of two events each. A
        // single event gets no shortened variant, as that would be an empty list.
        for (std::size_t left = 0; run.size() > 1 && left < run.size(); ++left) {
            auto shorter = run;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(left));
            variants.push_back(std::move(shorter));
        }
        for (const auto& variant : variants) {
            SCOPED_TRACE("command " + run.front().commandID().rawValue);
            // Both sides start from the same snapshot, and the failures themselves are compared,
            // not just whether one occurred.
            const Failure expected = whole(variant, before.snapshot());
            EXPECT_EQ(AgentTaskReplay::validate(variant, before.snapshot()), expected);
            ++runs;
            if (!expected) ++failing;
        }
        for (const auto& event : run) before.apply(event);
        start = end;
    }
    // Guards against an empty pass: a session with few events, or variants that are all accepted,
    // would satisfy the comparisons while proving little.
    EXPECT_GT(runs, 500u);
    EXPECT_GT(failing, 20u) << "the variants must include refused ones";
}

TEST(AgentTaskReplay, AggregateFitsEachAgentStateToItsTask) {
    struct Case {
        const char* name;
        void (*change)(WorkspaceSnapshot&);
        Failure expected;
    };
    // A missing task is accepted for a record that isn't running, but not while an attempt runs.
    // Status and completion must agree in both directions: a complete task needs a completion, and
    // an open task must have none. The blank revision shows that a record's own limits are checked
    // as well, with the validation error passed on.
    const Case cases[] = {
        {"running attempt on a complete task",
         [](WorkspaceSnapshot& s) { s.workItems.at(running).status = WorkStatus::complete; },
         fails(AgentReplayError::invalidAggregate)},
        {"running attempt on a missing task", [](WorkspaceSnapshot& s) { s.workItems.erase(running); },
         fails(AgentReplayError::invalidAggregate)},
        {"complete task without completion", [](WorkspaceSnapshot& s) { s.workItems.at(idle).status = WorkStatus::complete; },
         fails(AgentReplayError::invalidAggregate)},
        {"open task with a completion", [](WorkspaceSnapshot& s) { s.workItems.at(done).status = WorkStatus::inMotion; },
         fails(AgentReplayError::invalidAggregate)},
        {"missing task, not running", [](WorkspaceSnapshot& s) { s.workItems.erase(done); }, passes},
        {"state outside the model's limits", [](WorkspaceSnapshot& s) { s.agentWorkByItemID.at(idle).revision = " "; },
         fails(AgentTaskValidationError::invalidValue("revision"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh snapshot, so no change carries over to the next.
        auto s = snapshot();
        c.change(s);
        EXPECT_EQ(AgentTaskReplay::validateAggregate(s), c.expected);
    }
}

// Envelopes for the batch checks: a plain move or an agent update, with batch fields.
struct Env {
    // The rows of the envelope table fill this struct by position, so the order of the fields
    // matters to them.
    const char* eventID;
    std::int64_t sequence;
    const char* commandID = "c.1";
    std::optional<std::string> batchID = std::nullopt;
    std::optional<std::int64_t> ordinal = std::nullopt;
    std::optional<std::int64_t> count = std::nullopt;
    bool agent = false;
    const char* payloadEventID = nullptr;  // defaults to eventID
    const char* project = "20000000-0000-0000-0000-000000000000";
};

SharedWorkspaceEventEnvelope envelope(const Env& e) {
    // Lets a row give the payload another event id than the envelope, which is the mismatch one
    // case needs.
    const char* payloadID = e.payloadEventID ? e.payloadEventID : e.eventID;
    WorkspaceEvent payload = e.agent ? agentUpdate(payloadID, e.commandID, idle, AgentTaskChange::completionChanged(false))
                                     : moved(payloadID, e.commandID, idle, WorkStatus::inMotion);
    return SharedWorkspaceEventEnvelope(1, e.sequence, WorkspaceEventID(e.eventID), WorkspaceCommandID(e.commandID),
                                        *UUID::parse("10000000-0000-0000-0000-000000000000"), *UUID::parse(e.project),
                                        std::nullopt, "t", at(), std::move(payload), e.batchID, e.ordinal, e.count);
}

TEST(AgentTaskReplay, EnvelopeGroupsMustBeIntactAndBatchesWhole) {
    using AR = AgentReplayError;
    // An empty `{}` in the batch, ordinal or count place of a row means the field is absent, which
    // differs from an ordinal of 0.
    const std::optional<std::string> B = "batch-1";
    struct Case {
        const char* name;
        std::vector<Env> envelopes;
        std::expected<void, AR> expected;
    };
    const std::expected<void, AR> ok{};
    auto fail = [](AR error) { return std::expected<void, AR>(std::unexpected(error)); };
    // A batch that opens wrongly, reuses an earlier batch id or claims more envelopes than remain,
    // such as 3 with two left, is incomplete; a later envelope that doesn't match its opening one
    // is invalid. Sequences must rise but may have gaps, as 1 then 5. The integrity case breaks
    // both rules, since e.1 starts at ordinal 1 and e.2 repeats sequence 1, and must report the
    // envelope. An agent update outside a batch is refused, while a plain move is not.
    const Case cases[] = {
        {"empty", {}, ok},
        {"unbatched moves", {{"e.1", 1}, {"e.2", 5, "c.2"}}, ok},
        {"whole batch with an agent update", {{"e.1", 1, "c.1", B, 0, 2}, {"e.2", 2, "c.1", B, 1, 2, true}}, ok},
        {"repeated event id, rising sequence", {{"e.1", 1}, {"e.1", 2}}, fail(AR::invalidEnvelope)},
        {"equal sequences", {{"e.1", 1}, {"e.2", 1}}, fail(AR::invalidEnvelope)},
        {"event id differs from payload", {{"e.1", 1, "c.1", {}, {}, {}, false, "e.x"}}, fail(AR::invalidEnvelope)},
        {"integrity is checked before batches",
         {{"e.1", 1, "c.1", B, 1, 2}, {"e.2", 1}}, fail(AR::invalidEnvelope)},
        {"starts in the middle of a batch", {{"e.2", 2, "c.1", B, 1, 2}}, fail(AR::incompleteBatch)},
        {"count larger than what is left", {{"e.1", 1, "c.1", B, 0, 3}, {"e.2", 2, "c.1", B, 1, 3}},
         fail(AR::incompleteBatch)},
        {"count of zero", {{"e.1", 1, "c.1", B, 0, 0}}, fail(AR::incompleteBatch)},
        {"missing count", {{"e.1", 1, "c.1", B, 0, {}}}, fail(AR::incompleteBatch)},
        {"batch id opens a second batch",
         {{"e.1", 1, "c.1", B, 0, 1}, {"e.2", 2, "c.2", B, 0, 1}}, fail(AR::incompleteBatch)},
        {"second envelope of another command", {{"e.1", 1, "c.1", B, 0, 2}, {"e.2", 2, "c.2", B, 1, 2}},
         fail(AR::invalidEnvelope)},
        {"second envelope of another project",
         {{"e.1", 1, "c.1", B, 0, 2}, {"e.2", 2, "c.1", B, 1, 2, false, nullptr, "20000000-0000-0000-0000-000000000001"}},
         fail(AR::invalidEnvelope)},
        {"second envelope with ordinal 0", {{"e.1", 1, "c.1", B, 0, 2}, {"e.2", 2, "c.1", B, 0, 2}},
         fail(AR::invalidEnvelope)},
        {"second envelope outside the batch", {{"e.1", 1, "c.1", B, 0, 2}, {"e.2", 2}}, fail(AR::invalidEnvelope)},
        {"unbatched agent update", {{"e.1", 1, "c.1", {}, {}, {}, true}}, fail(AR::incompleteBatch)},
        {"unbatched envelope with a count", {{"e.1", 1, "c.1", {}, {}, 1}}, fail(AR::incompleteBatch)},
        {"unbatched envelope with an ordinal", {{"e.1", 1, "c.1", {}, 0, {}}}, fail(AR::incompleteBatch)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SharedWorkspaceEventEnvelope> envelopes;
        for (const auto& e : c.envelopes) envelopes.push_back(envelope(e));
        EXPECT_EQ(AgentTaskReplay::validateGroups(envelopes), c.expected);
    }
}

}  // namespace agent_task_replay_tests
}  // namespace dovede
