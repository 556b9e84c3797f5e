#include <gtest/gtest.h>

#include "core/projections/AssumptionProjectionFactory.hpp"
#include "core/projections/MeetingFactualProjectionFactory.hpp"
#include "core/projections/ProjectionFactory.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AccountStoreHarness.hpp"

namespace dovede {
namespace workspace_store_heads_up_tests {

using testing::StoreHarness;

// An introduction project of version 1, seeded for Ann, who is the viewer.
std::unique_ptr<WorkspaceStore> seededIntroduction(StoreHarness& harness) {
    auto configuration = harness.configuration();
    configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), 1);
    auto store = harness.make(std::move(configuration));
    const auto session = testing::AccountStoreHarness::session("ann@example.com");
    store->setLoadedSession(session);
    store->setLoadedAccountEmail("ann@example.com");
    store->introduction().seedIntroductionIfNeeded(session.user);
    return store;
}

TEST(WorkspaceStoreHeadsUp, WithoutAViewerEveryListIsEmpty) {
    StoreHarness harness;
    auto store = harness.make();
    ASSERT_FALSE(store->viewer());
    EXPECT_TRUE(store->headsUpItems().empty());
    EXPECT_TRUE(store->headsUpItems(HeadsUpItemKind::blocker).empty());
    EXPECT_TRUE(store->recentlyDecidedItems().empty());
    EXPECT_TRUE(store->taggedAssumptionCards(std::nullopt).empty());
    EXPECT_EQ(store->taggedAssumptionMetrics(), AssumptionMetricsProjection::zero());
    EXPECT_TRUE(store->assumptionThread(std::nullopt).empty());

    const auto replyViewer = store->replyViewer();
    EXPECT_EQ(replyViewer.agent, AgentViewer{AgentViewer::SignedOut{}});
    EXPECT_FALSE(replyViewer.identity);
    const auto rows = store->headsUpRows(replyViewer, store->projectionNow());
    EXPECT_TRUE(rows.items.empty());
    EXPECT_EQ(ProjectionFactory::headsUp(rows), HeadsUpInboxProjection::viewerUnresolved());
}

TEST(WorkspaceStoreHeadsUp, AssumptionCardsMeetingRowsAndRowsFollowTheSnapshotAndViewer) {
    StoreHarness harness;
    auto store = seededIntroduction(harness);
    const auto resolved = store->viewer();
    ASSERT_TRUE(resolved);
    const WorkItemID printTask("work.introduction.send-to-print");
    store->createAssumption("The printer is open", "", {printTask}, std::nullopt, {resolved->personID},
                            store->projectionNow().addingSeconds(7200));
    store->createAssumption("Nobody minds", "", {}, std::nullopt, {}, std::nullopt);
    const auto& snapshot = store->snapshot();
    ASSERT_EQ(snapshot.assumptions.size(), 2u);
    const Instant now = store->projectionNow();

    EXPECT_EQ(store->assumptionCards(), AssumptionProjectionFactory::cards(snapshot, std::nullopt, now));
    EXPECT_EQ(store->assumptionCards(AssumptionFilter::active),
              AssumptionProjectionFactory::cards(snapshot, AssumptionFilter::active, now));
    EXPECT_EQ(store->taggedAssumptionCards(std::nullopt),
              AssumptionProjectionFactory::taggedCards(snapshot, resolved->personID, std::nullopt, now));
    EXPECT_EQ(store->assumptionBoardLane(), AssumptionProjectionFactory::boardLane(snapshot, now));
    EXPECT_EQ(store->assumptionMetrics(), AssumptionProjectionFactory::metrics(snapshot));
    EXPECT_EQ(store->taggedAssumptionMetrics(), AssumptionProjectionFactory::taggedMetrics(snapshot, resolved->personID));
    EXPECT_EQ(store->taggedAssumptionCards(std::nullopt).size(), 1u);
    const auto& someAssumption = snapshot.assumptions.begin()->first;
    EXPECT_EQ(store->assumptionThread(someAssumption).size(), 1u);
    EXPECT_EQ(store->meetingRows(), MeetingFactualProjectionFactory::rows(snapshot));

    // Signed in: the rows are the inbox of the viewer's person, owner names included.
    const auto replyViewer = store->replyViewer();
    ASSERT_NE(replyViewer.agent.account(), nullptr);
    EXPECT_EQ(replyViewer.agent.account()->person, resolved->personID);
    const auto rows = store->headsUpRows(replyViewer, now);
    EXPECT_EQ(rows.viewer, replyViewer);
    EXPECT_EQ(rows.items, store->headsUpItems());

    // The same viewer without its account answers nothing, though it still has a name.
    store->setLoadedSession(std::nullopt);
    const auto signedOut = store->replyViewer();
    EXPECT_EQ(signedOut.agent, AgentViewer{AgentViewer::SignedOut{}});
    ASSERT_TRUE(signedOut.identity);
    EXPECT_EQ(signedOut.attributablePersonID(), std::nullopt);
    const auto signedOutRows = store->headsUpRows(signedOut, now);
    EXPECT_TRUE(signedOutRows.items.empty());
    const auto inbox = ProjectionFactory::headsUp(signedOutRows);
    const auto* waiting = std::get_if<HeadsUpInboxProjection::WaitingOn>(&inbox.value);
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->items.empty());
}

