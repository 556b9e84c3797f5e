/*
 * Checks what the selection store holds after an operation and who is told about it, and in how
 * many notifications. Each check builds a store in memory from a small board, brings it to a
 * starting state, and only then subscribes, so the setup is never counted. One operation follows,
 * and the calls heard are compared with the expected number or the exact set of fields. Some
 * checks listen to the selection store alone, others to the whole workspace store, which also
 * tells of the last error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace selection_store_tests {

using testing::SnapshotBuilder;
using testing::StoreHarness;
using Field = WorkspaceStoreField;

// A version-1 introduction project: its "send to print" story task is Veze's, read-only.
std::unique_ptr<WorkspaceStore> introduction(StoreHarness& harness) {
    // Both tasks are built the same way, so only their ids and the catalog entry set below can
    // make the store treat them differently.
    auto configuration = harness.configuration(SnapshotBuilder{}
                                                   .with(testing::item("work.introduction.send-to-print"))
                                                   .with(testing::item("work.own"))
                                                   .build());
    // The catalog has to be in place before the next line, which moves the configuration into the
    // store.
    configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), 1);
    return harness.make(std::move(configuration));
}

// The selection store's subscribers hear the operations that change what it holds, and
// nothing that changes only the board or the last error.
TEST(SelectionStore, ItsSubscribersHearOnlyChangesOfTheSelectionAndPresentation) {
    // A row expects either exactly one call or none; which fields were named is not looked at
    // here.
    struct Case {
        const char* name;
        std::function<void(WorkspaceStore&)> operation;
        bool heard;
    };
    // The rows assume a board of work.a and work.b with work.a selected. Selecting work.b is
    // therefore a change, while setting the selection to work.a in the last row is not.
    const std::vector<Case> cases{
        {"a task selected", [](WorkspaceStore& store) { store.selection().selectItem(WorkItemID("work.b")); }, true},
        {"the composer opened", [](WorkspaceStore& store) { store.selection().openTaskCreator(WorkLane::inProgress); }, true},
        {"another display mode",
         [](WorkspaceStore& store) { store.selection().setDisplayMode(WorkspaceDisplayMode::focusLists); }, true},
        {"a heads-up row asked for",
         [](WorkspaceStore& store) { store.selection().setRequestedHeadsUpRowID(std::string("row")); }, true},
        {"a task's text edited",
         [](WorkspaceStore& store) { store.editing().updateWorkItemCore(WorkItemID("work.a"), "Renamed", ""); }, false},
        {"a last error", [](WorkspaceStore& store) { store.setLastError(std::string("Something went wrong.")); }, false},
        {"the selection set to what it is", [](WorkspaceStore& store) { store.selection().setSelectedItemID(WorkItemID("work.a")); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each row keeps an opened composer or a changed display mode from
        // leaking into the next one.
        StoreHarness harness;
        auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.a")).with(testing::item("work.b")).build());
        // The last row rests on this: were another task selected at the start, setting work.a
        // would be a change and would be told.
        ASSERT_EQ(store->selection().selectedItemID(), WorkItemID("work.a"));
        std::size_t heard = 0;
        const auto subscription = store->selection().subscribe([&](const WorkspaceStoreFieldSet&) { ++heard; });
        c.operation(*store);
        // Comparing the count, not just whether something was heard, also fails an operation that
        // is told twice.
        EXPECT_EQ(heard, c.heard ? 1u : 0u);
    }
}

// A card the viewer may not move, dropped on another lane: the store alone selects it, the
// refusal is judged once and told with the selection, and nothing is written.
TEST(SelectionStore, ARefusedDropSelectsTheCardAndSaysWhyInOneNotification) {
    StoreHarness harness;
    auto store = introduction(harness);
    // Another task is selected first, and before subscribing, so that the drop really moves the
    // selection. Setting a selection to what it already is tells nothing, and selectedItemID would
    // then be absent from the fields heard.
    store->selection().selectItem(WorkItemID("work.own"));
    const WorkspaceSnapshot before = store->snapshot();
    std::vector<WorkspaceStoreFieldSet> heard;
    // Listens to the whole store, because the selection store's own subscribers do not hear the
    // last error.
    const auto subscription = store->subscribe([&](const WorkspaceStoreFieldSet& fields) { heard.push_back(fields); });

    store->selection().dropItem(WorkItemID("work.introduction.send-to-print"), WorkLane::inProgress);

    EXPECT_EQ(store->lastError(),
              "Veze's task is read-only. You can track its progress, but only its owner can edit or move it.");
    EXPECT_EQ(store->selection().selectedItemID(), WorkItemID("work.introduction.send-to-print"));
    // Comparing the whole snapshot covers the lane of the dropped card and everything else on the
    // board.
    EXPECT_EQ(store->snapshot(), before);
    // Stops here on any other count, since front() on an empty vector is undefined.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front(), (WorkspaceStoreFieldSet{Field::selectedItemID, Field::lastError}));
}

// The open sheets are one value of the store: each intent leaves at most one sheet of a
// kind, in the order they were opened, and is told once, with the pending unblock question
// and its sheet together.
TEST(SelectionStore, SheetsOpenAndCloseThroughItsIntents) {
    const PresentedSheet sync{PresentedSheet::SyncStatus{}};
    const auto question = [](const char* itemID) {
        return PresentedSheet{PresentedSheet::UnblockingQuestion{WorkItemID(itemID)}};
    };
    // Only the first task id varies, and it is the one the question sheet carries. The second is
    // work.b throughout.
    const auto confirmation = [](const char* itemID) {
        return UnblockingConfirmation{WorkItemID(itemID), WorkItemID("work.b"), "Finished", "Blocked"};
    };
    // The step in before runs unheard, and intent is the one listened to. An empty told means no
    // notification at all.
    struct Case {
        const char* name;
        std::function<void(SelectionStore&)> before;
        std::function<void(SelectionStore&)> intent;
        std::vector<PresentedSheet> open;
        WorkspaceStoreFieldSet told;
    };
    const std::vector<Case> cases{
        {"the sync sheet opened", [](SelectionStore&) {}, [&](SelectionStore& s) { s.presentSheet(sync); }, {sync},
         {Field::presentedSheets}},
        {"the sync sheet opened again", [&](SelectionStore& s) { s.presentSheet(sync); },
         [&](SelectionStore& s) { s.presentSheet(sync); }, {sync}, {}},
        {"the sync sheet closed", [&](SelectionStore& s) { s.presentSheet(sync); },
         [](SelectionStore& s) { s.dismissSheet(SheetKind::syncStatus); }, {}, {Field::presentedSheets}},
        {"a kind closed that is not open", [&](SelectionStore& s) { s.presentSheet(sync); },
         [](SelectionStore& s) { s.dismissSheet(SheetKind::unblockingQuestion); }, {sync}, {}},
        {"a question pending over the sync sheet", [&](SelectionStore& s) { s.presentSheet(sync); },
         [&](SelectionStore& s) { s.setPendingUnblockingConfirmation(confirmation("work.a")); },
         {sync, question("work.a")}, {Field::presentedSheets, Field::pendingUnblockingConfirmation}},
        {"a question about another task takes the open one's place",
         [&](SelectionStore& s) {
             // The question is opened first here, the sync sheet second. Replacing work.a by
             // work.c keeps the first place, giving question then sync, whereas the row above
             // opens them the other way round and ends with sync then question.
             s.setPendingUnblockingConfirmation(confirmation("work.a"));
             s.presentSheet(sync);
         },
         [&](SelectionStore& s) { s.setPendingUnblockingConfirmation(confirmation("work.c")); },
         {question("work.c"), sync}, {Field::presentedSheets, Field::pendingUnblockingConfirmation}},
        {"the question answered", [&](SelectionStore& s) { s.setPendingUnblockingConfirmation(confirmation("work.a")); },
         [](SelectionStore& s) { s.cancelPendingUnblock(); }, {},
         {Field::presentedSheets, Field::pendingUnblockingConfirmation}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        // The board has no work.c, so the row that asks about it also relies on a question being
        // accepted for a task that is not on the board.
        auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.a")).with(testing::item("work.b")).build());
        c.before(store->selection());
        std::vector<WorkspaceStoreFieldSet> heard;
        const auto subscription = store->subscribe([&](const WorkspaceStoreFieldSet& fields) { heard.push_back(fields); });
        c.intent(store->selection());
        EXPECT_EQ(store->selection().presentedSheets(), c.open);
        // No call is expected here, which is stricter than accepting a call with an empty set of
        // fields.
        if (c.told.empty()) {
            EXPECT_TRUE(heard.empty());
        } else {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard.front(), c.told);
        }
        // Looking a sheet up by its kind is unambiguous only because at most one of each kind is
        // open.
        for (const auto& sheet : c.open) EXPECT_EQ(store->selection().presentedSheet(sheet.kind()), sheet);
    }
}

}  // namespace selection_store_tests
}  // namespace dovede
