/*
 * Checks what the store's heads-up part answers: inbox items, assumption cards and metrics,
 * threads, meeting rows and recent decisions. Where a projection factory gives the same answer,
 * the test runs it directly on the store's snapshot and compares, which pins the viewer, filter
 * and time the store hands over rather than the wording. The answers depend on two separate
 * things, a resolved viewer and a signed-in account, and the tests take them away together and one
 * at a time.
 */
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/assumptions/AssumptionProjectionFactory.hpp"
#include "core/projections/blockers/MeetingFactualProjectionFactory.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {
namespace workspace_store_heads_up_tests {

using testing::StoreHarness;

// An introduction project of version 1, seeded for Ann, who is the viewer.
std::unique_ptr<WorkspaceStore> seededIntroduction(StoreHarness& harness) {
    auto configuration = harness.configuration();
    // The catalog goes into the configuration before the store is made, since the store is built
    // from it; the seeding below then has an introduction project to fill.
    configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), 1);
    auto store = harness.make(std::move(configuration));
    const auto session = testing::AccountStoreHarness::session("ann@example.com");
    // The session and the email are in place before the seeding, which is given the same user, so
    // the seeded story and the resolved viewer concern the same person.
    servicesOf(*store).account.setLoadedSession(session);
    store->setLoadedAccountEmail("ann@example.com");
    store->introduction().seedIntroductionIfNeeded(session.user);
    return store;
}

TEST(WorkspaceStoreHeadsUp, WithoutAViewerEveryListIsEmpty) {
    StoreHarness harness;
    auto store = harness.make();
    ASSERT_FALSE(store->access().viewer());
    EXPECT_TRUE(store->headsUp().headsUpItems().empty());
    EXPECT_TRUE(store->headsUp().headsUpItems(HeadsUpItemKind::blocker).empty());
    EXPECT_TRUE(store->headsUp().recentlyDecidedItems().empty());
    EXPECT_TRUE(store->headsUp().taggedAssumptionCards(std::nullopt).empty());
    EXPECT_EQ(store->headsUp().taggedAssumptionMetrics(), AssumptionMetricsProjection::zero());
    EXPECT_TRUE(store->headsUp().assumptionThread(std::nullopt).empty());

    const auto replyViewer = store->headsUp().replyViewer();
    // With neither an account nor an identity the inbox projects to viewerUnresolved. That differs
    // from an empty WaitingOn list, which a viewer who still has an identity gets in the next
    // test.
    EXPECT_EQ(replyViewer.agent, AgentViewer{AgentViewer::SignedOut{}});
    EXPECT_FALSE(replyViewer.identity);
    const auto rows = store->headsUp().headsUpRows(replyViewer, store->projectionNow());
    EXPECT_TRUE(rows.items.empty());
    EXPECT_EQ(ProjectionFactory::headsUp(rows), HeadsUpInboxProjection::viewerUnresolved());
}

