// The index of each task's events that a snapshot keeps beside its history: whatever
// changes the history, the board read through it gives every task the card a walk of the
// whole history gives, and lists of identifiers handed out earlier keep what they said.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "core/projections/board/ProjectionFactory.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "support/SharedSyncClientFixture.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede {
namespace task_history_index_tests {

using testing::StoreHarness;

// A fixed clock keeps card projections repeatable. The seconds count from 2001-01-01 UTC:
// 801144000 / 86400 is 9272.5 days, which lands on noon of 2026-05-22.
const Instant taskHistoryNow = Instant::fromReferenceSeconds(801144000);

// Reads the identifiers straight from the events, without the index, so it can serve as the
// expected value when the index is checked.
std::vector<WorkspaceEventID> historyIDs(const WorkspaceSnapshot& snapshot) {
    std::vector<WorkspaceEventID> ids;
    for (const auto& event : snapshot.eventHistory) ids.push_back(event.id());
    return ids;
}

// The cards of every task, each read through the index the snapshot keeps (or one made
// afresh when it keeps none for this history) and each by a walk of the history.
void expectCardsAgreeWithAWalk(const WorkspaceSnapshot& snapshot) {
    // One index is built for the whole snapshot and reused for each task, while the other overload
    // of cardProjection takes the snapshot itself and serves as the reference.
    const TaskEventIndex index(snapshot);
    for (const auto& [id, item] : snapshot.workItems) {
        SCOPED_TRACE(id.rawValue);
        EXPECT_EQ(ProjectionFactory::cardProjection(item, index, taskHistoryNow),
                  ProjectionFactory::cardProjection(item, snapshot, taskHistoryNow));
    }
}

// The kept index covers the history, its identifiers are the history's own row for row,
// and every card read through it is the card of a walk.
void expectKeptIndexAgreesWithAWalk(const WorkspaceSnapshot& snapshot) {
    // Coverage comes first because the rows built below run over the whole history and are looked
    // up in the kept identifiers. An ASSERT in a helper leaves only the helper, so the calling
    // test carries on after a failure here.
    ASSERT_TRUE(snapshot.taskHistory.covers(snapshot.eventHistory));
    // Selects each row in order: a history of three events gives rows 0, 1, 2, so the list built
    // from them must equal the full list of identifiers.
    std::vector<WorkspaceEventIDList::Row> rows(snapshot.eventHistory.size());
    std::iota(rows.begin(), rows.end(), WorkspaceEventIDList::Row{0});
    EXPECT_EQ(WorkspaceEventIDList(snapshot.taskHistory.eventIDs(snapshot.eventHistory), rows), historyIDs(snapshot));
    expectCardsAgreeWithAWalk(snapshot);
}

// The identifiers each card of a board lists, copied out of the board.
std::vector<std::vector<WorkspaceEventID>> listedIDs(const std::vector<BoardColumnProjection>& columns) {
    std::vector<std::vector<WorkspaceEventID>> listed;
    for (const auto& column : columns) {
        // toVector makes a separate copy, so the result stays fixed even if the storage behind the
        // card's list is touched later.
        for (const auto& card : column.items()) listed.push_back(card.provenance.sourceEventIDs.toVector());
    }
    return listed;
}

// The identifiers of the three starting tasks, so that a case can name a task without searching
// the snapshot for it.
struct StoreTasks {
    WorkItemID first, second, third;
};

// A braced list is evaluated left to right, so the tasks are created, and their events recorded,
// in the order first, second, third. Each result is dereferenced without a check, so creation has
// to succeed.
StoreTasks createTasks(WorkspaceStore& store) {
    return {*store.editing().createWorkItem("Draft copy", "Two pages", WorkStatus::backlog, ""),
            *store.editing().createWorkItem("Review copy", "", WorkStatus::backlog, ""),
            *store.editing().createWorkItem("Print", "", WorkStatus::inMotion, "")};
}

// Each case changes a store that already holds three tasks, then the index kept by its snapshot is
// compared with a walk of the resulting history. A new kind of change that records events belongs
// in this table.
TEST(TaskHistoryIndexTest, EveryChangeToALocalProjectLeavesTheIndexAgreeingWithAWalk) {
    const struct {
        const char* name;
        std::function<void(WorkspaceStore&, const StoreTasks&)> change;
    } cases[] = {
        {"nothing after the tasks were made", [](WorkspaceStore&, const StoreTasks&) {}},
        {"an edit and a move",
         [](WorkspaceStore& store, const StoreTasks& tasks) {
             store.editing().updateWorkItemCore(tasks.first, "Draft the copy", "Three pages");
             store.editing().moveItem(tasks.first, WorkLane::inProgress);
         }},
        {"a blocker",
         [](WorkspaceStore& store, const StoreTasks& tasks) {
             // updateSelectedItem takes no identifier and works on the current selection, so the
             // selection has to be made first.
             store.selection().setSelectedItemID(tasks.second);
             store.editing().updateSelectedItem("Review copy", "", WorkStatus::blocked, "Waiting for legal",
                                                BlockerKind::review, "");
         }},
        {"an assumption linking two tasks, challenged",
         [](WorkspaceStore& store, const StoreTasks& tasks) {
             store.assumptions().createAssumption("Print is cheap", "", {tasks.first, tasks.third}, std::nullopt, {}, std::nullopt);
             // The next line takes begin() of the assumptions, which needs at least one. An ASSERT
             // inside this lambda returns from the lambda alone, and the checks after c.change
             // still run.
             ASSERT_EQ(store.snapshot().assumptions.size(), 1u);
             store.assumptions().challengeAssumption(store.snapshot().assumptions.begin()->first, ChallengeType::hard, "Not so");
         }},
        {"two assumptions linking one task, acted on in turn with edits of the task between",
         [](WorkspaceStore& store, const StoreTasks& tasks) {
             // Both assumptions link the first task, and the third task is linked by this one
             // alone, so events about assumptions reach cards through different sets of tasks.
             store.assumptions().createAssumption("Print is cheap", "", {tasks.first, tasks.third}, std::nullopt, {}, std::nullopt);
             store.editing().updateWorkItemCore(tasks.first, "Draft the copy", "Three pages");
             store.assumptions().createAssumption("Legal is quick", "", {tasks.first}, std::nullopt, {}, std::nullopt);
             ASSERT_EQ(store.snapshot().assumptions.size(), 2u);
             std::vector<AssumptionID> ids;
             // The identifiers come in the map's iteration order, which need not be the order of
             // creation. The case holds either way, since both assumptions link the first task and
             // both are acted on.
             for (const auto& [id, assumption] : store.snapshot().assumptions) ids.push_back(id);
             store.assumptions().commentOnAssumption(ids[1], "Asked them");
             store.assumptions().commentOnAssumption(ids[0], "Quoted");
             // A move of the task falls between actions on its assumptions, so its history mixes
             // events that name it directly with events that reach it through a link.
             store.editing().moveItem(tasks.first, WorkLane::inProgress);
             store.assumptions().challengeAssumption(ids[1], ChallengeType::hard, "Not so");
             store.assumptions().commentOnAssumption(ids[0], "Quoted again");
         }},
        {"a delete", [](WorkspaceStore& store, const StoreTasks& tasks) { store.deletion().deleteWorkItem(tasks.second); }},
        {"a delete undone",
         [](WorkspaceStore& store, const StoreTasks& tasks) {
             store.deletion().deleteWorkItem(tasks.second);
             // Without this check an undo that had nothing to restore would leave the case testing
             // a plain delete.
             ASSERT_TRUE(store.deletion().canUndoLastDelete());
             store.deletion().undoLastDelete();
             ASSERT_TRUE(store.snapshot().workItems.contains(tasks.second));
         }},
        {"done tasks cleared and brought back",
         [](WorkspaceStore& store, const StoreTasks& tasks) {
             // The task must be done before the clear, which takes completed items; the assertion
             // after it proves that the task really left the board before the undo.
             store.editing().completeItem(tasks.third);
             store.deletion().clearCompletedItems();
             ASSERT_FALSE(store.snapshot().workItems.contains(tasks.third));
             store.deletion().undoLastDelete();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness and store for each case keep one case's events out of the next one's
        // history.
        StoreHarness harness;
        auto store = harness.make();
        const StoreTasks tasks = createTasks(*store);
        // A board is on screen while the history grows: its lists share the snapshot's
        // identifiers and must go on saying what they said.
        const auto shown = store->board().boardColumns();
        // The lists are copied before the change and again after it from the same board. Comparing
        // shown with itself later would prove nothing, because both sides would read the same
        // storage.
        const auto listedBefore = listedIDs(shown);
        c.change(*store, tasks);
        // A change the store refused would leave the history as it was and let the comparison pass
        // without testing the case.
        ASSERT_FALSE(store->lastError());
        expectKeptIndexAgreesWithAWalk(store->snapshot());
        EXPECT_EQ(listedIDs(shown), listedBefore);
    }
}

// Builds snapshots from one original in four ways, by replay, checked replay, copying and a direct
// edit of the history, and asks of each that its kept index matches its own history.
TEST(TaskHistoryIndexTest, ReplaysAndCopiesKeepAnIndexOfTheirOwn) {
    StoreHarness harness;
    auto store = harness.make();
    const StoreTasks tasks = createTasks(*store);
    // The first task is passed twice, so a repeated identifier in one call must not make the index
    // differ from a walk.
    store->assumptions().createAssumption("Print is cheap", "", {tasks.first, tasks.first, tasks.third}, std::nullopt, {},
                            std::nullopt);
    store->editing().updateWorkItemCore(tasks.second, "Review the copy", "");
    ASSERT_FALSE(store->lastError());
    // A reference into the store, not a copy: the cases below read it through their captures, so
    // the store has to outlive them and is not changed again.
    const WorkspaceSnapshot& original = store->snapshot();

    // Makes an edit event whose identifiers derive from the title: "Other" gives event.edit.Other
    // and command.edit.Other. Titles must therefore differ between edits that end up in one
    // history.
    const auto edit = [&](const WorkspaceSnapshot& from, const WorkItemID& itemID, const char* title) {
        WorkspaceEvent::WorkItemDetailsUpdated updated;
        updated.id = WorkspaceEventID(std::string("event.edit.") + title);
        updated.commandID = WorkspaceCommandID(std::string("command.edit.") + title);
        updated.at = taskHistoryNow;
        updated.itemID = itemID;
        updated.title = title;
        // The event carries a status as well as a title, so the task's current one is repeated to
        // leave it unchanged. at() throws if the task is not in the snapshot.
        updated.status = from.workItems.at(itemID).status;
        return WorkspaceEvent{updated};
    };

    // Each case is a function, so its snapshot is made inside the loop, under the trace that names
    // the case.
    const struct {
        const char* name;
        std::function<WorkspaceSnapshot()> made;
    } cases[] = {
        {"replayed", [&] { return WorkspaceReducer::replay(original.eventHistory); }},
        {"replayed by the checked load",
         [&] {
             // replayedHistory is handed the events by move, so it gets a copy and the original's
             // history stays whole for the other cases.
             auto events = original.eventHistory;
             return *AgentTaskReplay::replayedHistory(std::move(events));
         }},
        // The copy and the original share the identifiers' last chunk; each appends
        // its own event after it.
        {"a copy edited apart from its original",
         [&] {
             // The original's identifiers are copied out first, so both copies start
             // from its last chunk.
             (void)original.taskHistory.eventIDs(original.eventHistory);
             WorkspaceSnapshot copy = original;
             WorkspaceSnapshot other = original;
             // Both snapshots append before either is checked. If the second append wrote over the
             // first in shared storage, other would list event.edit.Copy where its own history has
             // event.edit.Other.
             WorkspaceReducer::reduce(other, edit(other, tasks.second, "Other"));
             WorkspaceReducer::reduce(copy, edit(copy, tasks.first, "Copy"));
             expectKeptIndexAgreesWithAWalk(other);
             EXPECT_EQ(other.eventHistory.back().id(), WorkspaceEventID("event.edit.Other"));
             return copy;
         }},
        {"a history set by hand, then reduced",
         [&] {
             WorkspaceSnapshot copy = original;
             // Pushing onto the history directly bypasses the reducer, so the kept index is now
             // one event behind and must report that it no longer covers the history.
             copy.eventHistory.push_back(edit(copy, tasks.third, "Hand"));
             EXPECT_FALSE(copy.taskHistory.covers(copy.eventHistory));
             // Read without the kept index, the board still walks to the same cards.
             expectCardsAgreeWithAWalk(copy);
             // Reducing one more event has to bring the index up to date for both events, "Hand"
             // as well as "Next"; the loop below then requires full coverage.
             WorkspaceReducer::reduce(copy, edit(copy, tasks.third, "Next"));
             return copy;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkspaceSnapshot made = c.made();
        expectKeptIndexAgreesWithAWalk(made);
    }
    // Checked last, after the copies have been edited, to show that their appends left the
    // original's index alone.
    expectKeptIndexAgreesWithAWalk(original);
}

// Here events arrive from a server in batches instead of through the store's own commands. Two
// batches are needed: the first gives the board something to show, and the second grows the
// history underneath it.
TEST(TaskHistoryIndexTest, ASharedBatchTakenInLeavesTheIndexAgreeingWithAWalk) {
    testing::SharedSyncClientFixture f(ProjectBoardMode::personal);
    std::vector<SharedWorkspaceEventEnvelope> first;
    for (const char* title : {"One", "Two"}) {
        // One command may yield several envelopes; they are gathered in recorded order, so that
        // both commands go to the client as one batch.
        for (auto& envelope : f.server->recordCommand(f.create(title), testing::teammateUser)) {
            first.push_back(std::move(envelope));
        }
    }
    // Two results are checked in one line: the dereference needs the run to have produced a value,
    // and that value must itself be true. The latest sequence is read after both commands were
    // recorded, so it matches the end of the batch.
    ASSERT_TRUE(*f.run(f.client->applyEvents(first, f.server->latestSequence(), f.binding())));
    // The board is read between the batches, so its lists hold the first two tasks alone.
    const auto shown = f.store->board().boardColumns();
    const auto listedBefore = listedIDs(shown);

    std::vector<SharedWorkspaceEventEnvelope> second;
    for (const char* title : {"Three", "Four"}) {
        for (auto& envelope : f.server->recordCommand(f.create(title), testing::teammateUser)) {
            second.push_back(std::move(envelope));
        }
    }
    ASSERT_TRUE(*f.run(f.client->applyEvents(second, f.server->latestSequence(), f.binding())));
    // Two tasks from each batch make four; a batch that was dropped would otherwise leave a
    // smaller history that still agrees with its index.
    ASSERT_EQ(f.store->snapshot().workItems.size(), 4u);
    expectKeptIndexAgreesWithAWalk(f.store->snapshot());
    EXPECT_EQ(listedIDs(shown), listedBefore);
}

}  // namespace task_history_index_tests
}  // namespace dovede
