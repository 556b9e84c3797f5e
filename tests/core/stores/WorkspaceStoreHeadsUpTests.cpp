#include <gtest/gtest.h>

#include "support/AccountStoreHarness.hpp"

namespace dovede {
namespace {

using testing::StoreHarness;

// An introduction project of version 1, seeded for Ann, who is the viewer.
std::unique_ptr<WorkspaceStore> seededIntroduction(StoreHarness& harness) {
    auto configuration = harness.configuration();
    configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), 1);
    auto store = harness.make(std::move(configuration));
    const auto session = testing::AccountStoreHarness::session("ann@example.com");
    store->setLoadedSession(session);
    store->setLoadedAccountEmail("ann@example.com");
    store->seedIntroductionIfNeeded(session.user);
    return store;
}

TEST(WorkspaceStoreHeadsUp, WithoutAViewerEveryListIsEmpty) {
    StoreHarness harness;
    auto store = harness.make();
    ASSERT_FALSE(store->viewer());
    EXPECT_TRUE(store->headsUpItems().empty());
    EXPECT_TRUE(store->headsUpItems(HeadsUpItemKind::blocker).empty());
    EXPECT_TRUE(store->recentlyDecidedItems().empty());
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
    ASSERT_TRUE(store->createProject("Plain", false));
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

}  // namespace
}  // namespace dovede
