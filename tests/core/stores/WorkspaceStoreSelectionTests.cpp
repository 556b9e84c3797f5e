#include <gtest/gtest.h>

#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace {

using testing::SnapshotBuilder;
using testing::StoreHarness;

WorkspaceSnapshot linkedPair(std::string blockedTitle = "Ship it", std::string blockerTitle = "Waiting") {
    auto blocked = testing::item("work.blocked", WorkStatus::blocked);
    blocked.title = std::move(blockedTitle);
    auto unblocking = testing::item("work.fix", WorkStatus::complete);
    unblocking.title = "  Fix it ";
    return SnapshotBuilder{}
        .with(blocked)
        .with(unblocking)
        .blocking("work.blocked", testing::blocker(std::nullopt, std::nullopt, std::move(blockerTitle)))
        .link("work.fix", "work.blocked")
        .build();
}

TEST(WorkspaceStoreSelection, SelectingATaskShowsTheTasksSurfaceAndClosesTheComposer) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.a")).build());
    store->beginCreatingTask(WorkLane::inProgress);
    store->setTaskSurfaceKind(TaskSurfaceKind::agents);
    store->selectItem(std::nullopt);
    EXPECT_FALSE(store->selectedItemID());
    EXPECT_FALSE(store->isCreatingTask());
    EXPECT_EQ(store->taskSurfaceKind(), TaskSurfaceKind::tasks);
}

TEST(WorkspaceStoreSelection, AgentTasksAreSelectedOnTheirOwnSurface) {
    for (bool separates : {true, false}) {
        SCOPED_TRACE(separates);
        StoreHarness harness;
        auto configuration = harness.configuration(SnapshotBuilder{}
                                                       .with(testing::item("work.human"))
                                                       .with(testing::item("work.agent"))
                                                       .agentWork("work.agent")
                                                       .build());
        configuration.separatesAgentTasks = separates;
        auto store = harness.make(std::move(configuration));
        store->selectItem(WorkItemID("work.human"));
        store->setAgentProviderFilter(AgentProvider::codex);

        store->selectItem(WorkItemID("work.agent"));
        if (separates) {
            EXPECT_EQ(store->selectedItemID(), WorkItemID("work.human"));
            EXPECT_EQ(store->taskSurfaceKind(), TaskSurfaceKind::agents);
            EXPECT_FALSE(store->agentProviderFilter());
            EXPECT_EQ(store->selectedAgentTaskID(), WorkItemID("work.agent"));
        } else {
            EXPECT_EQ(store->selectedItemID(), WorkItemID("work.agent"));
            EXPECT_EQ(store->taskSurfaceKind(), TaskSurfaceKind::tasks);
        }
    }
}

TEST(WorkspaceStoreSelection, SanitisingKeepsTheSelectionOnWhatIsVisible) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::item("work.old", WorkStatus::backlog, 0))
                                  .with(testing::item("work.new", WorkStatus::backlog, 60))
                                  .with(testing::assumption("assumption.old", 0))
                                  .with(testing::assumption("assumption.new", 10))
                                  .build());
    store->setSelectedItemID(WorkItemID("work.gone"));
    store->setSelectedAssumptionID(AssumptionID("assumption.gone"));
    store->sanitizeSelection();
    EXPECT_EQ(store->selectedItemID(), WorkItemID("work.new"));
    EXPECT_EQ(store->selectedAssumptionID(), AssumptionID("assumption.new"));

    // A valid selection stays, in and out of the work section.
    store->setSelectedItemID(WorkItemID("work.old"));
    store->setSelectedNavigation(NavigationSection::momentum);
    store->sanitizeSelection();
    EXPECT_EQ(store->selectedItemID(), WorkItemID("work.old"));

    store->setSnapshot(WorkspaceSnapshot::empty());
    store->sanitizeSelection();
    EXPECT_FALSE(store->selectedItemID());
    EXPECT_FALSE(store->selectedAssumptionID());
}

TEST(WorkspaceStoreSelection, TheComposerOpensInALaneTheBoardAllows) {
    struct Case {
        std::optional<ProjectBoardMode> mode;
        WorkLane asked;
        WorkLane opened;
    };
    const std::vector<Case> cases{{std::nullopt, WorkLane::done, WorkLane::done},
                                  {ProjectBoardMode::personal, WorkLane::done, WorkLane::done},
                                  {ProjectBoardMode::collective, WorkLane::done, WorkLane::backlog},
                                  {ProjectBoardMode::collective, WorkLane::inProgress, WorkLane::inProgress}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? std::string(rawValue(*c.mode)) : "local");
        StoreHarness harness;
        auto configuration = harness.configuration(SnapshotBuilder{}.with(testing::item("work.a")).build());
        if (c.mode) {
            configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
                ProjectID("project.test"), UUID{}, UUID{}, "W", "P", SharedWorkspaceRole::owner, 0, *c.mode)};
        }
        auto store = harness.make(std::move(configuration));
        store->setSelectedNavigation(NavigationSection::settings);
        store->openTaskCreator(c.asked);
        EXPECT_EQ(store->selectedNavigation(), NavigationSection::work);
        EXPECT_EQ(store->creationLane(), c.opened);
        EXPECT_TRUE(store->isCreatingTask());
        EXPECT_FALSE(store->selectedItemID());
    }
}

