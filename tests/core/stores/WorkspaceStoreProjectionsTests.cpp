/*
 * Checks which tasks a store shows, hides and orders for a given snapshot, and which blockers it
 * reports to the viewer. Most tests build a snapshot with SnapshotBuilder, turn it into a store
 * through a StoreHarness, set extra state such as a pending deletion or shared drafts, and then
 * read the board, access or heads-up part of that store. The snapshot passed in supplies the
 * facts; what is compared is the view derived from it. Settings that belong to the configuration
 * have to be in place before the store is made, while pending deletions and drafts are applied to
 * the finished store.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/stores/deletion/DeletionStore.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede {
namespace workspace_store_projections_tests {

using testing::SnapshotBuilder;
using testing::StoreHarness;

// Flattens the columns into one sorted list, so a comparison tells which cards are present but not
// in which column or position. Duplicates are kept: a card standing in two columns would appear
// twice and fail an equality check.
std::vector<std::string> cardIDs(const std::vector<BoardColumnProjection>& columns) {
    std::vector<std::string> ids;
    for (const auto& column : columns) {
        for (const auto& card : column.items()) ids.push_back(card.id.rawValue);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(WorkspaceStoreProjections, AgentTasksLeaveTheTaskSurfaceWhenTheyHaveTheirOwn) {
    for (bool separates : {true, false}) {
        SCOPED_TRACE(separates);
        StoreHarness harness;
        auto configuration = harness.configuration(SnapshotBuilder{}
                                                       .with(testing::item("work.human"))
                                                       .with(testing::item("work.agent"))
                                                       .agentWork("work.agent")
                                                       .build());
        // Has to be set before the configuration is moved into make, which builds the store from
        // it.
        configuration.separatesAgentTasks = separates;
        auto store = harness.make(std::move(configuration));
        const WorkItemID agent("work.agent");

        EXPECT_TRUE(store->board().agentEligibleWorkItems().contains(agent));
        EXPECT_EQ(store->board().taskBoardWorkItems().contains(agent), !separates);
        EXPECT_EQ(store->board().personalWorkItems().contains(agent), !separates);
        // Protection runs opposite to visibility: when agent tasks are kept apart, work.agent is
        // off the board and in the protected set; when they are not, it is on the board and
        // unprotected. The agent-eligible set holds it in both cases.
        EXPECT_EQ(store->board().completedClearProtectedIDs().contains(agent), separates);
        const auto ids = cardIDs(store->board().boardColumns());
        EXPECT_EQ(std::find(ids.begin(), ids.end(), "work.agent") != ids.end(), !separates);
    }
}

TEST(WorkspaceStoreProjections, PendingCompletedDeletionsAreHidden) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::item("work.done", WorkStatus::complete))
                                  .with(testing::item("work.open"))
                                  .build());
    // The task stays in the snapshot and is only named in the pending set, so its absence below
    // comes from the projection and not from a deletion.
    store->deletion().setPendingCompletedDeletionState(DoneClearPendingRemovalState{{WorkItemID("work.done")}});
    EXPECT_EQ(cardIDs(store->board().boardColumns()), std::vector<std::string>{"work.open"});
    EXPECT_FALSE(store->board().personalWorkItems().contains(WorkItemID("work.done")));
}

TEST(WorkspaceStoreProjections, StagedSharedEditsChangeOnlyTheCards) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::item("work.a"))
                                  .with(testing::item("work.b"))
                                  .with(testing::item("work.c"))
                                  .build());
    // Builds a draft with or without text. When there is text, only the title is marked as
    // touched, so the summary travels along without being meant to apply.
    auto draft = [](std::string item, std::string project, bool withText) {
        SharedEditDraft made;
        made.itemID = WorkItemID(std::move(item));
        made.projectID = ProjectID(std::move(project));
        if (withText) {
            SharedEditDraft::Text text;
            text.title = "Edited title";
            text.summary = "Edited summary";
            text.titleTouched = true;
            text.summaryTouched = false;
            made.text = text;
        }
        return made;
    };
    // Each draft differs from the first in one respect: work.b names another project and work.c
    // carries no text. Only work.a meets both conditions, so only its card may change.
    store->sharedBoard().setSharedEdits({{WorkItemID("work.a"), draft("work.a", "project.test", true)},
                           {WorkItemID("work.b"), draft("work.b", "project.other", true)},
                           {WorkItemID("work.c"), draft("work.c", "project.test", false)}});

    // Keyed by identifier, so the checks do not depend on the column or position of a card.
    std::unordered_map<std::string, WorkItemCardProjection> cards;
    for (const auto& column : store->board().boardColumns()) {
        for (const auto& card : column.items()) cards.emplace(card.id.rawValue, card);
    }
    EXPECT_EQ(cards.at("work.a").title, "Edited title");
    // The draft carries "Edited summary", but summaryTouched is false, so the card keeps the empty
    // stored summary.
    EXPECT_EQ(cards.at("work.a").summary, "");
    EXPECT_EQ(cards.at("work.b").title, "Task work.b");
    EXPECT_EQ(cards.at("work.c").title, "Task work.c");
    // The task behind the card keeps its stored title: a draft is laid over the card and does not
    // reach the board's task map.
    EXPECT_EQ(store->board().taskBoardWorkItems().at(WorkItemID("work.a")).title, "Task work.a");
}

// The board, the focus list and the personal order read the snapshot as it is when every
// task is shown, and a copy holding only the shown tasks otherwise; either way they must
// answer as the projections over that restricted copy do. The tasks left out unblock,
// share an assumption with and wait beside the ones shown, so a wrong choice of snapshot
// shows in which cards are blocked and where they stand.
TEST(WorkspaceStoreProjections, BoardAndFocusListAnswerAsOverTheShownTasksOnly) {
    struct Case {
        const char* name;
        bool separatesAgentTasks;
        bool deletionPending;
        std::vector<std::string> leftOut;
    };
    // The two reasons for leaving a task out are independent, so all four combinations run. The
    // first leaves nothing out and covers reading the snapshot as it is.
    const std::vector<Case> cases{
        {"every task shown", false, false, {}},
        {"agent tasks kept apart", true, false, {"work.agent"}},
        {"a completed task awaiting deletion", false, true, {"work.done"}},
        {"both", true, true, {"work.agent", "work.done"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness harness;
        // Each task that can be left out is tied to one that stays: work.agent is linked to
        // work.waiting and shares the assumption with work.moving, and work.done is linked to
        // work.backlog. Dropping one of these ties would let a wrong choice of snapshot pass
        // unnoticed.
        auto configuration =
            harness.configuration(SnapshotBuilder{}
                                      .with(testing::item("work.agent", WorkStatus::inMotion, 5))
                                      .with(testing::item("work.waiting", WorkStatus::inMotion, 4))
                                      .with(testing::item("work.moving", WorkStatus::inMotion, 3))
                                      .with(testing::item("work.backlog", WorkStatus::backlog, 2))
                                      .with(testing::item("work.done", WorkStatus::complete, 1))
                                      .with(testing::assumption("assumption.shared", 0, std::nullopt,
                                                                {WorkItemID("work.agent"), WorkItemID("work.moving")}))
                                      .blocking("work.waiting", testing::blocker())
                                      .link("work.agent", "work.waiting")
                                      .link("work.done", "work.backlog")
                                      .agentWork("work.agent")
                                      .build());
        configuration.separatesAgentTasks = test.separatesAgentTasks;
        auto store = harness.make(std::move(configuration));
        if (test.deletionPending) {
            store->deletion().setPendingCompletedDeletionState(DoneClearPendingRemovalState{{WorkItemID("work.done")}});
        }

        // Only the tasks are replaced. Links, blockers and assumptions are copied whole and may
        // still name a task that was left out, such as the link from work.agent to work.waiting.
        auto restricted = [&](std::unordered_map<WorkItemID, WorkItem> items) {
            WorkspaceSnapshot copy = store->snapshot();
            copy.workItems = std::move(items);
            return copy;
        };
        const WorkspaceSnapshot board = restricted(store->board().taskBoardWorkItems());
        const WorkspaceSnapshot personal = restricted(store->board().personalWorkItems());
        // Guards the comparisons that follow: if a hidden task were still in the restricted copy,
        // both sides could agree and yet both be wrong.
        for (const auto& id : test.leftOut) EXPECT_FALSE(board.workItems.contains(WorkItemID(id))) << id;

        // Both sides use the store's own projection time, so a difference cannot come from the
        // clock.
        EXPECT_EQ(store->board().boardColumns(), ProjectionFactory::boardColumns(board, store->projectionNow()));
        EXPECT_EQ(store->board().focusGroups(), ProjectionFactory::focusGroups(personal, store->projectionNow()));
        // Taken from the personal copy and not from the full snapshot, so that the expected order
        // rests on the shown tasks alone.
        const auto assumptionBlocked = assumptionBlockedItemIDs(personal);
        EXPECT_EQ(store->board().personalOrderedWorkItems(), sortedWorkItems(personal, &assumptionBlocked));
    }
}

TEST(WorkspaceStoreProjections, PersonalOrderIsTotal) {
    StoreHarness harness;
    // The tasks are held in an unordered map, so equal ones need a tie-break to come out the same
    // way each time. work.b and work.a share status and number, and work.a must come first
    // although it was added second. work.done has the largest number, 99, and still comes last
    // because it is complete.
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::item("work.b", WorkStatus::backlog, 10))
                                  .with(testing::item("work.a", WorkStatus::backlog, 10))
                                  .with(testing::item("work.done", WorkStatus::complete, 99))
                                  .with(testing::item("work.moving", WorkStatus::inMotion, 0))
                                  .build());
    std::vector<std::string> order;
    for (const auto& item : store->board().personalOrderedWorkItems()) order.push_back(item.id.rawValue);
    EXPECT_EQ(order, (std::vector<std::string>{"work.a", "work.b", "work.moving", "work.done"}));
}

TEST(WorkspaceStoreProjections, BlockersAwaitingTheViewerAndTheWorkBadge) {
    StoreHarness harness;
    const PersonID ann("person.ann");
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::person("person.ann", "Ann", "ann@example.com"))
                                  .with(testing::person("person.bo", "Bo"))
                                  .with(testing::item("work.late", WorkStatus::blocked, 0, {ann}))
                                  .with(testing::item("work.early", WorkStatus::blocked, 0, {ann}))
                                  .with(testing::item("work.undated", WorkStatus::blocked, 0))
                                  .with(testing::item("work.other", WorkStatus::blocked, 0))
                                  .with(testing::item("work.done", WorkStatus::complete, 0, {ann}))
                                  .blocking("work.late", testing::blocker(ann, testing::at(100)))
                                  .blocking("work.early", testing::blocker(ann, testing::at(10)))
                                  .blocking("work.undated", testing::blocker(ann))
                                  .blocking("work.other", testing::blocker(PersonID("person.bo"), testing::at(0)))
                                  .build());
    // Without an account the first person in name order is the viewer.
    EXPECT_EQ(store->access().viewerPersonID(), ann);
    // From here the viewer is found through the account, whose address is the one given to Ann.
    store->setLoadedAccountEmail("ann@example.com");
    std::vector<std::string> inbox;
    for (const auto& entry : store->headsUp().blockersAwaitingMe()) inbox.push_back(entry.id.rawValue);
    // Dated blockers come first, the earliest ahead: 10, then 100, then the undated one.
    // work.other has the earliest date of all, 0, but waits on Bo and is absent.
    EXPECT_EQ(inbox, (std::vector<std::string>{"work.early", "work.late", "work.undated"}));
    // Two, not three: work.late and work.early name Ann on the task and have dated blockers, while
    // work.undated has neither. work.done names Ann too but is complete and adds nothing.
    EXPECT_EQ(store->headsUp().sidebarNotificationCount(NavigationSection::work), 2);
    EXPECT_EQ(store->headsUp().sidebarNotificationCount(NavigationSection::meetings), std::nullopt);
    // Vizaduze counts every blocker that waits on the viewer.
    EXPECT_EQ(store->headsUp().sidebarNotificationCount(NavigationSection::momentum), 3);

    auto empty = harness.make();
    EXPECT_TRUE(empty->headsUp().blockersAwaitingMe().empty());
    // A count of nothing is reported as no value, not as 0.
    EXPECT_EQ(empty->headsUp().sidebarNotificationCount(NavigationSection::work), std::nullopt);
    EXPECT_EQ(empty->headsUp().sidebarNotificationCount(NavigationSection::momentum), std::nullopt);
}

TEST(WorkspaceStoreProjections, TheStatusesThatClearABlocker) {
    // Goes through the whole enumeration, so a status added later is compared without a change
    // here.
    for (WorkStatus status : allCases<WorkStatus>()) {
        SCOPED_TRACE(std::string(rawValue(status)));
        EXPECT_EQ(BoardStore::statusClearsBlocker(status), clearsBlockerLifecycle(status));
    }
}

}  // namespace workspace_store_projections_tests
}  // namespace dovede
