/*
 * Compares two folds of agent changes, one returning a new state and one editing the record it is
 * given. `Changes` draws each change from the record held so far, and the starting records put the
 * streams in different situations, from no record to full lists. Both copies start equal and must
 * stay equal, after a refusal too. The closing checks need enough accepted changes and each listed
 * refusal, so the odds in the generator are part of the test.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/models/agents/tasks/AgentReopenNote.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/reducers/AgentWorkFold.hpp"
#include "support/AgentFixtures.hpp"

// The fold in place checks only what a change brings and touches, trusting the record to
// be valid; the checked fold judges the whole record before every change. These tests
// drive both with the same long, mixed streams of changes, accepted and refused, and
// require the same outcome after every change.
namespace dovede {
namespace agent_work_fold_in_place_tests {

namespace agent = testing::agent;
using agent::at;
using Change = AgentTaskChange;
using State = AgentWorkState;

// Changes about one task, mostly ones the fold accepts, each kind now and then with a
// fault the fold refuses. They are drawn from what the record holds, so that attempts,
// sessions and requests line up often enough to be accepted.
class Changes {
public:
    // All draws come from one engine, so adding or moving a draw changes everything drawn after
    // it. The distribution's algorithm and the evaluation order of function arguments are left to
    // the implementation, so the same seed can give another stream on another toolchain.
    explicit Changes(unsigned seed) : random_(seed) {}

    Change next(const std::optional<State>& record, Instant when, const std::string& revision) {
        // Without a record, 70 percent of draws enrol and the rest meet the fold with nothing to
        // change. With one, 2 percent try to enrol again on top of it.
        if (record ? chance(2) : chance(70)) return enrolment();
        // The conditional yields a temporary copy, which the const reference keeps alive to the
        // end of the function. Without a record, the draws below read a default state.
        const State& held = record ? *record : State{};
        switch (pick(12)) {
        case 0: return provider(held);
        case 1: return session(held, when);
        case 2: return coordination(when, revision);
        case 3: return attemptStart();
        case 4: return attemptFinish(held);
        case 5: return activity();
        case 6: return planReplacement();
        case 7: return checkpoint();
        case 8: return progress();
        case 9: return outputRecording();
        case 10: return Change::outputRemoved(outputID());
        default: return completion();
        }
    }

    bool chance(int percent) { return pick(100) < percent; }
    // Both bounds of the distribution are inclusive, hence `count - 1`, and `count` must be at
    // least 1. `pick(100)` gives 0 to 99, so `chance(5)` holds for 0 to 4.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

private:
    Change enrolment() {
        return Change::enrolled(chance(90) ? agent::executor() : AgentExecutor{"", "Build agent", std::nullopt},
                                chance(30) ? std::optional(AgentUnclaimed::from(AgentUnclaimed::How::ownerCreated))
                                           : std::nullopt);
    }

    Change provider(const State& record) {
        static const char* const names[] = {"codex", "claude", "other", "gemini"};
        return Change::providerReported(chance(85) ? record.executor.id : "agent-x", names[pick(4)]);
    }

    Change session(const State& record, Instant when) {
        AgentSession s = agent::session(chance(90) ? when : when.addingSeconds(-1));
        // Later lines override earlier ones: a session that took the held id can still be given
        // the other id, and after that `x`.
        if (record.session && chance(80)) s.id = record.session->id;
        if (chance(20)) s.id = agent::otherSessionID;
        if (chance(5)) s.namespace_ = "";
        if (chance(3)) s.id = "x";
        return Change::sessionReported(s);
    }

    Change coordination(Instant when, const std::string& revision) {
        // The saturated record holds the requests numbered 100 to 199.
        std::string id = agent::requestIDNumber(chance(50) ? pick(8) : 100 + pick(8));
        if (chance(4)) return Change::coordinationUpdated("request-1", std::nullopt);
        if (chance(20)) return Change::coordinationUpdated(id, std::nullopt);
        AgentCoordinationRequest request = agent::request(when, revision, id);
        if (chance(5)) request.updatedAt = when.addingSeconds(-1);
        if (chance(5)) request.revision = "other";
        if (chance(5)) request.prompt = " ";
        if (chance(5)) request.status = AgentRequestStatus::replied;
        // Number 9 is outside both ranges drawn above, 0 to 7 and 100 to 107, so here the
        // request's own id differs from the id the change names.
        if (chance(3)) request.id = agent::requestIDNumber(9);
        return Change::coordinationUpdated(id, request);
    }

    std::string attemptID() { return chance(4) ? (chance(50) ? " " : std::string(256, 'a')) : "a" + std::to_string(pick(6)); }

    Change attemptStart() {
        AgentExecutor executor = agent::executor(chance(30) ? std::optional<std::string>("codex") : std::nullopt);
        if (chance(5)) executor.label = "";
        // The entries are split by index: 80 percent of draws take one of the first two, the rest
        // take 14 or 1441. Adding an entry means changing the index arithmetic below.
        static const std::optional<std::int64_t> minutes[] = {std::nullopt, 30, 14, 1441};
        return Change::attemptStarted(attemptID(), executor, minutes[chance(80) ? pick(2) : 2 + pick(2)]);
    }

    std::optional<AgentHandoffReport> handoff() {
        // Two of the eight draws give no report at all, which is distinct from a report with no
        // field set and from one with an empty step list and empty notes. Cases 4 and 5 are the
        // oversized ones: eleven steps and a 256-letter branch.
        switch (pick(8)) {
        case 0: return AgentHandoffReport{.branch = "feature/import"};
        case 1: return AgentHandoffReport{.headSHA = "f00d", .nextSteps = std::vector<std::string>{"Run the tests"}};
        case 2: return AgentHandoffReport{.nextSteps = std::vector<std::string>{}, .notes = ""};
        case 3: return AgentHandoffReport{};
        case 4: return AgentHandoffReport{.nextSteps = std::vector<std::string>(11, "step")};
        case 5: return AgentHandoffReport{.branch = std::string(256, 'b')};
        default: return std::nullopt;
        }
    }

    Change attemptFinish(const State& record) {
        // `attemptID` draws only a0 to a5 besides its faulty texts, so `a9` names an attempt that
        // no start in the stream opened. When the execution gives no id, `a1` is used.
        std::string id = chance(85) ? record.execution.attemptID().value_or("a1") : "a9";
        std::optional<std::string> summary;
        if (chance(30)) summary = chance(85) ? "Done" : " ";
        std::optional<AgentUnclaimed> unclaimed;
        if (chance(30)) {
            unclaimed = chance(70) ? AgentUnclaimed::from(AgentUnclaimed::How::agentReleased)
                                   : AgentUnclaimed{std::nullopt, true};
        }
        return Change::attemptFinished(id, chance(50) ? AgentAttemptOutcome::succeeded : AgentAttemptOutcome::failed,
                                       summary, handoff(), unclaimed);
    }

    Change activity() {
        // `waiting` is listed twice, so half of the names drawn from the table lead into the
        // `waitingOn` branch below.
        static const char* const names[] = {"working", "testing", "waiting", "waiting"};
        std::optional<std::string> name;
        if (chance(80)) name = names[pick(4)];
        if (chance(3)) name = std::string(101, 'a');
        std::optional<AgentWaitingOn> waitingOn;
        // The 5 percent puts a `waitingOn` on activities that aren't waiting. Within the switch,
        // case 2 fills neither or both of its parts, and the default leaves it unset even for
        // `waiting`.
        if (name == "waiting" || chance(5)) {
            switch (pick(4)) {
            case 0: waitingOn = AgentWaitingOn::task("work.b"); break;
            case 1: waitingOn = AgentWaitingOn::withNote("review"); break;
            case 2: waitingOn = chance(50) ? AgentWaitingOn{} : AgentWaitingOn{"work.b", "review"}; break;
            default: break;
            }
        }
        static const std::optional<std::int64_t> minutes[] = {std::nullopt, std::nullopt, 60, 15, 14, 1441};
        return Change::activityChanged(name, minutes[chance(85) ? pick(4) : 4 + pick(2)], waitingOn);
    }

    Change planReplacement() {
        AgentPlan plan = agent::plan();
        if (chance(40)) plan.coverage = AgentCheckpointCoverage::partial;
        if (chance(30)) plan.checkpoints.push_back({"c3", "Write the report", AgentCheckpointStatus::pending});
        // Repeats the first checkpoint, id included. The edits build on one another, so the blank
        // title below can land on this repeat.
        if (chance(4)) plan.checkpoints.push_back(plan.checkpoints.front());
        if (chance(3)) plan.checkpoints.back().title = " ";
        if (chance(3)) plan.summary = std::string(2001, 's');
        if (chance(2)) plan.checkpoints.resize(51, AgentCheckpoint{"c1", "Same", AgentCheckpointStatus::pending});
        return Change::planReplaced(plan);
    }

    Change checkpoint() {
        static const char* const ids[] = {"c1", "c2", "c3", "c9"};
        static const AgentCheckpointStatus statuses[] = {AgentCheckpointStatus::pending, AgentCheckpointStatus::working,
                                                         AgentCheckpointStatus::completed};
        return Change::checkpointUpdated({ids[pick(4)], chance(95) ? "Map the columns" : " ", statuses[pick(3)]});
    }

    Change progress() {
        // `Half way` fills two of the three usual places, so the same summary often comes twice
        // running. The entry at index 3 of each table is the rare one, taken in 5 percent of
        // draws.
        static const char* const summaries[] = {"Half way", "Still going", "Half way", " "};
        static const std::optional<std::string> checkpoints[] = {std::nullopt, "c1", "c2", ""};
        return Change::progressReported(summaries[chance(95) ? pick(3) : 3], checkpoints[chance(95) ? pick(3) : 3],
                                        chance(20) ? handoff() : std::nullopt);
    }

    // The saturated record holds the outputs o0 to o99; n-numbered ones are new to it.
    std::string outputID() { return (chance(60) ? "o" : "n") + std::to_string(pick(4)); }

    Change outputRecording() {
        AgentOutput output = chance(70) ? agent::webOutput(outputID(), chance(50) ? "https://example.com/pr/1"
                                                                                  : "https://example.com/pr/2")
                                        : AgentOutput{outputID(), "Screenshot", "image",
                                                      AgentOutputLocator::attachment("att-1")};
        // At most one fault is put in, in 4 draws of 25, so a refusal over the output's content
        // has a single cause.
        switch (pick(25)) {
        case 0: output.locator = AgentOutputLocator::web("http://example.com"); break;
        case 1: output.kind = " "; break;
        case 2: output.title = ""; break;
        case 3: output.id = ""; break;
        default: break;
        }
        return Change::outputRecorded(output);
    }

    Change completion() {
        std::optional<std::string> summary;
        if (chance(40)) summary = chance(90) ? "Merged" : "\n";
        std::optional<AgentReopenNote> reason;
        // Of 60 draws, 1 gives the blank reason, 8 a real one, 2 an empty note and 49 none. The
        // note is drawn apart from the completed flag, so it also comes with `true`.
        switch (pick(60)) {
        case 0: reason = AgentReopenNote{" "}; break;  // not meaningful; only a hand-made note holds that
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: reason = AgentReopenNote::from("Needs docs"); break;
        case 9: case 10: reason = AgentReopenNote{}; break;
        default: break;
        }
        return Change::completionChanged(chance(60), summary, chance(20) ? handoff() : std::nullopt, reason);
    }

    std::mt19937 random_;
};

State saturated() {
    // With 100 entries in each list, a draw such as output `n0` or request 3 asks for one more,
    // while `o2` or request 102 meets an entry already there.
    State s = agent::runningState();
    s.requests = std::vector<AgentCoordinationRequest>{};
    for (int i = 0; i < 100; ++i) s.requests->push_back(agent::request(at(5), "rev-r", agent::requestIDNumber(100 + i)));
    s.outputs.clear();
    for (int i = 0; i < 100; ++i) {
        std::string id = "o";
        id += std::to_string(i);
        s.outputs.push_back(agent::webOutput(id));
    }
    return s;
}

// Valid, though no fold leaves its requests out of order.
State unsortedRequests() {
    State s = agent::runningState();
    // Numbers 3, 6 and 104 all fall in the ranges `coordination` draws from, so changes hit these
    // very requests as well as numbers between them.
    s.requests = std::vector<AgentCoordinationRequest>{agent::request(at(5), "rev-r", agent::requestIDNumber(6)),
                                                       agent::request(at(5), "rev-r", agent::requestIDNumber(3)),
                                                       agent::request(at(5), "rev-r", agent::requestIDNumber(104))};
    return s;
}

State finished() {
    State s = agent::completedState();
    s.completedAt.reset();
    s.completionSummary.reset();
    return s;
}

std::string outcome(const AgentTaskValidation& result) {
    return result ? std::string("accepted") : result.error().description();
}

// Whether anything but the two stamps and the revision differs.
bool altered(State next, const State& before) {
    // `next` is taken by value, so levelling these three fields leaves the caller's state alone.
    next.semanticUpdatedAt = before.semanticUpdatedAt;
    next.lastReportedAt = before.lastReportedAt;
    next.revision = before.revision;
    return next != before;
}

TEST(AgentWorkFoldInPlace, MatchesTheCheckedFoldAfterEveryChangeOfMixedStreams) {
    struct Start {
        const char* name;
        std::optional<State> record;
    };
    const Start starts[] = {
        {"no record", std::nullopt},
        {"running", agent::runningState()},
        {"completed", agent::completedState()},
        {"finished", finished()},
        {"saturated", saturated()},
        {"requests out of order", unsortedRequests()},
    };
    std::set<std::string> refusals;
    int accepted = 0;
    for (const auto& start : starts) {
        if (start.record) {
            // The fold in place relies on a valid record, so a broken start would make the
            // comparison meaningless.
            ASSERT_EQ(outcome(start.record->validated()), "accepted") << start.name;
        }
        for (unsigned seed = 1; seed <= 12; ++seed) {
            Changes changes(seed);
            std::optional<State> checked = start.record;
            std::optional<State> inPlace = start.record;
            Instant when = at(40);
            for (int step = 0; step < 300; ++step) {
                SCOPED_TRACE(::testing::Message() << start.name << ", seed " << seed << ", change " << step);
                // The clock moves on by 0 to 2 seconds, or back by one in 5 percent of steps. A
                // refused change doesn't restore it: after 40, a step back gives 39, and an
                // ordinary next step gives 39, 40 or 41.
                when = changes.chance(5) ? when.addingSeconds(-1) : when.addingSeconds(changes.pick(3));
                std::string revision = "rev-" + std::to_string(step);
                if (changes.chance(2)) revision = changes.chance(50) ? " " : std::string(513, 'r');
                const Change change = changes.next(checked, when, revision);

                // `checked` keeps the state before the change for the comparisons below and is
                // replaced only at the end of the step, while `apply` edits `inPlace` directly.
                const auto next = State::applying(change, checked, when, revision);
                const std::string result = outcome(agentWorkFold::apply(change, inPlace, when, revision));
                // Fatal, since the next change is drawn from `checked` alone and later steps would
                // only carry the difference on.
                ASSERT_EQ(result, next ? std::string("accepted") : next.error().description());
                if (!next) {
                    refusals.insert(result);
                    ASSERT_EQ(inPlace, checked) << "a refused change must leave the record as it was";
                    continue;
                }
                ++accepted;
                ASSERT_EQ(inPlace, *next);
                if (checked) {
                    // These three kinds never move `semanticUpdatedAt`, even when they alter the
                    // record. The others move it only when something beyond the two stamps and the
                    // revision changed, so a report that changes nothing else keeps the old time.
                    const bool heartbeat = std::holds_alternative<Change::ProviderReported>(change.value) ||
                                           std::holds_alternative<Change::SessionReported>(change.value) ||
                                           std::holds_alternative<Change::CoordinationUpdated>(change.value);
                    const bool moves = !heartbeat && altered(*next, *checked);
                    EXPECT_EQ(next->semanticUpdatedAt, moves ? when : checked->semanticUpdatedAt);
                }
                checked = *next;
                // The fold keeps every rule of the record but the meaning of a reopen note,
                // which it stores as given.
                const bool meaninglessNote = checked->reopened && checked->reopened->reason &&
                                             !AgentReopenNote::meaningful(*checked->reopened->reason);
                // Once a blank note is accepted, the record fails this rule until a later change
                // replaces or removes the note, and the stream goes on with it meanwhile.
                EXPECT_EQ(outcome(checked->validated()), meaninglessNote ? "invalidValue:reopened" : "accepted");
            }
        }
    }
    EXPECT_GT(accepted, 5000);
    // Every refusal a change can meet, so each check of the fold in place is compared.
    const char* const expected[] = {
        "notEnrolled", "alreadyEnrolled", "attemptAlreadyRunning", "noRunningAttempt", "staleAttempt",
        "unknownCheckpoint", "unknownOutput", "invalidValue:revision", "invalidValue:timeRegression",
        "invalidValue:executorID", "invalidValue:executorLabel", "invalidValue:executorProvider",
        "invalidValue:session", "invalidValue:sessionText", "invalidValue:sessionBinding", "invalidValue:requestID",
        "invalidValue:request", "invalidValue:requestReceipt", "invalidValue:requestRevision", "invalidValue:requests",
        "invalidValue:attemptID", "invalidValue:attempt", "invalidValue:reportWithinMinutes",
        "invalidValue:finishSummary", "invalidValue:handoffBranch", "invalidValue:handoffNextSteps",
        "invalidValue:activity", "invalidValue:waitingOnActivity", "invalidValue:waitingOn", "invalidValue:plan",
        "invalidValue:checkpoints", "invalidValue:checkpointTitle", "invalidValue:checkpointID",
        "invalidValue:progress", "invalidValue:outputID", "invalidValue:outputTitle", "invalidValue:outputKind",
        "invalidValue:outputURL", "invalidValue:outputs", "invalidValue:completionWhileRunning",
        "invalidValue:completionSummary", "invalidValue:reopened",
    };
    // The set gathers refusals over all starts and seeds, so a label needs to be met only once.
    // Changing the odds, the seeds or the number of steps can lose a rare one.
    for (const char* label : expected) EXPECT_TRUE(refusals.contains(label)) << "no stream met " << label;
}

}  // namespace agent_work_fold_in_place_tests
}  // namespace dovede