TEST(WorkspaceStoreSelection, ATaskCreatedToUnblockIsLinkedAndOffersToClearOnCompletion) {
    StoreHarness harness;
    auto blocked = testing::item("work.blocked", WorkStatus::blocked);
    auto store = harness.make(
        SnapshotBuilder{}.with(blocked).blocking("work.blocked", testing::blocker()).build());

    store->openTaskCreatorToUnblock(WorkItemID("work.blocked"), WorkLane::backlog);
    store->dispatch(WorkspaceCommand::CreateWorkItem{store->nextCommandID(), "Fix it", "", WorkStatus::backlog, ""});
    ASSERT_EQ(store->snapshot().workItems.size(), 2u);
    WorkItemID created;
    for (const auto& [id, item] : store->snapshot().workItems) {
        if (item.title == "Fix it") created = id;
    }
    store->linkCreatedTaskToPendingUnblocker(created).start();
    store->linkCreatedTaskToPendingUnblocker(created).start();
    EXPECT_EQ(store->snapshot().unblockingLinks.at(created), WorkItemID("work.blocked"));
    const auto linkedHistory = store->snapshot().eventHistory.size();

    store->dispatch(WorkspaceCommand::MoveItem{store->nextCommandID(), created, WorkStatus::complete});
    ASSERT_FALSE(store->lastError()) << *store->lastError();
    EXPECT_GT(store->snapshot().eventHistory.size(), linkedHistory);
    store->registerUnblockingCompletionIfNeeded(created);
    ASSERT_TRUE(store->pendingUnblockingConfirmation());
    EXPECT_EQ(store->pendingUnblockingConfirmation()->blockedItemID, WorkItemID("work.blocked"));

    store->confirmPendingUnblock();
    EXPECT_FALSE(store->pendingUnblockingConfirmation());
    EXPECT_FALSE(store->snapshot().blockers.contains(WorkItemID("work.blocked")));
    EXPECT_TRUE(store->snapshot().workItems.contains(created));

    store->confirmPendingUnblock();
    EXPECT_FALSE(store->lastError());
}

TEST(WorkspaceStoreSelection, ForgettingTheBlockedTaskLinksNothing) {
    StoreHarness harness;
    auto store = harness.make(linkedPair());
    store->openTaskCreatorToUnblock(WorkItemID("work.blocked"), WorkLane::backlog);
    store->selectItem(WorkItemID("work.fix"));
    const auto before = store->snapshot();
    store->linkCreatedTaskToPendingUnblocker(WorkItemID("work.fix")).start();
    EXPECT_EQ(store->snapshot(), before);
}

TEST(WorkspaceStoreSelection, TheOfferNeedsACompletedLinkedTaskAndABlocker) {
    struct Case {
        std::string label;
        WorkspaceSnapshot snapshot;
        std::optional<std::string> blockedTitle;
    };
    auto notComplete = linkedPair();
    notComplete.workItems[WorkItemID("work.fix")].status = WorkStatus::inMotion;
    auto noBlocker = linkedPair();
    noBlocker.blockers.clear();
    auto agentWork = linkedPair();
    agentWork.agentWorkByItemID[WorkItemID("work.blocked")] = AgentWorkState{};
    const std::vector<Case> cases{
        {"blocked title", linkedPair(), "Ship it"},
        {"blocker title", linkedPair("   ", " Waiting on legal "), "Waiting on legal"},
        {"fallback", linkedPair("   ", ""), "the originating task"},
        {"not complete", notComplete, std::nullopt},
        {"no blocker", noBlocker, std::nullopt},
        {"agent work", agentWork, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreHarness harness;
        auto store = harness.make(c.snapshot);
        store->registerUnblockingCompletionIfNeeded(WorkItemID("work.fix"));
        if (!c.blockedTitle) {
            EXPECT_FALSE(store->pendingUnblockingConfirmation());
            continue;
        }
        ASSERT_TRUE(store->pendingUnblockingConfirmation());
        EXPECT_EQ(*store->pendingUnblockingConfirmation(),
                  (UnblockingConfirmation{WorkItemID("work.fix"), WorkItemID("work.blocked"), "  Fix it ",
                                          *c.blockedTitle}));
    }
}

TEST(WorkspaceStoreSelection, EachEditorRequestIsANewValue) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.a")).build());
    store->openTaskExpanded(WorkItemID("work.a"));
    EXPECT_EQ(store->expandedTaskEditorRequest(), (ExpandedTaskEditorRequest{WorkItemID("work.a"), 1}));
    store->openTaskExpanded(WorkItemID("work.a"));
    EXPECT_EQ(store->expandedTaskEditorRequest(), (ExpandedTaskEditorRequest{WorkItemID("work.a"), 2}));

    store->setLastError("Broken");
    EXPECT_EQ(store->takeLastError(), "Broken");
    EXPECT_EQ(store->takeLastError(), std::nullopt);
}

}  // namespace
}  // namespace dovede
