/*
 * Checks which task and assumption a store keeps selected, on which surface, and how the task
 * composer, the offer to clear a blocker and the editor requests behave. Selection goes through
 * selectItem, which also settles the surface and closes the composer, or through the plain setters
 * followed by sanitizeSelection, which moves a selection that is no longer visible to one that is.
 * That check relies on a per-task answer from the board, so a large part compares this answer with
 * the full task maps for local, personal, collective and introduction projects. The unblocking
 * tests follow one chain: open the composer for a blocked task, create a task, link it, complete
 * it, register the completion and confirm.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"

namespace dovede {
namespace workspace_store_selection_tests {

using testing::SnapshotBuilder;
using testing::StoreHarness;

// A blocked task and a completed task linked to it, which is all an unblocking offer needs. The
// two titles are parameters because the offer picks its wording from them, and tests take this
// pair and break one condition at a time.
WorkspaceSnapshot linkedPair(std::string blockedTitle = "Ship it", std::string blockerTitle = "Waiting") {
    auto blocked = testing::item("work.blocked", WorkStatus::blocked);
    blocked.title = std::move(blockedTitle);
    auto unblocking = testing::item("work.fix", WorkStatus::complete);
    // The surrounding spaces are expected back unchanged in the offer, which repeats this title as
    // it stands but trims the blocker's title.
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
    store->selection().beginCreatingTask(WorkLane::inProgress);
    // The composer is open and the agents surface is showing, so each change made by the next call
    // can be seen.
    store->selection().setTaskSurfaceKind(TaskSurfaceKind::agents);
    // Even selecting nothing closes the composer and returns to the tasks surface; no task
    // identifier is needed for that.
    store->selection().selectItem(std::nullopt);
    EXPECT_FALSE(store->selection().selectedItemID());
    EXPECT_FALSE(store->selection().isCreatingTask());
    EXPECT_EQ(store->selection().taskSurfaceKind(), TaskSurfaceKind::tasks);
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
        // A person's task is selected first, so that the separated case can show this selection
        // being left alone.
        store->selection().selectItem(WorkItemID("work.human"));
        // A filter is set so that its removal can be seen when the agent task is opened on its own
        // surface.
        store->agents().setAgentProviderFilter(AgentProvider::codex);

        store->selection().selectItem(WorkItemID("work.agent"));
        if (separates) {
            // The agent task does not replace the selection on the tasks surface; only the surface
            // changes and the provider filter is dropped, which could otherwise hide the task.
            EXPECT_EQ(store->selection().selectedItemID(), WorkItemID("work.human"));
            EXPECT_EQ(store->selection().taskSurfaceKind(), TaskSurfaceKind::agents);
            EXPECT_FALSE(store->agents().agentProviderFilter());
            // A local project has no agents board to select the task on (the selection on a
            // ready board is the agents store's test).
            EXPECT_FALSE(store->agents().selectedAgentTaskID());
        } else {
            EXPECT_EQ(store->selection().selectedItemID(), WorkItemID("work.agent"));
            EXPECT_EQ(store->selection().taskSurfaceKind(), TaskSurfaceKind::tasks);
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
    // The plain setters store identifiers that are not in the snapshot, which puts the selection
    // in the state that sanitizeSelection has to repair.
    store->selection().setSelectedItemID(WorkItemID("work.gone"));
    store->selection().setSelectedAssumptionID(AssumptionID("assumption.gone"));
    store->selection().sanitizeSelection();
    // The replacement is the entry with the higher number: work.new with 60 over work.old with 0,
    // and likewise assumption.new with 10. Taking the first one added would give the old ones.
    EXPECT_EQ(store->selection().selectedItemID(), WorkItemID("work.new"));
    EXPECT_EQ(store->selection().selectedAssumptionID(), AssumptionID("assumption.new"));

    // A valid selection stays, in and out of the work section.
    store->selection().setSelectedItemID(WorkItemID("work.old"));
    store->selection().setSelectedNavigation(NavigationSection::momentum);
    store->selection().sanitizeSelection();
    EXPECT_EQ(store->selection().selectedItemID(), WorkItemID("work.old"));

    // With nothing left to choose from, both selections become empty instead of keeping an
    // identifier that no longer exists.
    store->setSnapshot(WorkspaceSnapshot::empty());
    store->selection().sanitizeSelection();
    EXPECT_FALSE(store->selection().selectedItemID());
    EXPECT_FALSE(store->selection().selectedAssumptionID());
}

// The sample workspace with agent work on its first task (by identifier).
WorkspaceSnapshot sampleWithAgentTask() {
    WorkspaceSnapshot sample = SampleWorkspaceFactory::makeSnapshot(testing::at(0));
    // The map of tasks has no fixed order, so the identifiers are sorted to give the same first
    // task on each run. The sample must hold at least one task, as the first is dereferenced
    // without a check.
    std::set<WorkItemID> ids;
    for (const auto& entry : sample.workItems) ids.insert(entry.first);
    sample.agentWorkByItemID.emplace(*ids.begin(), AgentWorkState{});
    return sample;
}

// Every task of the sample held in turn by the viewer, a teammate and nobody.
void holdInTurn(testing::SharedStore& shared) {
    // Sorted, so that each task gets the same holder on each run.
    std::set<std::string> ids;
    for (const auto& entry : shared.store->snapshot().workItems) ids.insert(entry.first.rawValue);
    std::vector<std::pair<std::string, std::optional<UUID>>> holders;
    int turn = 0;
    for (const auto& id : ids) {
        // With five tasks, positions 0 and 3 go to the viewer, 1 and 4 to the teammate, and 2 to
        // nobody. The counter moves on before the skip below, so an unheld task still uses up its
        // turn.
        const int which = turn++ % 3;
        // A task held by nobody is left out of the list instead of being passed with an empty
        // holder.
        if (which == 2) continue;
        holders.emplace_back(id, which == 0 ? testing::viewerUser : testing::teammateUser);
    }
    shared.holders(std::move(holders));
}

// The answer for one task, which the selection check asks after every change, against
// where the whole surface puts that task.
void expectMembershipOfEveryTaskAsOnTheSurface(const WorkspaceStore& store) {
    // The maps are the reference: they are built for the whole surface at once, while the calls in
    // the loop answer for one identifier at a time.
    const auto board = store.board().taskBoardWorkItems();
    const auto personal = store.board().personalWorkItems();
    const auto agentEligible = store.board().agentEligibleWorkItems();
    // Starts with an identifier that no task has. It is in none of the maps, so the single answer
    // must be false for it as well.
    std::vector<WorkItemID> ids{WorkItemID("work.absent")};
    for (const auto& entry : store.snapshot().workItems) ids.push_back(entry.first);
    for (const auto& id : ids) {
        SCOPED_TRACE(id.rawValue);
        EXPECT_EQ(store.board().taskSurfaceMembership(id, true),
                  (TaskSurfaceMembership{board.contains(id), personal.contains(id)}));
        // With false as the second argument the board answer has to match the agent-eligible tasks
        // instead of the task board. The personal part of that answer is not compared.
        EXPECT_EQ(store.board().taskSurfaceMembership(id, false).onBoard, agentEligible.contains(id));
    }
}

TEST(WorkspaceStoreSelection, OneTaskIsPlacedAsTheWholeSurfacePlacesIt) {
    using testing::SharedStore;
    // Adds the introduction's two story tasks to the sample, both complete. An identifier already
    // present would keep its own task, since emplace does not overwrite.
    const auto introTasks = [] {
        auto snapshot = SampleWorkspaceFactory::makeSnapshot(testing::at(0));
        for (const auto& id : {IntroductionWorkspaceFactory::blockedItemID, IntroductionWorkspaceFactory::completedItemID}) {
            snapshot.workItems.emplace(id, testing::item(id.rawValue, WorkStatus::complete));
        }
        return snapshot;
    };
    struct Case {
        const char* name;
        // The check is passed in as a function so that a case can run it several times while it
        // changes the state of one store.
        std::function<void(StoreHarness&, std::function<void(WorkspaceStore&)>)> run;
    };
    const std::vector<Case> cases = {
        {"a local project",
         [](StoreHarness& harness, auto check) {
             auto store = harness.make(SampleWorkspaceFactory::makeSnapshot(testing::at(0)));
             check(*store);
         }},
        {"a local project that keeps agent tasks apart",
         [](StoreHarness& harness, auto check) {
             auto configuration = harness.configuration(sampleWithAgentTask());
             configuration.separatesAgentTasks = true;
             auto store = harness.make(std::move(configuration));
             check(*store);
         }},
        {"a local project with a completed task on its way out",
         [](StoreHarness& harness, auto check) {
             auto store = harness.make(SampleWorkspaceFactory::makeSnapshot(testing::at(0)));
             for (const auto& [id, item] : store->snapshot().workItems) {
                 if (item.status != WorkStatus::complete) continue;
                 store->deletion().setPendingCompletedDeletionState(DoneClearPendingRemovalState{{id}});
                 // One hidden task is enough, and the loop ends as soon as the store has been
                 // changed.
                 break;
             }
             // Without a completed task in the sample this case would only repeat the plain local
             // one. A failed assertion leaves just this lambda, so the remaining cases still run.
             ASSERT_FALSE(store->deletion().pendingCompletedDeletionState().itemIDs.empty());
             check(*store);
         }},
        {"the introduction, whose story tasks are context",
         [&](StoreHarness& harness, auto check) {
             auto configuration = harness.configuration(introTasks());
             configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.test"), 1);
             auto store = harness.make(std::move(configuration));
             check(*store);
             // The same store is checked before and after the blocked story task is tracked,
             // because tracking a context task can change where it belongs.
             store->projects().setContextWorkItem(IntroductionWorkspaceFactory::blockedItemID, true);
             ASSERT_TRUE(store->access().isContextWorkItemTracked(IntroductionWorkspaceFactory::blockedItemID));
             check(*store);
         }},
        {"a personal board, with a tracked teammate task",
         [](StoreHarness& harness, auto check) {
             SharedStore shared(harness, sampleWithAgentTask(), ProjectBoardMode::personal);
             holdInTurn(shared);
             check(*shared.store);
             for (const auto& id : shared.store->access().contextOnlyWorkItemIDs()) {
                 shared.store->projects().setContextWorkItem(id, true);
                 // Stops after the first, so the loop does not go on over the context tasks once
                 // tracking has changed one of them.
                 break;
             }
             // Fails if no task was context only, in which case nothing was tracked and the second
             // check would repeat the first.
             ASSERT_FALSE(shared.store->access().trackedContextWorkItemIDs().empty());
             check(*shared.store);
         }},
        {"a personal board, signed out",
         [](StoreHarness& harness, auto check) {
             // The last argument opens the fixture signed out. The tasks still get their holders,
             // but there is no account to recognise one of them as the viewer.
             SharedStore shared(harness, sampleWithAgentTask(), ProjectBoardMode::personal, false);
             holdInTurn(shared);
             check(*shared.store);
         }},
        {"a collective board",
         [](StoreHarness& harness, auto check) {
             SharedStore shared(harness, sampleWithAgentTask(), ProjectBoardMode::collective);
             // Checked once before any holder is assigned here and once after, so both states of a
             // collective board are covered.
             check(*shared.store);
             holdInTurn(shared);
             check(*shared.store);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        c.run(harness, [](WorkspaceStore& store) { expectMembershipOfEveryTaskAsOnTheSurface(store); });
    }
}

TEST(WorkspaceStoreSelection, TheSelectionFollowsEditsMovesAndDeletionsOfTheSelectedTask) {
    StoreHarness harness;
    auto store = harness.make(SampleWorkspaceFactory::makeSnapshot(testing::at(0)));
    // Any task will do, as the map has no fixed order, so nothing below may depend on which one it
    // is. The identifier is copied and stays usable after the task is deleted.
    WorkItemID selected = store->snapshot().workItems.begin()->first;
    store->selection().selectItem(selected);
    // An edit and a move keep it; the surface's answer still matches after each.
    store->dispatch(WorkspaceCommand::UpdateWorkItemText{servicesOf(*store).folder.nextCommandID(), selected, "Renamed", ""});
    EXPECT_EQ(store->selection().selectedItemID(), selected);
    store->editing().moveItem(selected, WorkLane::done);
    EXPECT_EQ(store->selection().selectedItemID(), selected);
    expectMembershipOfEveryTaskAsOnTheSurface(*store);

    // Deleted, the selection moves to the first selectable task of the display order.
    store->deletion().deleteWorkItem(selected);
    ASSERT_FALSE(store->snapshot().workItems.contains(selected));
    // The expected order is worked out from the snapshot after the deletion, so the deleted task
    // cannot influence it.
    const auto assumptionBlocked = assumptionBlockedItemIDs(store->snapshot());
    const auto order = sortedWorkItems(store->snapshot(), &assumptionBlocked);
    ASSERT_FALSE(order.empty());
    // No call to sanitizeSelection comes before this: deleting the selected task is enough to move
    // the selection.
    EXPECT_EQ(store->selection().selectedItemID(), order.front().id);
    expectMembershipOfEveryTaskAsOnTheSurface(*store);

    // Hidden by a pending clear, it moves on as well.
    selected = *store->selection().selectedItemID();
    store->deletion().setPendingCompletedDeletionState(DoneClearPendingRemovalState{{selected}});
    // Here the check is called explicitly. Setting the pending state hides the task but leaves it
    // in the snapshot.
    store->selection().sanitizeSelection();
    // Only a different, existing selection is required; which task follows is left open.
    EXPECT_NE(store->selection().selectedItemID(), selected);
    EXPECT_TRUE(store->selection().selectedItemID());
}

TEST(WorkspaceStoreSelection, TheFocusListsKeepOnlyTheViewersOwnTaskSelected) {
    StoreHarness harness;
    testing::SharedStore shared(harness, SnapshotBuilder{}
                                             .with(testing::item("work.mine"))
                                             .with(testing::item("work.theirs"))
                                             .with(testing::item("work.open"))
                                             .build(),
                                ProjectBoardMode::collective);
    // One task for each kind of holder: the viewer, a teammate and nobody.
    shared.holders({{"work.mine", testing::viewerUser}, {"work.theirs", testing::teammateUser}, {"work.open", std::nullopt}});
    auto& store = *shared.store;
    store.selection().setSelectedItemID(WorkItemID("work.theirs"));
    store.selection().sanitizeSelection();
    // On the collective board a teammate's task is visible, so the check leaves it selected.
    EXPECT_EQ(store.selection().selectedItemID(), WorkItemID("work.theirs"));
    // Changing the display mode checks the selection by itself. The focus lists show the viewer's
    // own work, so the selection leaves work.theirs and lands on work.mine, passing over the
    // unheld work.open.
    store.selection().setDisplayMode(WorkspaceDisplayMode::focusLists);
    EXPECT_EQ(store.selection().selectedItemID(), WorkItemID("work.mine"));
}

TEST(WorkspaceStoreSelection, TheComposerOpensInALaneTheBoardAllows) {
    struct Case {
        // No value stands for a local project, which gets no shared binding below.
        std::optional<ProjectBoardMode> mode;
        WorkLane asked;
        WorkLane opened;
    };
    // Only one pair is diverted: a collective board does not open the composer in the done lane
    // and uses the backlog instead. In progress is accepted there, and the local and personal
    // boards take done as asked.
    const std::vector<Case> cases{{std::nullopt, WorkLane::done, WorkLane::done},
                                  {ProjectBoardMode::personal, WorkLane::done, WorkLane::done},
                                  {ProjectBoardMode::collective, WorkLane::done, WorkLane::backlog},
                                  {ProjectBoardMode::collective, WorkLane::inProgress, WorkLane::inProgress}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? std::string(rawValue(*c.mode)) : "local");
        StoreHarness harness;
        auto configuration = harness.configuration(SnapshotBuilder{}.with(testing::item("work.a")).build());
        if (c.mode) {
            // The binding has to be in the configuration before the store is made, because the
            // mode of the board comes from it.
            configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
                ProjectID("project.test"), UUID{}, UUID{}, "W", "P", SharedWorkspaceRole::owner, 0, *c.mode)};
        }
        auto store = harness.make(std::move(configuration));
        // Begins in another section, so that the move to the work section can be seen.
        store->selection().setSelectedNavigation(NavigationSection::settings);
        store->selection().openTaskCreator(c.asked);
        EXPECT_EQ(store->selection().selectedNavigation(), NavigationSection::work);
        EXPECT_EQ(store->selection().creationLane(), c.opened);
        EXPECT_TRUE(store->selection().isCreatingTask());
        EXPECT_FALSE(store->selection().selectedItemID());
    }
}

TEST(WorkspaceStoreSelection, ATaskCreatedToUnblockIsLinkedAndOffersToClearOnCompletion) {
    StoreHarness harness;
    auto blocked = testing::item("work.blocked", WorkStatus::blocked);
    auto store = harness.make(
        SnapshotBuilder{}.with(blocked).blocking("work.blocked", testing::blocker()).build());

    // Remembers work.blocked as the task to be unblocked until a created task is linked to it or
    // the intent is dropped.
    store->selection().openTaskCreatorToUnblock(WorkItemID("work.blocked"), WorkLane::backlog);
    store->dispatch(WorkspaceCommand::CreateWorkItem{servicesOf(*store).folder.nextCommandID(), "Fix it", "", WorkStatus::backlog, ""});
    ASSERT_EQ(store->snapshot().workItems.size(), 2u);
    // The new task's identifier is not returned by the dispatch used here, so it is looked up by
    // the title. The count above makes sure that exactly one task was added.
    WorkItemID created;
    for (const auto& [id, item] : store->snapshot().workItems) {
        if (item.title == "Fix it") created = id;
    }
    // Called twice to show that a repeat leaves the link as it is. Linking uses up the remembered
    // blocked task, so the second call has nothing further to connect.
    store->selection().linkCreatedTaskToPendingUnblocker(created).start();
    store->selection().linkCreatedTaskToPendingUnblocker(created).start();
    EXPECT_EQ(store->snapshot().unblockingLinks.at(created), WorkItemID("work.blocked"));
    // Counted after linking, so the growth checked below belongs to the move alone.
    const auto linkedHistory = store->snapshot().eventHistory.size();

    store->dispatch(WorkspaceCommand::MoveItem{servicesOf(*store).folder.nextCommandID(), created, WorkStatus::complete});
    // The message is evaluated only when the assertion fails, so the empty error is not
    // dereferenced on success.
    ASSERT_FALSE(store->lastError()) << *store->lastError();
    EXPECT_GT(store->snapshot().eventHistory.size(), linkedHistory);
    // Has to follow the move, since a task that is not complete brings no offer.
    store->selection().registerUnblockingCompletionIfNeeded(created);
    ASSERT_TRUE(store->selection().pendingUnblockingConfirmation());
    EXPECT_EQ(store->selection().pendingUnblockingConfirmation()->blockedItemID, WorkItemID("work.blocked"));

    // Confirming closes the offer and removes the blocker, but keeps the task that did the
    // unblocking.
    store->selection().confirmPendingUnblock();
    EXPECT_FALSE(store->selection().pendingUnblockingConfirmation());
    EXPECT_FALSE(store->snapshot().blockers.contains(WorkItemID("work.blocked")));
    EXPECT_TRUE(store->snapshot().workItems.contains(created));

    // With no offer open, confirming again must pass without leaving an error.
    store->selection().confirmPendingUnblock();
    EXPECT_FALSE(store->lastError());
}

TEST(WorkspaceStoreSelection, ForgettingTheBlockedTaskLinksNothing) {
    StoreHarness harness;
    auto store = harness.make(linkedPair());
    store->selection().openTaskCreatorToUnblock(WorkItemID("work.blocked"), WorkLane::backlog);
    // Selecting a task closes the composer and with it drops the intent to unblock work.blocked.
    store->selection().selectItem(WorkItemID("work.fix"));
    // A full copy, so the comparison also covers the event history and would notice an event that
    // changed nothing else.
    const auto before = store->snapshot();
    store->selection().linkCreatedTaskToPendingUnblocker(WorkItemID("work.fix")).start();
    EXPECT_EQ(store->snapshot(), before);
}

TEST(WorkspaceStoreSelection, TheOfferNeedsACompletedLinkedTaskAndABlocker) {
    struct Case {
        std::string label;
        WorkspaceSnapshot snapshot;
        // The title the offer should show, or no value when there should be no offer.
        std::optional<std::string> blockedTitle;
    };
    // The next three snapshots each break one condition of the working pair: the linked task is
    // still in motion, the blocker is gone, or the blocked task is agent work.
    auto notComplete = linkedPair();
    notComplete.workItems[WorkItemID("work.fix")].status = WorkStatus::inMotion;
    auto noBlocker = linkedPair();
    noBlocker.blockers.clear();
    auto agentWork = linkedPair();
    agentWork.agentWorkByItemID[WorkItemID("work.blocked")] = AgentWorkState{};
    // The first three cases follow the choice of title. "Ship it" is used as it is; a title of
    // only spaces gives way to the blocker's title, trimmed to "Waiting on legal"; and when
    // neither has any text a fixed phrase is used.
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
        store->selection().registerUnblockingCompletionIfNeeded(WorkItemID("work.fix"));
        if (!c.blockedTitle) {
            EXPECT_FALSE(store->selection().pendingUnblockingConfirmation());
            // Leaves before the offer is dereferenced, as it has no value in these cases.
            continue;
        }
        ASSERT_TRUE(store->selection().pendingUnblockingConfirmation());
        EXPECT_EQ(*store->selection().pendingUnblockingConfirmation(),
                  (UnblockingConfirmation{WorkItemID("work.fix"), WorkItemID("work.blocked"), "  Fix it ",
                                          *c.blockedTitle}));
    }
}

TEST(WorkspaceStoreSelection, EachEditorRequestIsANewValue) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.a")).build());
    store->selection().openTaskExpanded(WorkItemID("work.a"));
    // The number rises with each request, 1 and then 2 for the same task. Without it the second
    // request would equal the first, and an observer comparing values could not tell that the
    // editor was asked for again.
    EXPECT_EQ(store->selection().expandedTaskEditorRequest(), (ExpandedTaskEditorRequest{WorkItemID("work.a"), 1}));
    store->selection().openTaskExpanded(WorkItemID("work.a"));
    EXPECT_EQ(store->selection().expandedTaskEditorRequest(), (ExpandedTaskEditorRequest{WorkItemID("work.a"), 2}));

    store->setLastError("Broken");
    // Taking the error also clears it, so it is delivered once and the second call finds none.
    EXPECT_EQ(store->takeLastError(), "Broken");
    EXPECT_EQ(store->takeLastError(), std::nullopt);
}

}  // namespace workspace_store_selection_tests
}  // namespace dovede