TEST(WorkspaceStoreHeadsUp, AssumptionCardsMeetingRowsAndRowsFollowTheSnapshotAndViewer) {
    StoreHarness harness;
    auto store = seededIntroduction(harness);
    const auto resolved = store->access().viewer();
    ASSERT_TRUE(resolved);
    const WorkItemID printTask("work.introduction.send-to-print");
    // The two assumptions differ on purpose: this one is linked to a task, names the viewer's
    // person and carries an instant two hours ahead (7200 seconds), the other has none of these.
    // The plain lists therefore work on two assumptions and the tagged list on one.
    store->assumptions().createAssumption("The printer is open", "", {printTask}, std::nullopt, {resolved->personID},
                            store->projectionNow().addingSeconds(7200));
    store->assumptions().createAssumption("Nobody minds", "", {}, std::nullopt, {}, std::nullopt);
    const auto& snapshot = store->snapshot();
    ASSERT_EQ(snapshot.assumptions.size(), 2u);
    // The store's card calls take no instant, so comparing them with the factories relies on the
    // store's own time still being this one.
    const Instant now = store->projectionNow();

    EXPECT_EQ(store->headsUp().assumptionCards(), AssumptionProjectionFactory::cards(snapshot, std::nullopt, now));
    EXPECT_EQ(store->headsUp().assumptionCards(AssumptionFilter::active),
              AssumptionProjectionFactory::cards(snapshot, AssumptionFilter::active, now));
    EXPECT_EQ(store->headsUp().taggedAssumptionCards(std::nullopt),
              AssumptionProjectionFactory::taggedCards(snapshot, resolved->personID, std::nullopt, now));
    EXPECT_EQ(store->headsUp().assumptionBoardLane(), AssumptionProjectionFactory::boardLane(snapshot, now));
    EXPECT_EQ(store->headsUp().assumptionMetrics(), AssumptionProjectionFactory::metrics(snapshot));
    EXPECT_EQ(store->headsUp().taggedAssumptionMetrics(), AssumptionProjectionFactory::taggedMetrics(snapshot, resolved->personID));
    EXPECT_EQ(store->headsUp().taggedAssumptionCards(std::nullopt).size(), 1u);
    // Whichever assumption the map yields first will do: both were just created and nothing has
    // happened to them since, so its thread has a single entry.
    const auto& someAssumption = snapshot.assumptions.begin()->first;
    EXPECT_EQ(store->headsUp().assumptionThread(someAssumption).size(), 1u);
    EXPECT_EQ(store->headsUp().meetingRows(), MeetingFactualProjectionFactory::rows(snapshot));

    // Signed in: the rows are the inbox of the viewer's person, owner names included.
    const auto replyViewer = store->headsUp().replyViewer();
    ASSERT_NE(replyViewer.agent.account(), nullptr);
    EXPECT_EQ(replyViewer.agent.account()->person, resolved->personID);
    const auto rows = store->headsUp().headsUpRows(replyViewer, now);
    // The rows carry the viewer they were built for, so the projection made from them later needs
    // no second lookup.
    EXPECT_EQ(rows.viewer, replyViewer);
    EXPECT_EQ(rows.items, store->headsUp().headsUpItems());

    // The same viewer without its account answers nothing, though it still has a name.
    servicesOf(*store).account.setLoadedSession(std::nullopt);
    const auto signedOut = store->headsUp().replyViewer();
    EXPECT_EQ(signedOut.agent, AgentViewer{AgentViewer::SignedOut{}});
    ASSERT_TRUE(signedOut.identity);
    EXPECT_EQ(signedOut.attributablePersonID(), std::nullopt);
    // Items need an account, not just a name. Since the identity is still there, the projection
    // below gives the WaitingOn form with no items instead of viewerUnresolved.
    const auto signedOutRows = store->headsUp().headsUpRows(signedOut, now);
    EXPECT_TRUE(signedOutRows.items.empty());
    const auto inbox = ProjectionFactory::headsUp(signedOutRows);
    const auto* waiting = std::get_if<HeadsUpInboxProjection::WaitingOn>(&inbox.value);
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->items.empty());
}

TEST(WorkspaceStoreHeadsUp, TheIntroductionStoryNamesItsBlockerOwnerAndFillsTheInbox) {
    StoreHarness harness;
    auto store = seededIntroduction(harness);
    ASSERT_TRUE(store->access().viewer());
    const auto owners = store->access().blockerOwnerNames();
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners.at(WorkItemID("work.introduction.send-to-print")), "Veze");

    const auto all = store->headsUp().headsUpItems();
    ASSERT_FALSE(all.empty());
    for (const auto kind : {HeadsUpItemKind::assumption, HeadsUpItemKind::blocker}) {
        SCOPED_TRACE(rawValue(kind));
        std::vector<HeadsUpItem> expected;
        // Filtering the full list by hand keeps its order, so the comparison also requires the
        // store's filter to keep that order.
        for (const auto& item : all) {
            if (item.kind() == kind) expected.push_back(item);
        }
        EXPECT_EQ(store->headsUp().headsUpItems(kind), expected);
    }
    // An explicit empty kind means no filter, the same as leaving the argument out.
    EXPECT_EQ(store->headsUp().headsUpItems(std::nullopt), all);
}