TEST(WorkspaceStoreHeadsUp, TheIntroductionStoryNamesItsBlockerOwnerAndFillsTheInbox) {
    StoreHarness harness;
    auto store = seededIntroduction(harness);
    ASSERT_TRUE(store->viewer());
    const auto owners = store->blockerOwnerNames();
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners.at(WorkItemID("work.introduction.send-to-print")), "Veze");

    const auto all = store->headsUpItems();
    ASSERT_FALSE(all.empty());
    for (const auto kind : {HeadsUpItemKind::assumption, HeadsUpItemKind::blocker}) {
        SCOPED_TRACE(rawValue(kind));
        std::vector<HeadsUpItem> expected;
        for (const auto& item : all) {
            if (item.kind() == kind) expected.push_back(item);
        }
        EXPECT_EQ(store->headsUpItems(kind), expected);
    }
    EXPECT_EQ(store->headsUpItems(std::nullopt), all);
}

TEST(WorkspaceStoreHeadsUp, RecentDecisionsAreThoseOfTheLastTwoWeeksAtMostTwenty) {
    testing::AccountStoreHarness harness;
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");
    ASSERT_TRUE(store->projects().createProject("Plain", false));
    ASSERT_TRUE(store->viewer());
    std::vector<AssumptionID> ids;
    for (int index = 0; index < 22; ++index) {
        store->createAssumption("Holds " + std::to_string(index), "", {}, std::nullopt, {}, std::nullopt);
    }
    for (const auto& [id, assumption] : store->snapshot().assumptions) {
        if (assumption.title.starts_with("Holds ")) ids.push_back(id);
    }
    ASSERT_EQ(ids.size(), 22u);
    store->resolveAssumption(ids[0], AssumptionResolutionOutcome::kept, "old");
    harness.scheduler.advance(15 * 86400, harness.queue);
    for (std::size_t index = 1; index < ids.size(); ++index) {
        store->resolveAssumption(ids[index], AssumptionResolutionOutcome::kept, "fresh");
    }
    harness.scheduler.advance(60, harness.queue);

    const auto decided = store->recentlyDecidedItems();
    EXPECT_EQ(decided.size(), 20u);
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
    const std::vector<Case> cases{
        {"", "Rejected by leader \u2014 needs to be worked out."},
        {" \n\t ", "Rejected by leader \u2014 needs to be worked out."},
        {"  Vendor slipped \n", "Vendor slipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        StoreHarness harness;
        auto store = seededIntroduction(harness);
        store->createAssumption("Print is booked", "", {}, std::nullopt, {}, std::nullopt);
        ASSERT_EQ(store->snapshot().assumptions.size(), 1u);
        const auto id = store->snapshot().assumptions.begin()->first;
        store->rejectAssumption(id, c.typed);
        const auto* challenged = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionChallenged>();
        ASSERT_NE(challenged, nullptr);
        EXPECT_EQ(challenged->reason, c.recorded);
        EXPECT_EQ(challenged->type, ChallengeType::hard);
    }
}

}  // namespace workspace_store_heads_up_tests
}  // namespace dovede
