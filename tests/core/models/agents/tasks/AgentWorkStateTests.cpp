/*
 * Checks the answers that AgentWorkState derives from its fields, then its JSON form. Most tests
 * start from a newly enrolled state and set public fields directly, which allows combinations such
 * as a reopened record that is also completed. The derived answers are recomputed from the current
 * fields, so several tests change one state step by step and ask again; the order of those steps
 * matters.
 */
#include <gtest/gtest.h>

#include "core/models/agents/tasks/AgentWorkStateJson.hpp"
#include "support/AgentFixtures.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace agent_work_state_tests {

namespace agent = testing::agent;
using agent::at;

// Enrols the fixture executor on top of no earlier state, so the record is built by the same
// applying step that handles changes. The result is dereferenced without a check, which requires
// that the enrolment is accepted. The time at() and "rev-0" reappear in the expected JSON.
AgentWorkState fresh(std::optional<AgentUnclaimed> unclaimed = std::nullopt) {
    return *AgentWorkState::applying(AgentTaskChange::enrolled(agent::executor(), std::move(unclaimed)), std::nullopt,
                                     at(), "rev-0");
}

// A missing or malformed unclaimed record leaves the executor as the claimant. A readable record
// means unclaimed even if its word is unknown or absent; then just the reason is empty.
TEST(AgentWorkState, ClaimAndHolder) {
    struct Case {
        const char* name;
        std::optional<AgentUnclaimed> unclaimed;
        AgentClaim claim;
    };
    const AgentClaim claimed{AgentClaim::Claimed{agent::executor()}};
    const Case cases[] = {
        {"no record", std::nullopt, claimed},
        {"malformed record", AgentUnclaimed{std::nullopt, true}, claimed},
        {"known word", AgentUnclaimed::from(AgentUnclaimed::How::ownerStopped),
         AgentClaim{AgentClaim::Unclaimed{AgentUnclaimed::How::ownerStopped}}},
        {"unknown word", AgentUnclaimed{"borrowed", false}, AgentClaim{AgentClaim::Unclaimed{std::nullopt}}},
        {"no word", AgentUnclaimed{}, AgentClaim{AgentClaim::Unclaimed{std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AgentWorkState state = fresh();
        state.unclaimed = c.unclaimed;
        EXPECT_EQ(state.claim(), c.claim);
        // A holder must exist exactly when the claim is Claimed, so the two answers cannot drift
        // apart.
        EXPECT_EQ(state.holder().has_value(), std::holds_alternative<AgentClaim::Claimed>(c.claim.value));
    }
}

TEST(AgentWorkState, CompletionPrefersDone) {
    AgentWorkState state = fresh();
    EXPECT_EQ(state.completion(), AgentCompletion{AgentCompletion::Open{}});
    state.reopened = AgentReopened{at(1), "why"};
    EXPECT_EQ(state.completion(), AgentCompletion{AgentCompletion::Reopened{*state.reopened}});
    // The reopened mark is still set here, which shows that a completion time wins over it.
    state.completedAt = at(2);
    state.completionSummary = "Done";
    EXPECT_EQ(state.completion(), (AgentCompletion{AgentCompletion::Done{at(2), "Done"}}));
}

TEST(AgentWorkState, OwnerProgressAndPhase) {
    AgentWorkState state = agent::runningState();  // progress "Half way" on checkpoint c2
    EXPECT_EQ(state.latestProgressCheckpoint(), agent::plan().checkpoints[1]);
    EXPECT_EQ(state.ownerProgress(),
              (AgentOwnerProgress{AgentOwnerProgress::Latest{"Half way", agent::plan().checkpoints[1]}}));
    // An id that matches no checkpoint in the plan yields no checkpoint, but the progress text is
    // still reported without one.
    state.latestProgressCheckpointID = "elsewhere";
    EXPECT_FALSE(state.latestProgressCheckpoint());
    EXPECT_EQ(state.ownerProgress(), (AgentOwnerProgress{AgentOwnerProgress::Latest{"Half way", std::nullopt}}));
    state.latestProgressCheckpointID = "c2";
    // A completion summary replaces the latest progress, although completedAt is not set in this
    // state.
    state.completionSummary = "All done";
    EXPECT_EQ(state.ownerProgress(), (AgentOwnerProgress{AgentOwnerProgress::Result{"All done"}}));
    EXPECT_FALSE(fresh().ownerProgress());
}

// No list of requests stays no list, while a list that loses all its entries becomes an empty one.
TEST(AgentWorkState, RetainingRequests) {
    const std::unordered_set<WorkItemID> none;
    EXPECT_FALSE(fresh().retainingRequests(none).requests);

    AgentWorkState state = fresh();
    auto second = agent::request(at(), "rev", agent::requestIDNumber(2));
    second.targetTaskID = "work.other";
    state.requests = std::vector{agent::request(), second};
    EXPECT_EQ(state.retainingRequests(none).requests, std::vector<AgentCoordinationRequest>{});
    // Just the second request targets work.other. The id work.gone matches nothing and has no
    // effect.
    EXPECT_EQ(state.retainingRequests({WorkItemID("work.other"), WorkItemID("work.gone")}).requests,
              std::vector{second});
    // Ids are compared exactly: the leading space prevents a match.
    EXPECT_EQ(state.retainingRequests({WorkItemID(" work.other")}).requests, std::vector<AgentCoordinationRequest>{});
}

TEST(AgentWorkState, JSONOfAFreshRecordAndOfAFullOne) {
    EXPECT_EQ(
        testing::canonicalJSON(fresh(AgentUnclaimed::from(AgentUnclaimed::How::agentCreated))),
        R"({"execution":{"notStarted":{}},"executor":{"id":"agent-1","label":"Build agent"},"lastReportedAt":"2026-05-22T12:00:00Z","outputs":[],"revision":"rev-0","semanticUpdatedAt":"2026-05-22T12:00:00Z","unclaimed":{"how":"agentCreated"},"usedAttemptIDs":[]})");
    EXPECT_EQ(testing::roundTrip(fresh()), fresh());

    // Fills the optional fields together, including the malformed unclaimed record, so that a
    // field lost in writing or reading shows up as inequality.
    AgentWorkState full = agent::runningState();
    full.unclaimed = AgentUnclaimed{std::nullopt, true};
    full.waitingOn = AgentWaitingOn::withNote("n");
    full.completedAt = at(1);
    full.completionSummary = "s";
    full.reopened = AgentReopened{at(2), "r"};
    EXPECT_EQ(testing::roundTrip(full), full);
    EXPECT_EQ(std::hash<AgentWorkState>{}(testing::roundTrip(full)), std::hash<AgentWorkState>{}(full));

    auto encoded = json::encode(fresh());
    // A null optional field must read like a missing one. The outputs key is different: it is
    // required even when the list is empty, so erasing it below fails the decode.
    encoded["activity"] = nullptr;
    EXPECT_EQ(*json::decode<AgentWorkState>(encoded), fresh());
    encoded.erase("outputs");
    EXPECT_EQ(json::decode<AgentWorkState>(encoded).error().description, R"(No value associated with key "outputs".)");
}

}  // namespace agent_work_state_tests
}  // namespace dovede