// On a shared personal board a teammate's review request names her, as the member listing
// does, in the inbox and on her read-only task's card; once nobody holds the task the
// request names the task instead.
TEST(WorkspaceStoreHeadsUp, ATeammatesRequestAndTaskNameHer) {
    StoreHarness harness;
    WorkspaceSnapshot snapshot = testing::SnapshotBuilder{}.with(testing::item("work.flour")).build();
    snapshot.workItems.at(WorkItemID("work.flour")).title = "Buy flour";
    // The shared store is made from a snapshot without the blocker, because the blocker has to
    // name the viewer's person and that is known only once the store exists. It is added below on
    // a copy of the snapshot, which is then put back whole.
    testing::SharedStore shared(harness, snapshot, ProjectBoardMode::personal);
    auto& store = *shared.store;
    const auto viewer = store.access().viewer();
    ASSERT_TRUE(viewer);
    WorkspaceSnapshot blocked = store.snapshot();
    Blocker review = testing::blocker(viewer->personID);
    review.kind = BlockerKind::review;
    blocked.blockers.insert_or_assign(WorkItemID("work.flour"), review);
    store.setSnapshot(std::move(blocked));
    shared.holders({{"work.flour", testing::teammateUser}});

    const auto requests = store.headsUp().headsUpItems(HeadsUpItemKind::blocker);
    ASSERT_EQ(requests.size(), 1u);
    // The name is wrapped in U+2068 and U+2069, invisible Unicode marks that isolate its writing
    // direction from the text around it. They are part of the expected text, so a plain "mate"
    // would not match.
    EXPECT_EQ(requests.front().sentence().plainText(), "Review requested by \u2068mate\u2069");
    const auto card = store.board().taskCardPresentation(WorkItemID("work.flour"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->label, "\u2068mate\u2069's task \u00b7 Read only");

    shared.holders({{"work.flour", std::nullopt}});
    const auto unheld = store.headsUp().headsUpItems(HeadsUpItemKind::blocker);
    ASSERT_EQ(unheld.size(), 1u);
    EXPECT_EQ(unheld.front().sentence().plainText(), "Review needed for \u201CBuy flour\u201D");
}

TEST(WorkspaceStoreHeadsUp, RecentDecisionsAreThoseOfTheLastTwoWeeksAtMostTwenty) {
    testing::AccountStoreHarness harness;
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");
    ASSERT_TRUE(store->projects().createProject("Plain", false));
    ASSERT_TRUE(store->access().viewer());
    std::vector<AssumptionID> ids;
    // One of the 22 is decided too early and 21 stay recent, one more than the limit of twenty, so
    // the window and the limit are both put to work.
    for (int index = 0; index < 22; ++index) {
        store->assumptions().createAssumption("Holds " + std::to_string(index), "", {}, std::nullopt, {}, std::nullopt);
    }
    // The ids are copied out before anything is resolved, because resolving changes the snapshot
    // whose map is being walked here. The title prefix keeps out assumptions the test did not
    // make.
    for (const auto& [id, assumption] : store->snapshot().assumptions) {
        if (assumption.title.starts_with("Holds ")) ids.push_back(id);
    }
    ASSERT_EQ(ids.size(), 22u);
    store->assumptions().resolveAssumption(ids[0], AssumptionResolutionOutcome::kept, "old");
    // Fifteen days is one more than the window of fourteen, so the decision on the first id has
    // dropped out by the time the others are made.
    harness.scheduler.advance(15 * 86400, harness.queue);
    for (std::size_t index = 1; index < ids.size(); ++index) {
        store->assumptions().resolveAssumption(ids[index], AssumptionResolutionOutcome::kept, "fresh");
    }
    harness.scheduler.advance(60, harness.queue);

    const auto decided = store->headsUp().recentlyDecidedItems();
    EXPECT_EQ(decided.size(), 20u);
    // 1209600 seconds are 14 times 86400, two weeks back from the harness's present time. The old
    // decision lies fifteen days and a minute back and would fail this check if it took one of the
    // twenty places.
    for (const auto& item : decided) EXPECT_GE(item.occurredAt, harness.scheduler.now().addingSeconds(-1209600));
}

}  // namespace workspace_store_heads_up_tests
}  // namespace dovede

namespace dovede {
namespace workspace_store_heads_up_tests {

TEST(WorkspaceStoreHeadsUp, DoesNotHoldReasonIsTrimmedWithADefaultForABlankOne) {
    struct Case {
        const char* typed;
        const char* recorded;
    };
    // An empty reason and one made of blanks, a newline and a tab both count as no reason and get
    // the default sentence. Real text loses only the white space at its ends: "  Vendor slipped
    // \n" is recorded as "Vendor slipped".
    const std::vector<Case> cases{
        {"", "Rejected by leader \u2014 needs to be worked out."},
        {" \n\t ", "Rejected by leader \u2014 needs to be worked out."},
        {"  Vendor slipped \n", "Vendor slipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a fresh store, so the snapshot holds exactly one assumption and its first
        // entry is the one just created.
        StoreHarness harness;
        auto store = seededIntroduction(harness);
        store->assumptions().createAssumption("Print is booked", "", {}, std::nullopt, {}, std::nullopt);
        ASSERT_EQ(store->snapshot().assumptions.size(), 1u);
        const auto id = store->snapshot().assumptions.begin()->first;
        store->assumptions().rejectAssumption(id, c.typed);
        // The challenge has to be the newest event, as nothing else happens after the rejection.
        // Its type is hard whether or not a reason was typed.
        const auto* challenged = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionChallenged>();
        ASSERT_NE(challenged, nullptr);
        EXPECT_EQ(challenged->reason, c.recorded);
        EXPECT_EQ(challenged->type, ChallengeType::hard);
    }
}

}  // namespace workspace_store_heads_up_tests
}  // namespace dovede
