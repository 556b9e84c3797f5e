/*
 * Checks how an export run is planned from a saved state and the event history, and how that state
 * moves on once an answer or a failure comes back. The tests chain the steps as a run would:
 * P::plan picks the envelopes, P::applyAnswer or P::applyFailure makes a new state from the old
 * state and that plan, and the new state goes into the next P::plan. The state carries an
 * attempted cursor, a successful cursor and a list of event IDs to retry. Small builders number
 * the events, so expected results can be written as plain ID lists.
 */
#include <gtest/gtest.h>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/worldmodel/WorldModelExportPlanning.hpp"

namespace dovede {
namespace world_model_export_planning_tests {

using E = WorkspaceEvent;
namespace P = WorldModelExportPlanning;

// A fixed time lets lastSucceededAt be compared for equality without reading a clock.
const Instant at = Instant::fromUnixSeconds(std::int64_t{1'772'719'629});
const Person actor{PersonID("p1"), "Ann", "", std::nullopt};
const P::Exporter exporter{"ann@example.com", "proj", actor, "ann@example.com"};

// An exported event ("e<n>" completes a task) or, with `exported` false, one that is not.
WorkspaceEvent event(int n, bool exported = true) {
    const WorkspaceEventID id("e" + std::to_string(n));
    if (!exported) return E::PersonUpserted{id, WorkspaceCommandID("c"), at, actor};
    return E::ItemMoved{id, WorkspaceCommandID("c"), at, WorkItemID("t" + std::to_string(n)), WorkStatus::complete};
}

// IDs start at e1 and rise with the position, oldest first; a count of 0 gives an empty history.
std::vector<WorkspaceEvent> history(int count) {
    std::vector<WorkspaceEvent> events;
    for (int n = 1; n <= count; ++n) events.push_back(event(n));
    return events;
}

// Keeps the plan's order, so a comparison also fails when the right events are sent in the wrong
// order.
std::vector<std::string> sentIDs(const WorldModelExportPlan& plan) {
    std::vector<std::string> ids;
    for (const auto& envelope : plan.envelopes) ids.push_back(envelope.sourceEventID);
    return ids;
}

// An answer with the given verdict for each envelope of the plan, "accepted" by default.
WorldModelIngestionResponse answer(const WorldModelExportPlan& plan, std::map<std::string, std::string> verdicts = {},
                                   std::int64_t rejected = 0) {
    // The rejected count is set on its own, not derived from the verdicts, so a test can make the
    // two disagree.
    WorldModelIngestionResponse response;
    response.rejected = rejected;
    for (const auto& envelope : plan.envelopes) {
        const auto verdict = verdicts.find(envelope.sourceEventID);
        if (verdict != verdicts.end() && verdict->second.empty()) continue;  // no result at all
        response.results.push_back({envelope.sourceEventID, verdict == verdicts.end() ? "accepted" : verdict->second,
                                    std::nullopt, std::nullopt});
    }
    return response;
}

// Answers the plan as a single batch: 0 and the envelope count cover it from end to end.
WorldModelExportState answered(const WorldModelExportState& state, const WorldModelExportPlan& plan,
                               const WorldModelIngestionResponse& response) {
    return P::applyAnswer(state, plan, 0, plan.envelopes.size(), response, response.rejected, at);
}

TEST(WorldModelExportPlanning, AFirstCleanRunSendsEverythingAndMovesBothCursors) {
    auto events = history(3);
    // The unexported e9 goes between e1 and e2, so the plan has to skip an event in the middle and
    // still carry on to e3.
    events.insert(events.begin() + 1, event(9, false));
    WorldModelExportState state;
    state.lastError = "old";
    const auto plan = P::plan(state, events, exporter);
    EXPECT_EQ(sentIDs(plan), (std::vector<std::string>{"e1", "e2", "e3"}));
    const auto after = answered(state, plan, answer(plan));
    EXPECT_EQ(after.lastAttemptedSourceEventID, "e3");
    EXPECT_EQ(after.lastSuccessfullyExportedSourceEventID, "e3");
    EXPECT_TRUE(after.pendingRetrySourceEventIDs.empty());
    EXPECT_EQ(after.lastSucceededAt, at);
    EXPECT_FALSE(after.lastError.has_value());
    EXPECT_TRUE(P::plan(after, events, exporter).envelopes.empty());
}

TEST(WorldModelExportPlanning, AnEventNotDeliveredIsRetriedAndHoldsTheCursorBeforeIt) {
    const auto events = history(4);
    WorldModelExportState state;
    state.lastAttemptedSourceEventID = state.lastSuccessfullyExportedSourceEventID = "e1";
    const auto plan = P::plan(state, events, exporter);
    ASSERT_EQ(sentIDs(plan), (std::vector<std::string>{"e2", "e3", "e4"}));
    // The cursor here is the expected attempted cursor. The successful one follows it when nothing
    // is left to retry and otherwise stays at e1, even if e2 was delivered.
    struct Case {
        const char* name;
        std::map<std::string, std::string> verdicts;
        std::int64_t rejected;
        std::vector<std::string> retries;
        std::optional<std::string> cursor;
        std::optional<std::string> error;
    };
    // Retries come from the verdicts, the error from the rejected count. With e3 refused, e2 is
    // delivered and the attempted cursor stops there, although e4 was accepted too. "queued" with
    // a count of 0 gives a retry but no error; a count of 2 with each envelope accepted gives an
    // error but no retry, and the cursor reaches e4.
    const std::vector<Case> cases = {
        {"a duplicate counts as delivered", {{"e3", "duplicate"}}, 0, {}, "e4", std::nullopt},
        {"a refusal", {{"e3", "rejected"}}, 1, {"e3"}, "e2", "Data export rejected 1 event(s)."},
        {"no verdict at all", {{"e4", ""}}, 0, {"e4"}, "e3", std::nullopt},
        {"the first one refused", {{"e2", "queued"}}, 0, {"e2"}, "e1", std::nullopt},
        {"a rejected count without results", {}, 2, {}, "e4", "Data export rejected 2 event(s)."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto after = answered(state, plan, answer(plan, testCase.verdicts, testCase.rejected));
        EXPECT_EQ(after.pendingRetrySourceEventIDs, testCase.retries);
        EXPECT_EQ(after.lastAttemptedSourceEventID, testCase.cursor);
        EXPECT_EQ(after.lastSuccessfullyExportedSourceEventID, testCase.retries.empty() ? testCase.cursor : "e1");
        EXPECT_EQ(after.lastError, testCase.error);
        // The next run sends the retry again, and what follows it.
        if (!testCase.retries.empty()) {
            EXPECT_EQ(sentIDs(P::plan(after, events, exporter)).front(), testCase.retries.front());
        }
    }
}

TEST(WorldModelExportPlanning, AFailedPushKeepsTheCursorsAndRetriesTheWholeBatch) {
    const auto events = history(3);
    WorldModelExportState state;
    state.lastAttemptedSourceEventID = state.lastSuccessfullyExportedSourceEventID = "e1";
    // No event in the history has this ID, so it must drop out of the retry list instead of being
    // carried along for good.
    state.pendingRetrySourceEventIDs = {"gone"};
    const auto plan = P::plan(state, events, exporter);
    // The 400 characters also show that a stored error is cut to 300.
    const auto after = P::applyFailure(state, plan, 0, plan.envelopes.size(), std::string(400, 'x'));
    EXPECT_EQ(after.pendingRetrySourceEventIDs, (std::vector<std::string>{"e2", "e3"}));
    EXPECT_EQ(after.lastAttemptedSourceEventID, "e1");
    EXPECT_EQ(after.lastError, std::string(300, 'x'));
    EXPECT_FALSE(after.lastSucceededAt.has_value());
}

TEST(WorldModelExportPlanning, OnlyUnexportedNewEventsSendNothingAndAForeignCursorSendsAll) {
    auto events = history(2);
    WorldModelExportState state;
    state.lastAttemptedSourceEventID = "e2";
    events.push_back(event(3, false));
    EXPECT_TRUE(P::plan(state, events, exporter).envelopes.empty());
    // A cursor that matches no event gives no starting point, so planning begins at the start of
    // the history. The unexported e3 is still left out.
    state.lastAttemptedSourceEventID = "another project's event";
    EXPECT_EQ(sentIDs(P::plan(state, events, exporter)), (std::vector<std::string>{"e1", "e2"}));
}

// Two runs that overlap and whose answers come back in the opposite order: the late
// "all accepted" of the older run must not erase the newer run's undelivered event.
TEST(WorldModelExportPlanning, ALateAnswerOfAnOlderRunKeepsTheNewerRunsRetry) {
    auto events = history(3);
    WorldModelExportState state;
    // Both plans start from the same empty state, so e1 to e3 are in both and e4 is in the newer
    // one alone.
    const auto older = P::plan(state, events, exporter);
    events.push_back(event(4));
    const auto newer = P::plan(state, events, exporter);
    state = answered(state, newer, answer(newer, {{"e4", "rejected"}}, 1));
    // The older plan knows nothing of e4, so its answer may settle e1 to e3 but not clear that
    // retry. The attempted cursor stays at e3, before the undelivered event.
    state = answered(state, older, answer(older));
    EXPECT_EQ(state.pendingRetrySourceEventIDs, (std::vector<std::string>{"e4"}));
    EXPECT_EQ(state.lastAttemptedSourceEventID, "e3");
    const auto next = P::plan(state, events, exporter);
    EXPECT_EQ(sentIDs(next), (std::vector<std::string>{"e4"}));
    state = answered(state, next, answer(next));
    EXPECT_TRUE(state.pendingRetrySourceEventIDs.empty());
    EXPECT_EQ(state.lastSuccessfullyExportedSourceEventID, "e4");
}

TEST(WorldModelExportPlanning, AnEditWithTheCursorAtTheEndLooksAtTheNewEventsAlone) {
    auto events = history(10'000);
    WorldModelExportState state;
    state.lastAttemptedSourceEventID = "e10000";
    events.push_back(event(10'001));
    const auto plan = P::plan(state, events, exporter);
    EXPECT_EQ(sentIDs(plan), (std::vector<std::string>{"e10001"}));
    // Two visits leave room for the new event and the one at the cursor, so the cost does not grow
    // with the 10,000 events before it.
    EXPECT_EQ(plan.eventsVisited, 2u);
    // A retry kept behind the cursor by an older rule is still found, once.
    state.pendingRetrySourceEventIDs = {"e5", "gone"};
    EXPECT_EQ(sentIDs(P::plan(state, events, exporter)), (std::vector<std::string>{"e5", "e10001"}));
}

TEST(WorldModelExportPlanning, CutsAnErrorAtThreeHundredCharactersNeverInsideOne) {
    EXPECT_EQ(P::shortenedError("short"), "short");
    std::string accented;
    // In UTF-8 this letter takes two bytes: 301 of them are 602 bytes, and 300 whole characters
    // are 600. A limit counted in bytes would leave 300.
    for (int i = 0; i < 301; ++i) accented += "é";
    const std::string cut = P::shortenedError(accented);
    EXPECT_EQ(cut.size(), 600u);
    EXPECT_EQ(P::rejectionSentence(3), "Data export rejected 3 event(s).");
}

}  // namespace world_model_export_planning_tests
}  // namespace dovede
