/*
 * Drives the sync side of a WorkspaceStore on a virtual clock and checks what it asks of the
 * server, what it records, and whom it notifies. A test sets up a store with a scripted API client
 * and a recording sync client, starts a coroutine on the store's task scope, drains the queue and,
 * where delays matter, advances the clock. It then reads the outcome, the fakes' counters and the
 * sync status. The delta poll is the centre: it asks for events above the binding's cursor and
 * hands new ones to the sync client, or falls back to a full reload. Stamps, counters and the
 * clock persist within a test, so table-driven tests either measure differences from a baseline or
 * build a new store for each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/models/sync/SyncCadence.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/sync/ForegroundPollLoop.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::testing {
namespace workspace_store_sync_polls_tests {

using Outcome = SharedRefreshOutcome;
using Reason = SyncRefreshSkipReason;

// The sequence also goes into the event and command ids, so envelopes with different sequences are
// distinct events: envelope(3) carries "event.3" and "command.3". The same UUID fills both id
// arguments, matching the project ids the tests put in their listings.
SharedWorkspaceEventEnvelope envelope(std::int64_t sequence) {
    return SharedWorkspaceEventEnvelope(1, sequence, WorkspaceEventID("event." + std::to_string(sequence)),
                                        WorkspaceCommandID("command." + std::to_string(sequence)), sharedWorkspaceID,
                                        sharedWorkspaceID, viewerUser, "workItemCreated", at(0),
                                        WorkspaceEvent(events::WorkItemCreated{}));
}

// A shared project "project.test" on a personal board whose board was acquired, signed
// in, with a server client and a recording sync client.
struct PollingStore {
    // Must stay the first member: shared is initialised from it, and members are destroyed in
    // reverse order, so the harness outlives the store built on it.
    StoreHarness harness;
    SharedStore shared{harness, WorkspaceSnapshot::empty(), ProjectBoardMode::personal};
    // Shorthands into shared, which has to be declared above them because references are bound in
    // declaration order.
    WorkspaceStore& store = *shared.store;
    FakeSharedWorkspaceSync& sync = *shared.sync;
    // Shared ownership lets a test go on scripting results and reading requests after the store
    // has been given the client.
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client = std::make_shared<FakeSharedWorkspaceAPIClient>();
    std::vector<LogRecord> logged;

    PollingStore() {
        servicesOf(store).account.setSharedAPIClient(client);
        // Without this the delta poll takes its other path, a full reload through the sync client,
        // and sends no events request.
        store.agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
        // The sink captures this, so a PollingStore has to stay where it was constructed; copying
        // or moving it would leave the sink writing to the old object.
        store.sync().setSyncLogSink([this](const LogRecord& record) { logged.push_back(record); });
    }

    // Runs the task to its end on the virtual clock, letting up to `seconds` pass.
    template <typename T>
    std::optional<T> run(Task<T> task, double seconds = 0) {
        // Stays empty if the task has not finished by the time the clock stops, so comparing the
        // returned optional with an Outcome also checks that the task completed.
        std::optional<T> result;
        store.tasks().start(std::move(task), [&result](T value) { result = std::move(value); });
        // Work that needs no delay finishes here. Advancing the clock comes second, so that a
        // timer the task sets on its first run already exists when time starts to pass.
        harness.queue.runUntilIdle();
        if (seconds > 0) harness.scheduler.advance(seconds, harness.queue);
        return result;
    }
    // Separate from run because a void result cannot be held in an optional. It lets no time pass,
    // so true means the task ended without waiting on the clock.
    bool runVoid(Task<void> task) {
        bool done = false;
        store.tasks().start(std::move(task), [&done] { done = true; });
        harness.queue.runUntilIdle();
        return done;
    }
};

// GoogleTest constructs a new fixture for each test, so counters, cursors and stamps start afresh
// there, though not between the cases inside one test.
struct SyncPollsTest : ::testing::Test, PollingStore {};

// The waits between the five runs are 2, 6, 18 and 30 seconds: each is three times the one before
// until 54 would be next, where 30 is used instead. Added up, they give the run times 0, 2, 8, 26
// and 56.
TEST_F(SyncPollsTest, TheRetryLoopWaitsByTheBackoffAndNeverRetriesASkip) {
    struct Case {
        const char* name;
        // One outcome is used per refresh, and once the script is empty the fake answers
        // refreshed. That is how the second case lands on its third run with two entries, and why
        // the first holds six failures for five runs: the loop must stop by its own limit, not
        // because the script ran out.
        std::deque<Outcome> script;
        std::vector<double> runsAt;
        Outcome outcome;
    };
    const auto failed = Outcome::failed();
    const std::vector<Case> cases{
        {"always failing: five runs", {failed, failed, failed, failed, failed, failed}, {0, 2, 8, 26, 56}, failed},
        {"fails twice, then lands", {failed, failed}, {0, 2, 8}, Outcome::refreshed()},
        {"a skip is not retried", {Outcome::skipped(Reason::noToken)}, {0}, Outcome::skipped(Reason::noToken)},
        {"a cancelled refresh is not retried", {Outcome::skipped(Reason::cancelled)}, {0},
         Outcome::skipped(Reason::cancelled)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock runs on from case to case, so run times are measured from the start of each
        // one.
        const Instant start = harness.scheduler.now();
        std::vector<double> runsAt;
        sync.refreshOutcomes = c.script;
        // Replaced on each pass, since it writes to locals that belong to that pass.
        sync.onRefresh = [&] { runsAt.push_back(harness.scheduler.now().secondsSince(start)); };
        // 120 seconds is well beyond the last expected run at 56, so a sixth attempt would have
        // time to show up in runsAt.
        EXPECT_EQ(run(store.sync().refreshSharedWorkspaceStateWithRecovery(), 120), c.outcome);
        EXPECT_EQ(runsAt, c.runsAt);
    }
}

// Uses a bare harness store, because PollingStore always comes with a sync client. The skip has to
// appear both as the outcome and in the status.
TEST(SyncPolls, TheRetryLoopWithoutASyncClientRecordsItsSkip) {
    StoreHarness harness;
    auto store = harness.make();
    std::optional<Outcome> outcome;
    store->tasks().start(store->sync().refreshSharedWorkspaceStateWithRecovery(),
                         [&outcome](Outcome value) { outcome = value; });
    harness.queue.runUntilIdle();
    EXPECT_EQ(outcome, Outcome::skipped(Reason::noClient));
    // Has to be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(store->sync().syncStatus().lastSkip);
    EXPECT_EQ(store->sync().syncStatus().lastSkip->reason, Reason::noClient);
}

TEST_F(SyncPollsTest, TheRetryLoopReadsTheStoresPolicyBeforeEachRetry) {
    // Three failures are scripted although two runs are expected, so it is the policy's limit that
    // ends the loop and the last outcome is still a failure.
    sync.refreshOutcomes = {Outcome::failed(), Outcome::failed(), Outcome::failed()};
    store.sync().setSyncRefreshBackoff(SyncRefreshBackoff{0, 3, 30, 1});
    // No seconds are passed to run, so the retry has to happen without the clock moving. If the
    // default two-second wait were still in force, the result would be empty.
    EXPECT_EQ(run(store.sync().refreshSharedWorkspaceStateWithRecovery()), Outcome::failed()) << "retried once, at once";
    EXPECT_EQ(sync.refreshCount, 2);
}

TEST_F(SyncPollsTest, TheForegroundTickRefreshesOnlyWhenArmedAndAlwaysPollsNotifications) {
    int notificationPolls = 0;
    // Counts the polls and finishes at once, so the tick under test can complete inside runVoid
    // without time passing.
    store.sync().setSharedNotificationPoll([&]() -> Task<void> {
        ++notificationPolls;
        co_return;
    });
    EXPECT_TRUE(runVoid(store.sync().pollSharedForeground()));
    EXPECT_EQ(sync.refreshCount, 0) << "nothing was skipped";
    EXPECT_EQ(notificationPolls, 1);

    // A skip for want of a token arms a pending refresh, and the next tick carries it out. Not
    // every reason arms one: a project that is not shared does not, as the skipped delta polls
    // further down show.
    store.sync().recordSyncSkip(Reason::noToken);
    // The refresh that runs now records its success, as the real one does.
    sync.onRefresh = [&] { store.sync().recordSyncSuccess(); };
    EXPECT_TRUE(runVoid(store.sync().pollSharedForeground()));
    EXPECT_EQ(sync.refreshCount, 1);
    EXPECT_EQ(notificationPolls, 2);
    // Recording the success is what disarms the refresh. If it stayed armed, the following tick
    // would refresh again.
    EXPECT_FALSE(store.sync().syncStatus().pendingRefreshArmed);
}

// The window minimised and restored twenty times in twenty seconds asks the server for
// nothing beyond the first return; a return once the cadence's interval has passed polls
// once: one full refresh and one tick.
TEST_F(SyncPollsTest, RestoresWithinTheCadenceAskNothingMoreAndOneAfterItPollsOnce) {
    int notificationPolls = 0;
    store.sync().setSharedNotificationPoll([&]() -> Task<void> {
        ++notificationPolls;
        co_return;
    });
    // Following a user starts the loop with a tick when one is due, and following nullopt stops
    // it. The loop has to remember its last tick across a stop, or each restore would poll again.
    ForegroundPollLoop loop(harness.scheduler, [this] { return store.sync().pollSharedForeground(); },
                            SyncCadence::notificationPollInterval);
    // The order is full refreshes, notification polls, events requests. The last two come from the
    // foreground tick, the first from the refresh asked for on return.
    const auto requests = [&] {
        return std::vector<std::size_t>{static_cast<std::size_t>(sync.refreshCount),
                                        static_cast<std::size_t>(notificationPolls), client->eventsRequests.size()};
    };
    // As the window does: the loop runs while it is in front, and coming back refreshes.
    const auto restore = [&] {
        // Both halves are started before the queue is drained, so the tick and the refresh are in
        // flight together, and each has to decide for itself whether it is due.
        loop.follow(viewerUser);
        store.tasks().start(store.sync().refreshSharedWorkspaceStateIfDue());
        harness.queue.runUntilIdle();
    };
    const auto minimise = [&] { loop.follow(std::nullopt); };

    restore();
    EXPECT_EQ(requests(), (std::vector<std::size_t>{1, 1, 1})) << "refresh, notifications, the project's delta";
    // Twenty rounds of 0.5 seconds in front and 0.5 minimised make 20 seconds in all, still inside
    // the cadence.
    for (int again = 0; again < 20; ++again) {
        harness.scheduler.advance(0.5, harness.queue);
        minimise();
        harness.scheduler.advance(0.5, harness.queue);
        restore();
    }
    EXPECT_EQ(requests(), (std::vector<std::size_t>{1, 1, 1}));

    minimise();
    // This makes 60 seconds since the first return, enough for the refresh and the tick but short
    // of the 90 the delta poll needs. The 40 seconds pass while minimised, and coming back makes
    // up for them with one tick rather than several.
    harness.scheduler.advance(40, harness.queue);
    restore();
    EXPECT_EQ(requests(), (std::vector<std::size_t>{2, 2, 1})) << "the delta is not due for 90 seconds";
    // A second return at the same instant shows that the poll just made has restarted the
    // interval.
    minimise();
    restore();
    EXPECT_EQ(requests(), (std::vector<std::size_t>{2, 2, 1}));
}

TEST_F(SyncPollsTest, TheForegroundTickDeltaPollsAtMostEveryNinetySeconds) {
    struct Step {
        double after;  // seconds since the previous tick
        bool polls;
    };
    // The ticks fall at 0, 30, 89, 90, 179 and 180 seconds, and the polls at 0, 90 and 180. The
    // interval therefore runs from the last poll, not the last tick, and exactly 90 seconds counts
    // as due.
    const std::vector<Step> steps{{0, true}, {30, false}, {59, false}, {1, true}, {89, false}, {1, true}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        harness.scheduler.advance(steps[i].after, harness.queue);
        // Taken after the clock has moved and just before the tick, so the difference holds this
        // tick's requests alone.
        const auto before = client->eventsRequests.size();
        EXPECT_TRUE(runVoid(store.sync().pollSharedForeground()));
        EXPECT_EQ(client->eventsRequests.size() - before, steps[i].polls ? 1u : 0u);
    }
}

// The listing says the server holds events above the board's cursor (a member who has just
// joined, say): the board is loaded at once, not at the next tick, and the chip does not say
// "Updated" for that board meanwhile.
TEST_F(SyncPollsTest, ABoardTheListingShowsBehindIsLoadedAtOnceAndIsNeverUpdated) {
    // Uses up the delta poll that is due at the start. The next one on the ordinary schedule is 90
    // seconds away, so the requests seen below have to come from the board being behind.
    EXPECT_TRUE(runVoid(store.sync().pollSharedForeground()));
    ASSERT_EQ(client->eventsRequests.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<SyncFreshnessPhase::UpToDate>(store.sync().syncFreshnessPhase().value));

    std::vector<SyncFreshnessPhase> toldWhileBehind;
    // Reads the phase inside each notification rather than at the end, so an "Updated" shown for a
    // moment between two changes would be caught too.
    auto watching = store.sync().subscribe([&](const WorkspaceStoreFieldSet&) {
        if (store.sync().isActiveSharedProjectBehind()) toldWhileBehind.push_back(store.sync().syncFreshnessPhase());
    });
    auto workspaces = store.sharedWorkspaces();
    SharedWorkspaceProject project;
    project.id = sharedWorkspaceID;
    // Four above the cursor, so the listing alone tells the store that the board is behind; no
    // event has been delivered.
    project.latestSequence = store.activeSharedProjectBinding()->lastServerSequence + 4;
    workspaces[0].projects = {project};
    store.setSharedWorkspaces(workspaces);
    harness.queue.runUntilIdle();
    EXPECT_EQ(client->eventsRequests.size(), 2u) << "loaded at once, with no tick and no time passing";
    // The fake server lists nothing above the cursor: the board stays behind.
    EXPECT_TRUE(store.sync().isActiveSharedProjectBehind());
    EXPECT_EQ(store.sync().syncFreshnessPhase(), SyncFreshnessPhase{SyncFreshnessPhase::Syncing{}});
    // Keeps the loop below from passing merely because nothing was collected.
    EXPECT_FALSE(toldWhileBehind.empty());
    for (const auto& phase : toldWhileBehind) {
        EXPECT_FALSE(std::holds_alternative<SyncFreshnessPhase::UpToDate>(phase.value)) << "Updated while behind";
    }

    harness.scheduler.advance(30, harness.queue);
    EXPECT_TRUE(runVoid(store.sync().pollSharedForeground()));
    EXPECT_EQ(client->eventsRequests.size(), 3u) << "still behind: polled again 30 s later, not 90";
}

// One load of the open project at a time: loads asked while one runs (the listing says the
// board is behind, twice) start nothing then and make exactly one more load after it when
// the board is still behind; a load superseded by another while the board stays behind is
// not dropped either.
TEST_F(SyncPollsTest, LoadsAskedDuringALoadJoinItAndRunOnceMoreWhileBehind) {
    struct Case {
        const char* name;
        bool asksTwiceMeanwhile;
        bool levelAfterTheFirst;
        std::deque<Outcome> reloads;
        std::size_t moreLoads;
    };
    const std::vector<Case> cases{
        {"asked twice, still behind: one more", true, false, {}, 1},
        {"asked twice, level after it: none", true, true, {}, 0},
        {"superseded while behind: one more", false, false, {Outcome::skipped(Reason::cancelled)}, 1},
        {"ended, nothing asked: none", false, false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own store: cursor, listing and last poll would otherwise carry over
        // and decide whether the next case's board is behind.
        PollingStore fixture;
        WorkspaceStore& subject = fixture.store;
        auto workspaces = subject.sharedWorkspaces();
        SharedWorkspaceProject project;
        project.id = sharedWorkspaceID;
        project.latestSequence = 4;
        workspaces[0].projects = {project};
        // Told first, this listing loads the board at once (the fake server lists nothing).
        subject.setSharedWorkspaces(workspaces);
        fixture.harness.queue.runUntilIdle();
        ASSERT_TRUE(subject.sync().isActiveSharedProjectBehind());
        // Moves the cursor to 4, the latestSequence in the listing, so the board is no longer
        // behind and a load asked for meanwhile has nothing left to do.
        const auto levelled = [&] {
            auto bindings = subject.sharedProjectBindings();
            bindings[0].lastServerSequence = 4;
            subject.setSharedProjectBindings(bindings);
        };
        fixture.sync.reloadOutcomes = c.reloads;
        std::size_t eventsAtTheReload = 0;
        // Runs while the first reload is in progress, which is the moment the extra loads have to
        // be asked for. The early return keeps a later reload from asking again and moving the
        // baseline.
        fixture.sync.onReload = [&] {
            if (fixture.sync.reloadCount > 1) return;
            // Read here rather than before the task starts, so the request made when the listing
            // first arrived is left out of the count.
            eventsAtTheReload = fixture.client->eventsRequests.size();
            if (c.asksTwiceMeanwhile) {
                // Writing a listing that shows the board behind asks for a load. Doing it twice
                // shows that the requests are merged: one further load, not two.
                subject.setSharedWorkspaces(workspaces);
                subject.setSharedWorkspaces(workspaces);
            }
            if (c.levelAfterTheFirst) levelled();
            EXPECT_EQ(fixture.client->eventsRequests.size(), eventsAtTheReload) << "a second load ran at once";
        };
        const auto outcome = fixture.run(subject.sync().loadActiveSharedProject(true));
        // Checks that the load finished, not that it succeeded: the superseded case ends with a
        // cancelled skip.
        ASSERT_TRUE(outcome);
        EXPECT_EQ(fixture.sync.reloadCount, 1);
        EXPECT_EQ(fixture.client->eventsRequests.size() - eventsAtTheReload, c.moreLoads);
    }
}

TEST_F(SyncPollsTest, ALocalProjectIsNeverDeltaPolled) {
    store.setSharedProjectBindings({});
    // The ticks are 100 seconds apart, more than the 90-second interval, so the missing requests
    // cannot be put down to the poll not being due.
    for (int tick = 0; tick < 4; ++tick) {
        EXPECT_TRUE(runVoid(store.sync().pollSharedForeground()));
        harness.scheduler.advance(100, harness.queue);
    }
    EXPECT_TRUE(client->eventsRequests.empty());
    // Calling the delta poll directly on a local project does record a notShared skip, so an empty
    // lastSkip shows that the tick decides before making that call.
    EXPECT_FALSE(store.sync().syncStatus().lastSkip) << "the tick does not even try";
}

TEST_F(SyncPollsTest, ADeltaPollWithNothingNewRecordsASuccess) {
    auto bindings = store.sharedProjectBindings();
    bindings[0].lastServerSequence = 41;
    store.setSharedProjectBindings(bindings);
    // Seeds both places an error is kept, the store's lastError and the sync status, so the test
    // can see that a success clears the two of them.
    store.setLastError("Old failure");
    store.sync().recordSharedFailure(SharedWorkspaceAPIError::transport("down"));

    EXPECT_EQ(run(store.sync().pollActiveSharedProjectDelta()), Outcome::refreshed());
    // The cursor goes into the request as it stands: 41 asks for what lies above sequence 41.
    EXPECT_EQ(client->eventsRequests, (std::vector<FakeSharedWorkspaceAPIClient::EventsRequest>{{sharedWorkspaceID, 41}}));
    EXPECT_TRUE(sync.applies.empty()) << "nothing to apply";
    EXPECT_EQ(store.sync().syncStatus().lastSuccessfulRefreshAt, harness.scheduler.now());
    EXPECT_EQ(store.sync().syncStatus().lastDeltaPollAt, harness.scheduler.now());
    EXPECT_FALSE(store.sync().syncStatus().lastError);
    EXPECT_FALSE(store.lastError());
    // An empty answer still proves the reports are current, so the stamp is set, together with the
    // project it speaks for.
    ASSERT_TRUE(store.agents().agentReportsSyncedAt());
    EXPECT_EQ(store.agents().agentReportsSyncedAt()->projectID, ProjectID("project.test"));
}

TEST_F(SyncPollsTest, NewEventsGoToTheSyncClientWithTheirLatestSequence) {
    // Deliberately out of order: the latest sequence has to be the highest, 5, and not that of the
    // last envelope, 4. Taking the last would leave the cursor short of an event already received.
    client->listEventsResults.push_back(std::vector{envelope(3), envelope(5), envelope(4)});
    EXPECT_EQ(run(store.sync().pollActiveSharedProjectDelta()), Outcome::refreshed());
    ASSERT_EQ(sync.applies.size(), 1u);
    EXPECT_EQ(sync.applies[0].envelopes.size(), 3u);
    EXPECT_EQ(sync.applies[0].latestSequence, 5);
    EXPECT_EQ(sync.applies[0].binding, store.sharedProjectBindings()[0]);
}

// A cursor says how far a board has been read, so it means nothing while another board, or none,
// is the acquired one. Both contract versions are tried to show that the choice of a full reload
// does not depend on them.
TEST_F(SyncPollsTest, ABoardNotAcquiredForThisProjectIsReloadedInFullWhateverItsContract) {
    for (const std::int64_t contract : {4, 5}) {
        SCOPED_TRACE(contract);
        auto bindings = store.sharedProjectBindings();
        bindings[0].eventContractVersion = contract;
        store.setSharedProjectBindings(bindings);
        for (const std::optional<ProjectID>& acquired : {std::optional<ProjectID>(), std::optional(ProjectID("other"))}) {
            store.agents().setAgentBoardAcquiredProjectID(acquired);
            const int reloads = sync.reloadCount;
            const auto requests = client->eventsRequests.size();
            // Moves the clock so that a lastDeltaPollAt equal to now has to come from this pass
            // and not from the one before.
            harness.scheduler.advance(1, harness.queue);
            EXPECT_EQ(run(store.sync().pollActiveSharedProjectDelta()), Outcome::refreshed());
            EXPECT_EQ(sync.reloadCount, reloads + 1);
            EXPECT_EQ(client->eventsRequests.size(), requests) << "no events above a cursor of another board";
            EXPECT_EQ(store.sync().syncStatus().lastDeltaPollAt, harness.scheduler.now()) << "stamped all the same";
        }
    }
}

TEST_F(SyncPollsTest, FailuresOfTheFetchOrTheApplyAreRecordedOrReloaded) {
    struct Case {
        const char* name;
        std::optional<SharedWorkspaceAPIError> fetchError;
        std::optional<SharedEventsApplyFailure> applyFailure;
        Outcome outcome;
        std::optional<std::string> lastError;
        int reloads;
    };
    // Fetch errors and apply errors lead to the same three endings. A rejection, server error or
    // transport error is recorded as a failure, a baseline restart becomes one full reload that
    // counts as refreshed, and a stale apply is a cancelled skip that leaves no error. In the 401
    // text, U+2068 and U+2069 are Unicode's directional isolates around the server's words.
    const std::vector<Case> cases{
        {"transport", SharedWorkspaceAPIError::transport("Network down"), {}, Outcome::failed(), "Network down", 0},
        {"expired", SharedWorkspaceAPIError::server(401, "Unauthorized"), {}, Outcome::failed(), "\u2068Unauthorized\u2069", 0},
        {"baseline restart", SharedWorkspaceAPIError::baselineRestartRequired(), {}, Outcome::refreshed(), {}, 1},
        {"apply rejected", {}, SharedEventsApplyFailure::rejected("Cannot replay"), Outcome::failed(), "Cannot replay",
         0},
        {"apply: server", {}, SharedEventsApplyFailure::server(SharedWorkspaceAPIError::transport("Cache full")),
         Outcome::failed(), "Cache full", 0},
        {"apply: baseline restart", {}, SharedEventsApplyFailure::server(SharedWorkspaceAPIError::baselineRestartRequired()),
         Outcome::refreshed(), {}, 1},
        {"apply went stale", {}, SharedEventsApplyFailure::cancelled(), Outcome::skipped(Reason::cancelled), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case left behind: a failure leaves its message, and a reload
        // clears the acquired project, after which the next poll would reload instead of fetching.
        store.setLastError(std::nullopt);
        store.agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
        const int reloads = sync.reloadCount;
        const auto failures = store.sync().sharedNetworkFailureCount();
        if (c.fetchError) {
            client->listEventsResults.push_back(std::unexpected(*c.fetchError));
        } else {
            // The apply cases need at least one event, because an empty answer never gets as far
            // as the apply and applyFailure would go unused.
            client->listEventsResults.push_back(std::vector{envelope(1)});
        }
        // Assigned in each case, so a fetch case also clears the failure set by an earlier one.
        sync.applyFailure = c.applyFailure;
        EXPECT_EQ(run(store.sync().pollActiveSharedProjectDelta()), c.outcome);
        EXPECT_EQ(store.lastError(), c.lastError);
        EXPECT_EQ(sync.reloadCount - reloads, c.reloads);
        // Counts failed outcomes alone: a reload after a baseline restart and a cancelled apply
        // leave the counter where it was.
        EXPECT_EQ(store.sync().sharedNetworkFailureCount() - failures, c.outcome.isFailed() ? 1 : 0);
        if (c.outcome.isFailed()) {
            ASSERT_TRUE(store.sync().syncStatus().lastError);
            EXPECT_EQ(store.sync().syncStatus().lastError->message, *c.lastError);
        }
        if (c.reloads) { EXPECT_FALSE(store.agents().agentBoardAcquiredProjectID()) << "the board must be acquired again"; }
    }
    // The last case to fail was the transport error reported by the apply. The two cases after it
    // record no error of their own, so its kind is the one still standing.
    EXPECT_EQ(store.sync().syncStatus().lastError->kind, SyncRefreshErrorKind::network);
}

// The poll remembers the scope it started in and compares it once the answer arrives. A different
// account, server, account generation or binding, board mode or contract makes the answer belong
// to something else; a moved cursor, a new name or a new role does not.
TEST_F(SyncPollsTest, APollWhoseScopeChangesWhileItWaitsDropsItsResult) {
    struct Case {
        const char* name;
        std::function<void(WorkspaceStore&, FakeSharedWorkspaceAPIClient&)> change;
        bool cancels;
    };
    // Turns an edit of the first binding into a change with the signature the table needs. The
    // bindings are copied, edited and written back, so the change goes through the store's own
    // setter.
    const auto editBinding = [](auto edit) {
        return [edit](WorkspaceStore& store, FakeSharedWorkspaceAPIClient&) {
            auto bindings = store.sharedProjectBindings();
            edit(bindings[0]);
            store.setSharedProjectBindings(bindings);
        };
    };
    const std::vector<Case> cases{
        {"signed out", [](WorkspaceStore& s, auto&) { servicesOf(s).account.setLoadedSession(std::nullopt); }, true},
        {"another account", [](WorkspaceStore& s, auto&) { servicesOf(s).account.setLoadedSession(sessionOf(teammateUser, "m@x.com")); },
         true},
        {"another server", [](auto&, FakeSharedWorkspaceAPIClient& c) { c.setBaseURL("https://other.example.test"); },
         true},
        {"scope reset", [](WorkspaceStore& s, auto&) { s.agents().resetAgentPresentation(); }, true},
        {"project unbound", [](WorkspaceStore& s, auto&) { s.setSharedProjectBindings({}); }, true},
        {"board mode", editBinding([](auto& b) { b.boardMode = ProjectBoardMode::collective; }), true},
        {"contract", editBinding([](auto& b) { b.eventContractVersion = 9; }), true},
        {"cursor", editBinding([](auto& b) { b.lastServerSequence = 7; }), false},
        {"names and role", editBinding([](auto& b) {
             b.projectName = "Renamed";
             b.role = SharedWorkspaceRole::owner;
         }),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PollingStore fresh;
        fresh.store.setLastError("Earlier");
        // One event is enough to tell the endings apart: a kept answer reaches the apply, a
        // dropped one does not.
        fresh.client->listEventsResults.push_back(std::vector{envelope(1)});
        // The fake calls this while the poll is waiting for its events, so the change lands after
        // the request was sent and before its answer is used.
        fresh.client->onListEvents = [&] { c.change(fresh.store, *fresh.client); };

        EXPECT_EQ(fresh.run(fresh.store.sync().pollActiveSharedProjectDelta()),
                  c.cancels ? Outcome::skipped(Reason::cancelled) : Outcome::refreshed());
        EXPECT_EQ(fresh.sync.applies.size(), c.cancels ? 0u : 1u);
        // A dropped poll must leave the earlier error alone, since it has learnt nothing about the
        // present scope. A kept one clears it as a success.
        EXPECT_EQ(fresh.store.lastError(), c.cancels ? std::optional<std::string>("Earlier") : std::nullopt);
        EXPECT_EQ(fresh.store.sync().syncStatus().lastSuccessfulRefreshAt.has_value(), !c.cancels);
        EXPECT_EQ(fresh.store.sync().syncStatus().lastDeltaPollAt, fresh.harness.scheduler.now()) << "stamped before the request";
    }
}

// An armed skip is one the next foreground tick makes good with a full refresh. Missing a client
// or a session can be remedied later, so those arm it; a local project has nothing to refresh.
TEST_F(SyncPollsTest, ADeltaPollWithoutItsInputsIsSkippedAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(WorkspaceStore&)> prepare;
        Reason reason;
        bool armed;
    };
    const std::vector<Case> cases{
        {"local project", [](WorkspaceStore& s) { s.setSharedProjectBindings({}); }, Reason::notShared, false},
        {"no server client", [](WorkspaceStore& s) { servicesOf(s).account.setSharedAPIClient(nullptr); }, Reason::noClient, true},
        {"no session", [](WorkspaceStore& s) { servicesOf(s).account.setLoadedSession(std::nullopt); }, Reason::noToken, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PollingStore fresh;
        c.prepare(fresh.store);
        EXPECT_EQ(fresh.run(fresh.store.sync().pollActiveSharedProjectDelta()), Outcome::skipped(c.reason));
        ASSERT_TRUE(fresh.store.sync().syncStatus().lastSkip);
        EXPECT_EQ(fresh.store.sync().syncStatus().lastSkip->reason, c.reason);
        EXPECT_EQ(fresh.store.sync().syncStatus().pendingRefreshArmed, c.armed);
        // Stamping a skipped poll would hold back the next attempt for 90 seconds even if the
        // missing input turned up at once.
        EXPECT_FALSE(fresh.store.sync().syncStatus().lastDeltaPollAt) << "tried again on the next tick";
    }
}

// Unlike a missing session, a lookup that fails counts as an attempt: it is stamped, so ticks do
// not repeat it before the interval has passed. The message shown is the store's own wording, not
// the provider's "expired", and no events request goes out.
TEST_F(SyncPollsTest, AFailedSessionLookupStampsThePollAndRecordsTheFailure) {
    servicesOf(store).account.setSessionProvider([]() -> Task<std::expected<AuthSession, AuthError>> {
        co_return std::unexpected(AuthError::server(401, "expired"));
    });
    EXPECT_EQ(run(store.sync().pollActiveSharedProjectDelta()), Outcome::failed());
    EXPECT_EQ(store.lastError(), "Your session has expired. Please sign in again.");
    EXPECT_EQ(store.sync().syncStatus().lastError->kind, SyncRefreshErrorKind::authorizationRejected);
    EXPECT_EQ(store.sync().syncStatus().lastDeltaPollAt, harness.scheduler.now());
    EXPECT_TRUE(client->eventsRequests.empty());
}

TEST_F(SyncPollsTest, ResynchronisingStartsTheProjectOverFromSequenceZero) {
    auto bindings = store.sharedProjectBindings();
    bindings[0].lastServerSequence = 42;
    store.setSharedProjectBindings(bindings);
    // Records a count beforehand so that its absence after the resync is visible.
    store.sync().noteSharedCachedEventCount(42, ProjectID("project.test"));
    const auto generation = servicesOf(store).account.accountScopeGeneration();
    std::optional<std::int64_t> cursorAtReload;
    // Reads the cursor at the moment the reload is called. Checking it after the run would not
    // show whether it was reset before the reload or only afterwards.
    sync.onReload = [&] { cursorAtReload = store.sharedProjectBindings()[0].lastServerSequence; };

    EXPECT_EQ(run(store.sync().resyncActiveSharedProjectFromServer()), Outcome::refreshed());
    EXPECT_EQ(cursorAtReload, 0) << "the reload fetches the whole log";
    EXPECT_EQ(sync.reloadCount, 1);
    // The generation is part of the scope a waiting poll is checked against. Without the step up,
    // a poll begun at cursor 42 could still deliver its result into the project that has just
    // started over.
    EXPECT_GT(servicesOf(store).account.accountScopeGeneration(), generation) << "older work in flight drops its result";
    EXPECT_FALSE(store.agents().agentBoardAcquiredProjectID());
    EXPECT_FALSE(store.sync().activeSharedCachedEventCount());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].category, "Sync");
    EXPECT_EQ(logged[0].message, "resync_from_server project=" + sharedWorkspaceID.uuidString() +
                                     " dropping cursor 42 → 0 and refetching the full log.");
}

TEST_F(SyncPollsTest, ResynchronisingALocalProjectOnlyRecordsTheSkip) {
    store.setSharedProjectBindings({});
    // With nothing to resynchronise, the generation must stay put: raising it would make unrelated
    // work in flight discard its results.
    const auto generation = servicesOf(store).account.accountScopeGeneration();
    EXPECT_EQ(run(store.sync().resyncActiveSharedProjectFromServer()), Outcome::skipped(Reason::notShared));
    EXPECT_EQ(store.sync().syncStatus().lastSkip->reason, Reason::notShared);
    EXPECT_EQ(servicesOf(store).account.accountScopeGeneration(), generation);
    EXPECT_EQ(sync.reloadCount, 0);
    EXPECT_TRUE(logged.empty());
}

TEST_F(SyncPollsTest, TheDiagnosticsReadTheActiveProject) {
    // Not knowing the server's sequence is reported as empty, not as zero, which would read as an
    // empty log.
    EXPECT_FALSE(store.sync().activeServerLatestSequence()) << "the listing does not hold the project";
    auto workspaces = store.sharedWorkspaces();
    SharedWorkspaceProject project;
    project.id = sharedWorkspaceID;
    project.latestSequence = 57;
    workspaces[0].projects = {project};
    store.setSharedWorkspaces(workspaces);
    store.sync().noteSharedCachedEventCount(12, ProjectID("project.test"));
    EXPECT_EQ(store.sync().activeServerLatestSequence(), 57);
    EXPECT_EQ(store.sync().activeSharedCachedEventCount(), 12);

    // The count of 12 was noted for this project, yet the diagnostic turns empty once the binding
    // is gone, because it answers for an active shared project.
    store.setSharedProjectBindings({});
    EXPECT_FALSE(store.sync().activeServerLatestSequence());
    EXPECT_FALSE(store.sync().activeSharedCachedEventCount());
    EXPECT_FALSE(store.sync().activeLocalEventLogURL()) << "no project repository";
    EXPECT_EQ(store.sync().activeLocalEventCount(), 0) << "the in-memory history is empty";
}

TEST_F(SyncPollsTest, TheCachedEventCountNotifiesOnlyWhenACountChanges) {
    int heard = 0;
    auto subscription = store.subscribe([&](const WorkspaceStore::FieldSet& changed) {
        if (changed.contains(WorkspaceStore::Field::sharedCachedEventCounts)) ++heard;
    });
    struct Step {
        const char* name;
        std::optional<std::int64_t> count;
        const char* project;
        int heardAfter;
    };
    // heardAfter is a running total, so the order of the steps matters. Counts are kept by
    // project: 13 for a second project is a change although 13 was the last number written, and
    // clearing a count that is already gone is not.
    const std::vector<Step> steps = {
        {"a first count", 12, "project.test", 1},
        {"the same count again", 12, "project.test", 1},
        {"a new count", 13, "project.test", 2},
        {"another project's count", 13, "project.other", 3},
        {"a cleared count", std::nullopt, "project.test", 4},
        {"a count cleared again", std::nullopt, "project.test", 4},
    };
    for (const auto& step : steps) {
        store.sync().noteSharedCachedEventCount(step.count, ProjectID(step.project));
        EXPECT_EQ(heard, step.heardAfter) << step.name;
        EXPECT_EQ(store.sync().sharedCachedEventCount(ProjectID(step.project)), step.count) << step.name;
    }
}

TEST_F(SyncPollsTest, TheSyncStoresSubscriptionHearsOnlyItsOwnFields) {
    std::vector<WorkspaceStore::FieldSet> heard;
    auto subscription = store.sync().subscribe([&](const WorkspaceStore::FieldSet& changed) { heard.push_back(changed); });
    // Changes a field outside the sync store, to show that its subscription filters what it passes
    // on.
    store.selection().setSelectedNavigation(NavigationSection::headsUp);
    EXPECT_TRUE(heard.empty()) << "a field of the kernel is not the sync store's";

    store.sync().recordSyncSuccess();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard.back().contains(WorkspaceStore::Field::syncStatus));

    // A failure is one notification of the kernel's and the sync store's fields together.
    store.sync().recordSharedFailure(SharedWorkspaceAPIError::transport("down"));
    ASSERT_EQ(heard.size(), 2u);
    // The whole set is compared: the subscription decides whether to notify by its own fields but
    // passes the change on uncut, so lastError arrives along with syncStatus.
    EXPECT_EQ(heard.back(), (WorkspaceStore::FieldSet{WorkspaceStore::Field::lastError, WorkspaceStore::Field::syncStatus}));

    subscription.cancel();
    store.sync().recordSyncSkip(Reason::noToken);
    EXPECT_EQ(heard.size(), 2u) << "a cancelled subscription hears nothing";
}

// An account the listing lacks counts as a member from the moment events name it until a
// listing speaks for it; every change of who counts is told as the listing, and nothing
// else is.
TEST_F(SyncPollsTest, AnAccountTheListingLacksCountsUntilAListingSpeaksForIt) {
    const UUID teammate = *UUID::parse("00000000-0000-0000-0000-0000000000b1");
    int heard = 0;
    auto subscription = store.subscribe([&](const WorkspaceStore::FieldSet& changed) {
        if (changed.contains(WorkspaceStore::Field::sharedWorkspaces)) ++heard;
    });
    // Looks through the access store, where membership is used, instead of at the list of noted
    // accounts, so the test covers the path from event to membership.
    const auto counts = [&] {
        const auto membership = store.access().activeProjectMembership();
        return membership && membership->activeMemberUserIDs.contains(teammate);
    };
    // Kept as a copy so that the very same listing can be written again later. It holds no project
    // and so gives no sequence to measure an event against, which is why an event at sequence 1 is
    // enough to name someone.
    const std::vector<SharedWorkspace> stale = store.sharedWorkspaces();
    std::vector<SharedWorkspace> naming = stale;
    naming[0].members.push_back(sharedMember(teammate, "tee@example.com", "person.teammate"));
    UnlistedMembersNoting& noting = sharedSyncPorts(store).members;

    struct Step {
        const char* name;
        std::function<void()> change;
        bool counts;
        int heardAfter;
    };
    // Each step builds on the one before, and heardAfter is a running total. The pairs are an
    // account and the sequence of the event naming it; the call returns true when that changes who
    // counts. An unknown workspace is noted and told, yet leaves the active project's membership
    // alone. In the last step the listing itself is unchanged, so the notification comes from
    // dropping that workspace's entry.
    const std::vector<Step> steps = {
        {"events name the teammate", [&] { EXPECT_TRUE(noting.noteWorkspaceEventActors(sharedWorkspaceID, sharedWorkspaceID, {{teammate, 1}})); },
         true, 1},
        {"events name the teammate and a listed member again",
         [&] { EXPECT_FALSE(noting.noteWorkspaceEventActors(sharedWorkspaceID, sharedWorkspaceID,
                                                          {{teammate, 2}, {viewerUser, 3}, {teammate, 4}})); },
         true, 1},
        {"the same listing written again", [&] { store.setSharedWorkspaces(stale); }, true, 1},
        {"a listing that names the teammate", [&] { store.setSharedWorkspaces(naming); }, true, 2},
        {"a later listing without the teammate: left", [&] { store.setSharedWorkspaces(stale); }, false, 3},
        {"events of a workspace no listing holds", [&] {
             EXPECT_TRUE(noting.noteWorkspaceEventActors(UUID::random(), sharedWorkspaceID, {{teammate, 1}}));
         }, false, 4},
        {"a listing without that workspace", [&] { store.setSharedWorkspaces(stale); }, false, 5},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(counts(), step.counts) << step.name;
        EXPECT_EQ(heard, step.heardAfter) << step.name;
    }
    // Shows that nothing noted along the way lingers once listings have spoken for it.
    EXPECT_TRUE(store.sync().unlistedWorkspaceMembers().empty());
}

// A listing read when the project's log already held an event names everyone who was still
// in: an account such an event names and the listing leaves out has left, and only events
// after it can name someone who joined since.
TEST_F(SyncPollsTest, AnAccountNamedOnlyByEventsTheListingWasReadAfterHasLeft) {
    const UUID departed = *UUID::parse("00000000-0000-0000-0000-0000000000b2");
    auto workspaces = store.sharedWorkspaces();
    SharedWorkspaceProject project;
    project.id = sharedWorkspaceID;
    // This is the dividing line: events up to and including 10 are older than the listing, those
    // from 11 on are newer.
    project.latestSequence = 10;
    workspaces[0].projects = {project};
    store.setSharedWorkspaces(workspaces);
    UnlistedMembersNoting& noting = sharedSyncPorts(store).members;
    const auto counts = [&] {
        const auto membership = store.access().activeProjectMembership();
        return membership && membership->activeMemberUserIDs.contains(departed);
    };

    // Sequence 10 is the boundary case: an event equal to the listing's latest sequence was
    // already in the log when the listing was read, so it names nobody new. A false return means
    // that nothing changed.
    EXPECT_FALSE(noting.noteWorkspaceEventActors(sharedWorkspaceID, sharedWorkspaceID, {{departed, 7}, {departed, 10}}));
    EXPECT_FALSE(counts()) << "the listing was read after both events";
    EXPECT_TRUE(noting.noteWorkspaceEventActors(sharedWorkspaceID, sharedWorkspaceID, {{departed, 11}}));
    EXPECT_TRUE(counts()) << "an event after the listing may name someone who joined since";
}

// A poll that hears the open project was deleted on the server leaves it, once a listing
// of the account's workspaces vouches for the account; before that it records the
// deletion, which is not a network failure: the chip does not call the window offline.
TEST(SyncPolls, APollThatHearsTheOpenProjectWasDeletedLeavesIt) {
    struct Case {
        const char* name;
        bool heardByTheApply;
        bool listingAccepted;
    };
    const std::vector<Case> cases{
        {"the fetch hears it", false, true},
        {"the apply hears it", true, true},
        {"no listing vouches for the account yet", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PollingStore f;
        // Remembered beforehand, because leaving the project changes which one is active.
        const ProjectID open = f.store.activeProjectID();
        // Puts the account back to waiting for a listing. Until one is accepted, the poll may not
        // leave the project on the strength of the deletion answer alone.
        if (!c.listingAccepted) servicesOf(f.store).account.requireWorkspaceListing(viewerUser);
        if (c.heardByTheApply) {
            // The fetch has to deliver an event here, or the apply that is to report the deletion
            // would not run.
            f.client->listEventsResults.push_back(std::vector{envelope(1)});
            f.sync.applyFailure = SharedEventsApplyFailure::server(SharedWorkspaceAPIError::workspaceDeleted());
        } else {
            f.client->listEventsResults.push_back(std::unexpected(SharedWorkspaceAPIError::workspaceDeleted()));
        }
        const int reloads = f.sync.reloadCount;
        const int refreshes = f.sync.refreshCount;
        const auto outcome = f.run(f.store.sync().pollActiveSharedProjectDelta());
        EXPECT_EQ(f.sync.reloadCount, reloads) << "the poll's own answer is enough";
        // Leaving the project goes with one full refresh, which brings the listing up to date.
        // When the deletion is merely recorded, no refresh follows.
        EXPECT_EQ(f.sync.refreshCount - refreshes, c.listingAccepted ? 1 : 0) << "the listing is read afresh";
        const auto& status = f.store.sync().syncStatus();
        if (c.listingAccepted) {
            EXPECT_EQ(outcome, Outcome::refreshed());
            EXPECT_NE(f.store.activeProjectID(), open);
            EXPECT_FALSE(f.store.lastError());
            EXPECT_FALSE(status.lastError);
        } else {
            EXPECT_EQ(outcome, Outcome::failed());
            EXPECT_EQ(f.store.activeProjectID(), open);
            EXPECT_EQ(f.store.lastError(), std::optional<std::string>("This shared project has been deleted."));
            ASSERT_TRUE(status.lastError);
            // The deletion has a kind of its own. Filed as a network error, it could put the chip
            // into its offline phase although the server did answer.
            EXPECT_EQ(status.lastError->kind, SyncRefreshErrorKind::workspaceDeleted);
            EXPECT_FALSE(std::holds_alternative<SyncFreshnessPhase::OfflineRetrying>(
                f.store.sync().syncFreshnessPhase().value));
        }
    }
}

}  // namespace workspace_store_sync_polls_tests
}  // namespace dovede::testing
