/*
 * Exercises AgentWorkState::applying, which folds one AgentTaskChange into an optional current
 * record and yields either the next record or an AgentTaskValidationError. The helpers share one
 * path: apply forwards to the fold, accepted unwraps a success, and refusal turns either outcome
 * into text so that one string comparison covers both. Longer tests thread the record returned by
 * one change into the next call with a later instant, because a change dated before the last
 * report is refused. Expected errors are compared as exact strings, so they also pin which rule is
 * reported when several could apply.
 */
#include <gtest/gtest.h>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "support/AgentFixtures.hpp"

namespace dovede {
namespace agent_work_fold_tests {

namespace agent = testing::agent;
using agent::at;
using Change = AgentTaskChange;
using Error = AgentTaskValidationError;
using State = AgentWorkState;

// A current of std::nullopt stands for a task without a record. Enrolment needs exactly that, and
// the other kinds tried without a record come back as notEnrolled.
std::expected<State, Error> apply(const Change& change, const std::optional<State>& current, Instant when,
                                  std::string_view revision = "rev-new") {
    return State::applying(change, current, when, revision);
}

// Applies a change that must be accepted.
State accepted(const Change& change, const std::optional<State>& current, Instant when,
               std::string_view revision = "rev-new") {
    auto result = apply(change, current, when, revision);
    // ADD_FAILURE only records the failure. The fatal macros contain a bare return and cannot be
    // used in a function that returns a State, so the test goes on with a default record and later
    // expectations may fail as a consequence. Read the first message.
    if (!result) ADD_FAILURE() << "refused: " << result.error().description();
    return result ? *result : State{};
}

std::string refusal(const Change& change, const std::optional<State>& current, Instant when,
                    std::string_view revision = "rev-new") {
    auto result = apply(change, current, when, revision);
    // Success becomes the word "accepted", so a test can also use this helper to expect that a
    // change passes. Errors read either as a bare case such as "staleAttempt" or as
    // "invalidValue:" followed by the field.
    return result ? std::string("accepted") : result.error().description();
}

// Passes no unclaimed value, so a test that needs an unclaimed task sets that field on the result
// itself.
State enrolled(Instant when = at()) { return accepted(Change::enrolled(agent::executor()), std::nullopt, when, "rev-0"); }

// The running fixture after its attempt finished, not completed.
State finished() {
    State s = agent::completedState();
    // Both completion fields must go. A summary left on an open record fails validation as
    // invalidValue:completionSummary, and every change to such a record would then be refused.
    s.completedAt.reset();
    s.completionSummary.reset();
    return s;
}

TEST(AgentWorkFold, EnrolmentMakesAFreshRecord) {
    const State fresh = accepted(Change::enrolled(agent::executor("anything at all"),
                                                  AgentUnclaimed::from(AgentUnclaimed::How::ownerCreated)),
                                 std::nullopt, at(), "rev-0");
    // Starts from a default State, so the fields not assigned below are expected to keep their
    // defaults after enrolment. Both stamps take the instant of the enrolment itself.
    State expected;
    expected.executor = agent::executor("anything at all");
    expected.unclaimed = AgentUnclaimed::from(AgentUnclaimed::How::ownerCreated);
    expected.execution = AgentExecution::notStarted();
    expected.semanticUpdatedAt = at();
    expected.lastReportedAt = at();
    expected.revision = "rev-0";
    EXPECT_EQ(fresh, expected);
    EXPECT_EQ(fresh.validated(), AgentTaskValidation{});

    // An unclaimed value flagged as malformed is dropped, not refused: the enrolment succeeds and
    // the task simply counts as claimed.
    const State malformed =
        accepted(Change::enrolled(agent::executor(), AgentUnclaimed{std::nullopt, true}), std::nullopt, at());
    EXPECT_FALSE(malformed.unclaimed);

    EXPECT_EQ(refusal(Change::enrolled(agent::executor()), fresh, at(1)), "alreadyEnrolled");
    // Breaks two rules at once: the record already exists and the revision has 513 characters, one
    // above the limit of 512. The revision is reported, so it is checked before the clash with the
    // existing record.
    EXPECT_EQ(refusal(Change::enrolled(agent::executor()), fresh, at(1), std::string(513, 'r')),
              "invalidValue:revision");
    EXPECT_EQ(refusal(Change::enrolled(agent::executor()), std::nullopt, at(), " "), "invalidValue:revision");
    EXPECT_EQ(refusal(Change::enrolled(AgentExecutor{"", "x", std::nullopt}), std::nullopt, at()),
              "invalidValue:executorID");
    // An absent provider is fine, as the enrolments above show, but a present and empty one is
    // refused.
    EXPECT_EQ(refusal(Change::enrolled(AgentExecutor{"x", "x", ""}), std::nullopt, at()),
              "invalidValue:executorProvider");
    EXPECT_EQ(refusal(Change::outputRemoved("o1"), std::nullopt, at()), "notEnrolled");
    EXPECT_EQ(refusal(Change::providerReported("x", "codex"), std::nullopt, at()), "notEnrolled");
}

// semanticUpdatedAt follows changes to the content of the record, while lastReportedAt also
// follows reports that repeat what is already held. Provider, session and coordination updates
// move neither stamp, yet the revision is replaced in each case.
TEST(AgentWorkFold, WhichKindsMoveWhichStamps) {
    struct Case {
        const char* name;
        State base;
        Change change;
        bool movesSemantic;
        bool movesLastReport;
    };
    const State running = agent::runningState();
    const State done = finished();
    // Differs from the held plan in its coverage alone, which is enough to count as a change of
    // content.
    AgentPlan otherPlan = agent::plan();
    otherPlan.coverage = AgentCheckpointCoverage::partial;
    const std::string newRequestID = agent::requestIDNumber(7);
    // The session and the request carry at(40), and the request also carries "rev-new", because
    // the loop below applies each change with those values and a mismatch would be refused. Rows
    // named "same" or "repeated" send content the fixture already holds. Progress "Half way" with
    // c2 is such a repeat, whereas the same text without c2 alters the record and moves both
    // stamps.
    const Case cases[] = {
        {"provider report", agent::runningState(), Change::providerReported("agent-1", "codex"), false, false},
        {"session report", running, Change::sessionReported(agent::session(at(40))), false, false},
        {"coordination update", running,
         Change::coordinationUpdated(newRequestID, agent::request(at(40), "rev-new", newRequestID)), false, false},
        {"attempt start", done, Change::attemptStarted("a2", agent::executor()), true, true},
        {"attempt finish", running, Change::attemptFinished("a1", AgentAttemptOutcome::succeeded), true, true},
        {"new activity", running, Change::activityChanged("testing"), true, true},
        {"same activity", running, Change::activityChanged("working"), false, true},
        {"same plan", running, Change::planReplaced(agent::plan()), false, true},
        {"other plan", running, Change::planReplaced(otherPlan), true, true},
        {"checkpoint", running,
         Change::checkpointUpdated(AgentCheckpoint{"c2", "Map the columns", AgentCheckpointStatus::completed}), true,
         true},
        {"repeated progress", running, Change::progressReported("Half way", "c2"), false, true},
        {"progress without its checkpoint", running, Change::progressReported("Half way"), true, true},
        {"same output", running, Change::outputRecorded(agent::webOutput("o1")), false, true},
        {"output removal", running, Change::outputRemoved("o2"), true, true},
        {"completion", done, Change::completionChanged(true), true, true},
        {"reopening an open task", done, Change::completionChanged(false), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const State next = accepted(c.change, c.base, at(40));
        // A stamp that must not move is compared with the row's own base, since the running and
        // finished fixtures need not share their stamps. Applying at 40 s keeps a moved stamp
        // distinct from an old one.
        EXPECT_EQ(next.semanticUpdatedAt, c.movesSemantic ? at(40) : c.base.semanticUpdatedAt);
        EXPECT_EQ(next.lastReportedAt, c.movesLastReport ? at(40) : c.base.lastReportedAt);
        EXPECT_EQ(next.revision, "rev-new");
    }
}

TEST(AgentWorkFold, TimeMustNotRunBackwards) {
    const State running = agent::runningState();  // last report at 30 s
    // One millisecond before the last report. The bound is inclusive: a change at exactly 30 s
    // passes and one at 29.999 s is refused.
    const Instant justBefore = at(30).addingMicroseconds(-1000);
    EXPECT_EQ(refusal(Change::activityChanged("testing"), running, at(30)), "accepted");
    EXPECT_EQ(refusal(Change::activityChanged("testing"), running, justBefore), "invalidValue:timeRegression");
    // The session is stamped with the same early instant, so its binding to the change holds and
    // time is the only rule broken. Session and provider reports obey the clock even though they
    // move no stamp.
    EXPECT_EQ(refusal(Change::sessionReported(agent::session(justBefore)), running, justBefore),
              "invalidValue:timeRegression");
    EXPECT_EQ(refusal(Change::providerReported("agent-1", "codex"), running, justBefore),
              "invalidValue:timeRegression");
}

TEST(AgentWorkFold, AnInvalidStoredRecordRefusesEveryChange) {
    State broken = agent::runningState();
    // A kind of blanks breaks the stored record itself. The current record is validated before the
    // change is folded in, so the error names the stored field and not the change.
    broken.outputs[0].kind = " ";
    EXPECT_EQ(refusal(Change::activityChanged("testing"), broken, at(40)), "invalidValue:outputKind");
    // Taking away o1 does not get round the check: the removal is refused for the state of the
    // record it starts from.
    EXPECT_EQ(refusal(Change::outputRemoved("o1"), broken, at(40)), "invalidValue:outputKind");
}

TEST(AgentWorkFold, ProviderReports) {
    // The enrolled executor has the id agent-1 and no provider yet, so the first report can fill
    // the provider in.
    const State fresh = enrolled();
    const State codex = accepted(Change::providerReported("agent-1", "codex"), fresh, at(1));
    EXPECT_EQ(codex.executor.provider, "codex");
    // Repeating the held provider is accepted, while a different one is refused: once set, a
    // report cannot replace it. Starting an attempt can, because that replaces the whole executor.
    EXPECT_EQ(refusal(Change::providerReported("agent-1", "codex"), codex, at(2)), "accepted");
    EXPECT_EQ(refusal(Change::providerReported("agent-1", "claude"), codex, at(2)), "invalidValue:executorProvider");
    // Here no provider is held and the executor id matches, so the name itself is what gets
    // refused. Validation of a stored record is looser and takes any wording of up to 64
    // characters.
    EXPECT_EQ(refusal(Change::providerReported("agent-1", "gemini"), fresh, at(2)), "invalidValue:executorProvider");
    EXPECT_EQ(refusal(Change::providerReported("agent-2", "codex"), fresh, at(2)), "invalidValue:executorProvider");
}

// A session report must carry the instant of the change, needs a running attempt, and must keep
// the id of the session already held. Breaking any of the three gives the same sessionBinding
// error.
TEST(AgentWorkFold, SessionReportsBindToTheRunningAttempt) {
    State running = agent::runningState();
    AgentSession later = agent::session(at(40));
    later.chatTitle = "Importer";
    // The id is unchanged and only title and time differ, so the newer report replaces the held
    // session whole.
    EXPECT_EQ(accepted(Change::sessionReported(later), running, at(40)).session, later);
    // The session says 39 s while the change is applied at 40 s. Both lie after the last report,
    // so this is a mismatch between the two and not a regression of time.
    EXPECT_EQ(refusal(Change::sessionReported(agent::session(at(39))), running, at(40)), "invalidValue:sessionBinding");
    AgentSession other = agent::session(at(40));
    other.id = agent::otherSessionID;
    EXPECT_EQ(refusal(Change::sessionReported(other), running, at(40)), "invalidValue:sessionBinding");
    EXPECT_EQ(refusal(Change::sessionReported(agent::session(at(40))), finished(), at(40)),
              "invalidValue:sessionBinding");
    AgentSession bad = agent::session(at(40));
    // The binding is intact here, so the empty text is what is reported, under its own error.
    bad.namespace_ = "";
    EXPECT_EQ(refusal(Change::sessionReported(bad), running, at(40)), "invalidValue:sessionText");
    // A new attempt clears the session, so another session may then report.
    const State restarted = accepted(Change::attemptStarted("a2", agent::executor()), finished(), at(40));
    EXPECT_FALSE(restarted.session);
    EXPECT_EQ(accepted(Change::sessionReported(other), restarted, at(40)).session, other);
}

TEST(AgentWorkFold, CoordinationRequests) {
    const State fresh = enrolled();
    const std::string low = agent::requestIDNumber(1);
    const std::string high = agent::requestIDNumber(2);
    // The id must be well formed even for a withdrawal, where no request would be stored.
    EXPECT_EQ(refusal(Change::coordinationUpdated("request-1", std::nullopt), fresh, at(1)), "invalidValue:requestID");

    // Withdrawing from a record without requests leaves an empty, present list.
    const State withdrawn = accepted(Change::coordinationUpdated(low, std::nullopt), fresh, at(1));
    ASSERT_TRUE(withdrawn.requests);
    EXPECT_TRUE(withdrawn.requests->empty());

    // The higher id is filed first and the lower one second, yet the lower one ends up at index 0,
    // so the list does not follow the order of arrival.
    State s = accepted(Change::coordinationUpdated(high, agent::request(at(1), "r1", high)), fresh, at(1), "r1");
    s = accepted(Change::coordinationUpdated(low, agent::request(at(2), "r2", low)), s, at(2), "r2");
    ASSERT_EQ(s.requests->size(), 2u);
    EXPECT_EQ(s.requests->at(0).id, low);
    EXPECT_EQ(s.requests->at(1).id, high);

    // Each of the next three refusals breaks one link between request and change: first the
    // revision ("other" against "r3"), then the instant (2 s against 3 s), then the id (high
    // against low). All three share one error.
    EXPECT_EQ(refusal(Change::coordinationUpdated(low, agent::request(at(3), "other", low)), s, at(3), "r3"),
              "invalidValue:requestRevision");
    EXPECT_EQ(refusal(Change::coordinationUpdated(low, agent::request(at(2), "r3", low)), s, at(3), "r3"),
              "invalidValue:requestRevision");
    EXPECT_EQ(refusal(Change::coordinationUpdated(low, agent::request(at(3), "r3", high)), s, at(3), "r3"),
              "invalidValue:requestRevision");
    // A status of replied without the receipt and reply times and the answer is refused. Once
    // these are filled in below, the same request passes and replaces the held one at its place.
    auto answered = agent::request(at(3), "r3", low);
    answered.status = AgentRequestStatus::replied;
    EXPECT_EQ(refusal(Change::coordinationUpdated(low, answered), s, at(3), "r3"), "invalidValue:requestReceipt");

    answered.receivedAt = at(3);
    answered.repliedAt = at(3);
    answered.answer = "Yes";
    const State replied = accepted(Change::coordinationUpdated(low, answered), s, at(3), "r3");
    EXPECT_EQ(replied.requests->at(0), answered);
    const State removed = accepted(Change::coordinationUpdated(low, std::nullopt), replied, at(4));
    ASSERT_EQ(removed.requests->size(), 1u);
    EXPECT_EQ(removed.requests->at(0).id, high);

    // Filled directly, without the fold, with ids numbered 100 to 199. That reaches the limit of
    // 100 requests, so number 5 would be the 101st.
    State full = fresh;
    full.requests = std::vector<AgentCoordinationRequest>{};
    for (int i = 0; i < 100; ++i) full.requests->push_back(agent::request(at(), "r", agent::requestIDNumber(100 + i)));
    const std::string extra = agent::requestIDNumber(5);
    EXPECT_EQ(refusal(Change::coordinationUpdated(extra, agent::request(at(1), "r", extra)), full, at(1), "r"),
              "invalidValue:requests");
    // Number 100 is already in the full list, so the update replaces an entry and the count stays
    // at 100.
    const std::string kept = agent::requestIDNumber(100);
    EXPECT_EQ(refusal(Change::coordinationUpdated(kept, agent::request(at(1), "r", kept)), full, at(1), "r"),
              "accepted");
}

// Follows one record through two attempts. Each step depends on the one before it, so inserting or
// reordering steps also changes the attempt numbers and used ids expected further down.
TEST(AgentWorkFold, AttemptLifecycle) {
    State s = enrolled();
    // Set by hand so that the start below can be seen to claim the task.
    s.unclaimed = AgentUnclaimed::from(AgentUnclaimed::How::ownerCreated);
    EXPECT_EQ(refusal(Change::attemptFinished("a1", AgentAttemptOutcome::succeeded), s, at(1)), "noRunningAttempt");
    // 1441 is one minute above the limit of 1440, which is 24 hours. The interval is checked at
    // the start of an attempt just as it is for an activity change.
    EXPECT_EQ(refusal(Change::attemptStarted("a1", agent::executor(), 1441), s, at(1)),
              "invalidValue:reportWithinMinutes");
    EXPECT_EQ(refusal(Change::attemptStarted(" ", agent::executor()), s, at(1)), "invalidValue:attemptID");

    s = accepted(Change::attemptStarted("a1", agent::executor("codex"), 15), s, at(1));
    EXPECT_EQ(s.execution, AgentExecution::running("a1", 1, at(1)));
    EXPECT_EQ(s.reportWithinMinutes, 15);
    EXPECT_FALSE(s.unclaimed);
    EXPECT_EQ(s.executor.provider, "codex");
    EXPECT_EQ(refusal(Change::attemptStarted("a9", agent::executor()), s, at(2)), "attemptAlreadyRunning");
    // Even the id of the running attempt gets attemptAlreadyRunning. The running state is tested
    // before the reuse of ids, which shows up as staleAttempt only after the attempt has finished.
    EXPECT_EQ(refusal(Change::attemptStarted("a1", agent::executor()), s, at(2)), "attemptAlreadyRunning");
    EXPECT_EQ(refusal(Change::attemptFinished("a9", AgentAttemptOutcome::failed), s, at(2)), "staleAttempt");
    EXPECT_EQ(refusal(Change::attemptFinished("a1", AgentAttemptOutcome::failed, " "), s, at(2)),
              "invalidValue:finishSummary");

    // Gives the record an activity and something it waits on, next to the 15 minute interval from
    // the start, so that the finish has all three to clear.
    s = accepted(Change::activityChanged("waiting", std::nullopt, AgentWaitingOn::withNote("review")), s, at(2));
    s = accepted(Change::attemptFinished("a1", AgentAttemptOutcome::failed, "Tests fail", std::nullopt,
                                         AgentUnclaimed::from(AgentUnclaimed::How::agentReleased)),
                 s, at(3));
    EXPECT_EQ(s.execution,
              AgentExecution::finished("a1", 1, at(1), at(3), AgentAttemptOutcome::failed, std::string("Tests fail")));
    // Activity, waitingOn and the interval belong to a running attempt. A finished record that
    // kept an activity or an interval would fail validation as noRunningAttempt.
    EXPECT_FALSE(s.activity);
    EXPECT_FALSE(s.waitingOn);
    EXPECT_FALSE(s.reportWithinMinutes);
    EXPECT_EQ(s.unclaimed, AgentUnclaimed::from(AgentUnclaimed::How::agentReleased));
    EXPECT_EQ(s.validated(), AgentTaskValidation{});

    // a1 stays in the list of used ids after it has finished, so an id can never name a second
    // attempt of the same task.
    EXPECT_EQ(refusal(Change::attemptStarted("a1", agent::executor()), s, at(4)), "staleAttempt");
    s = accepted(Change::attemptStarted("a2", agent::executor()), s, at(4));
    // The number of an attempt equals the count of used ids: a1 and a2 make this number 2.
    EXPECT_EQ(s.execution, AgentExecution::running("a2", 2, at(4)));
    EXPECT_EQ(s.usedAttemptIDs, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_FALSE(s.executor.provider);  // replaced whole
    EXPECT_EQ(s.validated(), AgentTaskValidation{});

    // A malformed release leaves the task claimed.
    const State released = accepted(Change::attemptFinished("a2", AgentAttemptOutcome::succeeded, std::nullopt,
                                                            std::nullopt, AgentUnclaimed{std::nullopt, true}),
                                    s, at(5));
    EXPECT_FALSE(released.unclaimed);
}

TEST(AgentWorkFold, AttemptEdges) {
    // A valid record is never stamped before its attempt opened, so a finish dated before
    // the opening is caught as a regression of time first.
    EXPECT_EQ(refusal(Change::attemptFinished("a1", AgentAttemptOutcome::succeeded), agent::runningState(), at(9)),
              "invalidValue:timeRegression");
    // A completed task takes no new attempt until it is reopened. The finished record, which lacks
    // only the two completion fields, does accept a2 in other tests.
    EXPECT_EQ(refusal(Change::attemptStarted("a2", agent::executor()), agent::completedState(), at(40)),
              "invalidValue:attempt");
    EXPECT_EQ(refusal(Change::attemptStarted("a2", AgentExecutor{"x", "", std::nullopt}), finished(), at(40)),
              "invalidValue:executorLabel");
    // The attempt id may have at most 255 characters, so 256 is the first refused length.
    EXPECT_EQ(refusal(Change::attemptStarted(std::string(256, 'a'), agent::executor()), finished(), at(40)),
              "invalidValue:attemptID");
}

TEST(AgentWorkFold, Activity) {
    const State running = agent::runningState();  // reports within 30 minutes
    // Leaving the activity out clears it, but leaving the interval out keeps the held one, so 30
    // minutes survive.
    const State quiet = accepted(Change::activityChanged(std::nullopt), running, at(40));
    EXPECT_FALSE(quiet.activity);
    EXPECT_EQ(quiet.reportWithinMinutes, 30);
    EXPECT_EQ(accepted(Change::activityChanged("testing", 60), running, at(40)).reportWithinMinutes, 60);
    EXPECT_EQ(refusal(Change::activityChanged("testing", 14), running, at(40)), "invalidValue:reportWithinMinutes");
    EXPECT_EQ(refusal(Change::activityChanged(std::string(101, 'a')), running, at(40)), "invalidValue:activity");
    // Something to wait on is allowed only with the activity "waiting". With that activity it must
    // name a task or a note, and an empty value is refused as waitingOn.
    EXPECT_EQ(refusal(Change::activityChanged("working", std::nullopt, AgentWaitingOn::task("work.b")), running, at(40)),
              "invalidValue:waitingOnActivity");
    EXPECT_EQ(refusal(Change::activityChanged("waiting", std::nullopt, AgentWaitingOn{}), running, at(40)),
              "invalidValue:waitingOn");
    const State waiting =
        accepted(Change::activityChanged("waiting", std::nullopt, AgentWaitingOn::task("work.b")), running, at(40));
    EXPECT_EQ(waiting.waitingOn, AgentWaitingOn::task("work.b"));
    // A change of activity replaces what the task waits on as well, so leaving it out drops the
    // old value. The interval behaves the other way and is kept.
    EXPECT_FALSE(accepted(Change::activityChanged("working"), waiting, at(41)).waitingOn);
    EXPECT_EQ(refusal(Change::activityChanged("working"), finished(), at(40)), "noRunningAttempt");
    EXPECT_EQ(refusal(Change::activityChanged("working"), agent::completedState(), at(40)), "noRunningAttempt");
}

TEST(AgentWorkFold, PlanCheckpointsAndOutputs) {
    const State fresh = enrolled();
    // The record has no plan at all, which is reported in the same way as a plan that lacks the
    // checkpoint.
    EXPECT_EQ(refusal(Change::checkpointUpdated(AgentCheckpoint{"c1", "Read", AgentCheckpointStatus::completed}), fresh,
                      at(1)),
              "unknownCheckpoint");
    AgentPlan tooLong = agent::plan();
    // The copy repeats the id of the first checkpoint, and equal ids alone are enough for the
    // refusal. A plan of more than 50 checkpoints gives the same error.
    tooLong.checkpoints.push_back(tooLong.checkpoints[0]);
    EXPECT_EQ(refusal(Change::planReplaced(tooLong), fresh, at(1)), "invalidValue:checkpoints");

    State s = accepted(Change::planReplaced(agent::plan()), fresh, at(1));
    // An update only changes a checkpoint the plan already has. It never adds one; that takes a
    // new plan.
    EXPECT_EQ(refusal(Change::checkpointUpdated(AgentCheckpoint{"c9", "New", AgentCheckpointStatus::working}), s, at(2)),
              "unknownCheckpoint");
    EXPECT_EQ(refusal(Change::checkpointUpdated(AgentCheckpoint{"c1", " ", AgentCheckpointStatus::working}), s, at(2)),
              "invalidValue:checkpointTitle");
    s = accepted(Change::checkpointUpdated(AgentCheckpoint{"c2", "Map every column", AgentCheckpointStatus::completed}),
                 s, at(2));
    // The checkpoint is found by its id and replaced in place with both title and status, while
    // the plan's summary stays as it was.
    EXPECT_EQ(s.plan->checkpoints[1], (AgentCheckpoint{"c2", "Map every column", AgentCheckpointStatus::completed}));
    EXPECT_EQ(s.plan->summary, agent::plan().summary);

    State full = fresh;
    // Produces o0 to o99, so the number in an id equals its index. The checks on index 50 below
    // rely on that.
    for (int i = 0; i < 100; ++i) {
        std::string id = "o";
        id += std::to_string(i);
        full.outputs.push_back(agent::webOutput(id));
    }
    EXPECT_EQ(refusal(Change::outputRecorded(agent::webOutput("o100")), full, at(1)), "invalidValue:outputs");
    const State rerecorded =
        accepted(Change::outputRecorded(agent::webOutput("o50", "https://example.com/v2")), full, at(1));
    // Recording a held id again replaces the output where it stands. It keeps its index and does
    // not count towards the limit, unlike o100 above.
    EXPECT_EQ(rerecorded.outputs[50], agent::webOutput("o50", "https://example.com/v2"));
    EXPECT_EQ(refusal(Change::outputRecorded(agent::webOutput("o1", "http://example.com")), fresh, at(1)),
              "invalidValue:outputURL");

    const State removed = accepted(Change::outputRemoved("o50"), full, at(1));
    EXPECT_EQ(removed.outputs.size(), 99u);
    // Removal closes the gap and keeps the order: o51 moves from index 51 to 50, and 99 outputs
    // remain.
    EXPECT_EQ(removed.outputs[50].id, "o51");
    EXPECT_EQ(refusal(Change::outputRemoved("o50"), removed, at(2)), "unknownOutput");
}

TEST(AgentWorkFold, HandoffFold) {
    const State fresh = enrolled();
    // Before any attempt a hand-off belongs to attempt 0.
    State s = accepted(Change::progressReported("Started", std::nullopt,
                                                AgentHandoffReport{.branch = "b", .nextSteps = std::vector<std::string>{}}),
                       fresh, at(1));
    ASSERT_TRUE(s.handoff);
    // The report had an empty list of next steps, but the record holds none at all. A held empty
    // list would fail validation, so the fold has to turn it into an absent one.
    EXPECT_EQ(*s.handoff, (AgentHandoff{"b", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        at(1), 0}));
    EXPECT_EQ(s.validated(), AgentTaskValidation{});

    const State notesOnly = accepted(Change::progressReported("x", std::nullopt, AgentHandoffReport{.notes = ""}), s, at(2));
    // An empty text still counts as content, so the hand-off is kept. Each report replaces the
    // whole hand-off, which is why the branch from the earlier one is gone.
    EXPECT_EQ(notesOnly.handoff->notes, "");
    EXPECT_FALSE(notesOnly.handoff->branch);

    EXPECT_EQ(refusal(Change::progressReported("x", std::nullopt,
                                               AgentHandoffReport{.nextSteps = std::vector<std::string>(11, "s")}),
                      s, at(2)),
              "invalidValue:handoffNextSteps");
    EXPECT_EQ(refusal(Change::progressReported(" ", std::nullopt, AgentHandoffReport{.notes = "n"}), s, at(2)),
              "invalidValue:progress");
    EXPECT_EQ(refusal(Change::progressReported("x", "", std::nullopt), s, at(2)), "invalidValue:checkpointID");

    // Without a report the held hand-off stays; an empty report clears it.
    s = accepted(Change::attemptStarted("a1", agent::executor()), s, at(3));
    // The three finishes from here on all start from the same running record s, which none of them
    // alters. They show a hand-off kept, cleared and replaced.
    EXPECT_TRUE(accepted(Change::attemptFinished("a1", AgentAttemptOutcome::succeeded), s, at(4)).handoff);
    const State cleared =
        accepted(Change::attemptFinished("a1", AgentAttemptOutcome::succeeded, std::nullopt, AgentHandoffReport{}), s, at(4));
    EXPECT_FALSE(cleared.handoff);
    const State stamped = accepted(
        Change::attemptFinished("a1", AgentAttemptOutcome::succeeded, std::nullopt, AgentHandoffReport{.headSHA = "f"}),
        s, at(4));
    // The hand-off is stamped with the attempt being finished and the instant of the change. The
    // report itself carries neither.
    EXPECT_EQ(stamped.handoff->attemptNumber, 1);
    EXPECT_EQ(stamped.handoff->reportedAt, at(4));
}

TEST(AgentWorkFold, CompletionAndReopening) {
    const State running = agent::runningState();
    // The attempt has to be finished first; completing a task does not end a running attempt for
    // it.
    EXPECT_EQ(refusal(Change::completionChanged(true), running, at(40)), "invalidValue:completionWhileRunning");

    State open = finished();
    // Completion must clear this, since a completed record may not be unclaimed as well.
    open.unclaimed = AgentUnclaimed::from(AgentUnclaimed::How::agentReleased);
    EXPECT_EQ(refusal(Change::completionChanged(true, "\n"), open, at(40)), "invalidValue:completionSummary");
    const State done = accepted(Change::completionChanged(true, "Merged", AgentHandoffReport{.prURL = "#42"}), open, at(40));
    EXPECT_EQ(done.completedAt, at(40));
    EXPECT_EQ(done.completionSummary, "Merged");
    EXPECT_FALSE(done.unclaimed);
    EXPECT_EQ(done.handoff->prURL, "#42");
    EXPECT_EQ(done.handoff->attemptNumber, 1);
    EXPECT_EQ(done.validated(), AgentTaskValidation{});

    // Completing a completed task is accepted but keeps the first instant and summary: 40 s and
    // "Merged", not 41 s and "Merged twice".
    const State again = accepted(Change::completionChanged(true, "Merged twice"), done, at(41));
    EXPECT_EQ(again.completedAt, at(40));
    EXPECT_EQ(again.completionSummary, "Merged");

    // The summary passed along with a reopening is not stored. The reason comes from the note, and
    // the hand-off survives so that the next attempt can still read it.
    const State reopened = accepted(
        Change::completionChanged(false, "ignored", std::nullopt, AgentReopenNote::from("Needs docs")), done, at(42));
    EXPECT_FALSE(reopened.completedAt);
    EXPECT_FALSE(reopened.completionSummary);
    EXPECT_EQ(reopened.reopened, (AgentReopened{at(42), "Needs docs"}));
    EXPECT_EQ(reopened.handoff, done.handoff);
    EXPECT_EQ(reopened.validated(), AgentTaskValidation{});
    // An empty note still leaves a reopening stamp, only without a reason.
    EXPECT_EQ(accepted(Change::completionChanged(false, std::nullopt, std::nullopt, AgentReopenNote{}), done, at(42))
                  .reopened,
              (AgentReopened{at(42), std::nullopt}));

    // Completing again removes the reopening and takes the new instant. The old summary "Merged"
    // does not come back, as none was given this time.
    const State redone = accepted(Change::completionChanged(true), reopened, at(43));
    EXPECT_FALSE(redone.reopened);
    EXPECT_EQ(redone.completedAt, at(43));
    EXPECT_FALSE(redone.completionSummary);
}

}  // namespace agent_work_fold_tests
}  // namespace dovede
