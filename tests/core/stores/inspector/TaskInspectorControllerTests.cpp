/*
 * Exercises the task inspector's controller over a real store with a project on disk, over a
 * shared store whose sync records what it is sent, and over an in-memory fake that implements all
 * the controller's ports. A typical test selects a task or opens the composer, changes fields
 * through the controller, moves virtual time and compares the controller's state with the events,
 * writes or calls that came out. Work posted to the main queue runs when a test drains it or
 * advances the clock together with it. Two further tests address the kept drafts and the port
 * without a controller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/inspector/TaskInspectorController.hpp"
#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede {
namespace task_inspector_controller_tests {

using testing::AccountStoreHarness;

// --- Over the real store and a project folder on disk

class LocalInspector : public ::testing::Test {
protected:
    // Loads an account and makes one project, whose id the disk checks use later. The inspector is
    // not built here, so that a test can first create tasks or blockers straight in the store and
    // then see how a new inspector loads them.
    void SetUp() override {
        store = harness.makeStore();
        harness.load(*store, "ann@example.com");
        project = *store->projects().createProject("Launch", false);
    }

    // The port comes first because the controller works through the ports it hands out. To open a
    // second time, a test must reset the inspector and then the port: assigning to the port here
    // destroys the old one, which a controller still alive would go on using. Draining the queue
    // lets the new controller finish its first load.
    void open() {
        port = std::make_unique<TaskInspectorWorkspaceStore>(TaskInspectorWorkspaceStore::storesOf(*store), harness.scheduler);
        inspector = std::make_unique<TaskInspectorController>(port->ports(), harness.queue, harness.scheduler);
        harness.queue.runUntilIdle();
    }
    WorkItemID task(const std::string& title) { return *store->editing().createWorkItem(title, "", WorkStatus::backlog, ""); }
    // Selects in the store, as a press on a card would, and not through the controller. The drain
    // matters: the controller's follow-up to the selection may sit on the queue, and a test
    // reading the state before it ran would see the previous task.
    void select(const WorkItemID& itemID) {
        store->selection().selectItem(itemID);
        harness.queue.runUntilIdle();
    }
    // Passes the queue along with the clock, so that work a timer posts is done by the time the
    // call returns. The tests read the disk and the state right after it without a drain of their
    // own.
    void advance(double seconds) { harness.scheduler.advance(seconds, harness.queue); }
    const TaskInspectorState& state() const { return inspector->state(); }

    // Reads the events back from the project folder instead of the store's memory, so a count of
    // one means one event was really written. It keeps those of the wanted type in the order they
    // were read. It always looks in the project made by SetUp, even after a test has switched to
    // another one.
    template <typename Event>
    std::vector<Event> onDisk() const {
        std::vector<Event> found;
        for (const auto& event : AccountStoreHarness::eventsOnDisk(*store, project)) {
            if (const auto* match = event.getIf<Event>()) found.push_back(*match);
        }
        return found;
    }
    // Compares names exactly, without trimming or folding case, and returns a copy, which stays
    // valid when the store's snapshot changes afterwards.
    std::optional<Person> personNamed(const std::string& name) const {
        for (const auto& [id, person] : store->snapshot().people) {
            if (person.name == name) return person;
        }
        return std::nullopt;
    }
    // Edits a copy that keeps the row's id and hands it back, so the controller can tell which row
    // changed. The index must name a row already shown, since at() throws otherwise; a test that
    // fills a second row first has to make the inspector add one.
    void fillRow(std::size_t index, std::string title, std::string boss) {
        DraftAssumption row = state().draftAssumptions.at(index);
        row.title = std::move(title);
        row.bossName = std::move(boss);
        inspector->changeDraftAssumption(row);
    }

    // The order of these members is also the order of teardown in reverse: inspector, port, store,
    // harness. Each one works with those declared before it, so moving a line would leave a
    // destructor running over something already gone.
    AccountStoreHarness harness;
    std::unique_ptr<WorkspaceStore> store;
    ProjectID project;
    std::unique_ptr<TaskInspectorWorkspaceStore> port;
    std::unique_ptr<TaskInspectorController> inspector;
};

TEST_F(LocalInspector, ModesFollowTheStoreFromAnEmptyBoardToTheCreatedTask) {
    open();
    EXPECT_EQ(state().mode, TaskInspectorMode::empty);
    ASSERT_TRUE(state().emptyState);
    EXPECT_EQ(state().emptyState->title, "Add the first task");

    inspector->openNewTask();
    harness.queue.runUntilIdle();
    EXPECT_EQ(state().mode, TaskInspectorMode::create);
    EXPECT_EQ(state().createLane, WorkLane::backlog);
    EXPECT_EQ(state().focusedTitleField, TaskTitleFocusTarget::inlineField);
    EXPECT_FALSE(state().emptyState);

    inspector->setTitle("Ship the brochure");
    // Overrides the backlog lane the composer opened with. Lanes and statuses are separate types,
    // and the check below shows the translation: a task created in WorkLane::done is stored with
    // WorkStatus::complete.
    inspector->setCreateLane(WorkLane::done);
    inspector->commitCreatedTask();
    harness.queue.runUntilIdle();

    ASSERT_EQ(onDisk<WorkspaceEvent::WorkItemCreated>().size(), 1u);
    const WorkItemID created = *store->selection().selectedItemID();
    EXPECT_EQ(store->snapshot().workItems.at(created).status, WorkStatus::complete);
    EXPECT_EQ(state().mode, TaskInspectorMode::edit);
    EXPECT_EQ(state().shownItemID, created);
    EXPECT_FALSE(state().isSubmittingCreate);
    EXPECT_FALSE(state().isSyncing);

    // Read without draining the queue, so dropping the selection has to empty the inspector within
    // this call. The board now holds a task, which is why the empty state says "No task selected"
    // where the empty board said "Add the first task".
    store->selection().selectItem(std::nullopt);
    EXPECT_EQ(state().mode, TaskInspectorMode::empty);
    ASSERT_TRUE(state().emptyState);
    EXPECT_EQ(state().emptyState->title, "No task selected");
}

// The adapter tells the controller only of fields the inspector may show: a poll's sync
// record or a heads-up row request costs the inspector nothing, a selection or an error
// is followed.
TEST_F(LocalInspector, TheAdapterTellsOnlyOfFieldsTheInspectorShows) {
    const WorkItemID first = task("First");
    struct Case {
        const char* name;
        std::function<void(WorkspaceStore&)> change;
        bool told;
    };
    const Case cases[] = {
        {"sync recorded", [](WorkspaceStore& store) { store.sync().recordSyncSuccess(); }, false},
        {"heads-up row requested",
         [](WorkspaceStore& store) { store.selection().setRequestedHeadsUpRowID(std::string("assumption.a")); }, false},
        {"a task selected", [&](WorkspaceStore& store) { store.selection().selectItem(first); }, true},
        {"an error", [](WorkspaceStore& store) { store.setLastError(std::string("Something failed.")); }, true},
    };
    // The cases share one store, and the later ones leave a selection or an error behind. Both are
    // cleared before the new adapter listens, so the clearing itself is not counted and selecting
    // the task is a real change. More than one notice for a change is accepted; the test only
    // separates some from none.
    for (const auto& test : cases) {
        store->selection().selectItem(std::nullopt);
        store->setLastError(std::nullopt);
        TaskInspectorWorkspaceStore adapter(TaskInspectorWorkspaceStore::storesOf(*store), harness.scheduler);
        int told = 0;
        adapter.setChangeHandler([&told] { ++told; });
        test.change(*store);
        EXPECT_EQ(told > 0, test.told) << test.name;
    }
}

// The last key comes at 0.3 and the loop ends at 0.4, so 0.1 of the pause is already used. Another
// 0.34 makes 0.44 and nothing may be on disk; the final 0.01 reaches 0.45 and the save runs. The
// five further seconds show that the three earlier keystrokes left no timer of their own.
TEST_F(LocalInspector, ABurstOfTypingSavesOnceAfterThePause) {
    const WorkItemID draft = task("D");
    open();
    select(draft);
    for (const char* typed : {"Dr", "Dra", "Draf", "Draft"}) {
        inspector->setTitle(typed);
        advance(0.1);
    }
    advance(0.34);
    EXPECT_TRUE(onDisk<WorkspaceEvent::WorkItemTextUpdated>().empty()) << "saved before the pause ended";
    advance(0.01);
    const auto updates = onDisk<WorkspaceEvent::WorkItemTextUpdated>();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].title, "Draft");
    advance(5);
    EXPECT_EQ(onDisk<WorkspaceEvent::WorkItemTextUpdated>().size(), 1u);
}

TEST_F(LocalInspector, TextIsNeitherSavedWhileLoadingNorWhenBlank) {
    const WorkItemID first = task("First");
    open();
    // Selecting loads "First" into the title field. If that load counted as typing, a save would
    // be waiting here and the first check below would find its event.
    select(first);
    inspector->setTitle("   ");
    advance(1);
    EXPECT_TRUE(onDisk<WorkspaceEvent::WorkItemTextUpdated>().empty());
    // A summary typed back to the stored text sends nothing either.
    inspector->setTitle("First");
    inspector->setSummary("");
    advance(1);
    EXPECT_TRUE(onDisk<WorkspaceEvent::WorkItemTextUpdated>().empty());
}

TEST_F(LocalInspector, ClearingTheTitleKeepsTheSaveAlreadyWaiting) {
    const WorkItemID first = task("First");
    open();
    select(first);
    inspector->setTitle("First draft");
    advance(0.2);
    // A blank title is not worth saving, yet it must not cancel the save scheduled 0.2 earlier.
    // The event that follows carries "First draft", so the waiting save has to hold on to the text
    // it was scheduled with; reading the field when the pause ends would find it empty.
    inspector->setTitle("");
    advance(1);
    const auto updates = onDisk<WorkspaceEvent::WorkItemTextUpdated>();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].title, "First draft");
}

TEST_F(LocalInspector, SelectingAnotherTaskSavesTheTypingToTheFirst) {
    const WorkItemID first = task("First");
    const WorkItemID second = task("Second");
    open();
    select(first);
    inspector->setSummary("Two pages");
    advance(0.2);
    // Only 0.2 of the pause has passed, so the summary is still unsaved. It has to be saved under
    // the first task before the second one's fields are loaded; the other way round, "Two pages"
    // would be lost or written onto the second task. The step of one second further down shows
    // that the early save does not run again.
    select(second);

    const auto updates = onDisk<WorkspaceEvent::WorkItemTextUpdated>();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].itemID, first);
    EXPECT_EQ(store->snapshot().workItems.at(first).summary, "Two pages");
    EXPECT_EQ(store->snapshot().workItems.at(second).summary, "");
    EXPECT_EQ(state().title, "Second");
    EXPECT_EQ(state().summary, "");
    advance(1);
    EXPECT_EQ(onDisk<WorkspaceEvent::WorkItemTextUpdated>().size(), 1u);
}

TEST_F(LocalInspector, TypedAssumptionRowsSurviveSelectingAnotherTask) {
    const WorkItemID first = task("First");
    const WorkItemID second = task("Second");
    open();
    select(first);
    fillRow(0, "Budget holds", "Ines");
    select(second);
    // Finds assumptions by the task they are linked to, since a row saved on leaving must carry
    // the task it was typed on and not the one selected by then. The titles come in the order of
    // the snapshot's map, which does not matter here because at most one is expected.
    const auto linkedTo = [&](const WorkItemID& itemID) {
        std::vector<std::string> titles;
        for (const auto& [id, assumption] : store->snapshot().assumptions) {
            const auto& linked = assumption.linkedWorkItemIDs;
            if (std::find(linked.begin(), linked.end(), itemID) != linked.end()) titles.push_back(assumption.title);
        }
        return titles;
    };
    EXPECT_EQ(linkedTo(first), std::vector<std::string>{"Budget holds"});
    EXPECT_TRUE(linkedTo(second).empty());
    ASSERT_EQ(state().draftAssumptions.size(), 1u);
    EXPECT_EQ(state().draftAssumptions[0].title, "");

    // Only a leader so far: nothing to save, and nothing lost either.
    fillRow(0, "", "Ines");
    // The half-filled row belongs to the second task, so the first one shows a blank row in the
    // meantime. Rows carried along with the inspector instead of being kept by task would show
    // "Ines" here.
    select(first);
    ASSERT_EQ(state().draftAssumptions.size(), 1u);
    EXPECT_EQ(state().draftAssumptions[0].bossName, "");
    select(second);
    ASSERT_EQ(state().draftAssumptions.size(), 1u);
    EXPECT_EQ(state().draftAssumptions[0].bossName, "Ines");
    EXPECT_TRUE(linkedTo(second).empty());
}

TEST_F(LocalInspector, AKindChangeWhileTextWaitsSavesTheCurrentFieldsOnce) {
    const WorkItemID blocked = task("Print run");
    open();
    select(blocked);
    // A kind change is saved at once: its event is on disk although the clock has not moved. Text
    // changes wait for the pause instead, and the rest of the test lets the two overlap.
    inspector->setBlockerKind(BlockerKind::dependency);
    harness.queue.runUntilIdle();
    ASSERT_EQ(onDisk<WorkspaceEvent::BlockerUpdated>().size(), 1u);

    inspector->setBlockerWhat("Legal sign-off");
    advance(0.2);
    // Comes 0.2 into the pause of the typed reason. The save it triggers has to carry both the new
    // kind and "Legal sign-off", and the waiting save has to go: the first kind change and this
    // one make two events, and a third would mean the old timer still ran.
    inspector->setBlockerKind(BlockerKind::decision);
    advance(2);

    const auto updates = onDisk<WorkspaceEvent::BlockerUpdated>();
    ASSERT_EQ(updates.size(), 2u) << "the waiting save ran after the kind change";
    const Blocker stored = store->snapshot().blockers.at(blocked);
    EXPECT_EQ(stored.kind, BlockerKind::decision);
    EXPECT_EQ(stored.reason, "Legal sign-off");
    EXPECT_EQ(state().blockerKind, BlockerKind::decision);
    EXPECT_EQ(state().blockerWhat, "Legal sign-off");

    // Choosing no kind takes the blocker out of the snapshot altogether; no blocker with empty
    // fields stays behind.
    inspector->setBlockerKind(std::nullopt);
    EXPECT_FALSE(store->snapshot().blockers.contains(blocked));
}

TEST_F(LocalInspector, TheEchoOfASaveDoesNotOverwriteTypingAndTheWhoOfADependencyIsKept) {
    const WorkItemID blocked = task("Print run");
    const WorkItemID other = task("Other");
    open();
    select(blocked);
    inspector->setBlockerKind(BlockerKind::dependency);
    inspector->setBlockerWho("Priya Raman");
    inspector->setBlockerWhat("  Contract  ");
    advance(0.45);
    // The save that just ran stored the trimmed "Contract", while the field still had spaces on
    // both sides. The store's report of that save therefore differs from the field, and loading it
    // would overwrite what is being typed. The field keeps its leading spaces until the task is
    // selected afresh, when it shows the stored "Contract signed".
    inspector->setBlockerWhat("  Contract signed");
    EXPECT_EQ(state().blockerWhat, "  Contract signed") << "the echo of the earlier save replaced the typing";
    advance(0.45);

    const Blocker stored = store->snapshot().blockers.at(blocked);
    EXPECT_EQ(stored.reason, "Contract signed");
    // Nobody of this name existed before, so saving the Who made the person, with the role
    // "Teammate". The blocker refers to her by id; on selecting the task again the field gets its
    // text from her name.
    const auto priya = personNamed("Priya Raman");
    ASSERT_TRUE(priya);
    EXPECT_EQ(priya->role, "Teammate");
    EXPECT_EQ(stored.ownerID, priya->id);

    select(other);
    EXPECT_FALSE(state().blockerKind);
    select(blocked);
    EXPECT_EQ(state().blockerKind, BlockerKind::dependency);
    EXPECT_EQ(state().blockerWho, "Priya Raman");
    EXPECT_EQ(state().blockerWhat, "Contract signed");
}

TEST_F(LocalInspector, TheWhoFollowsARenameOfTheOwnerUnlessTypedOver) {
    const WorkItemID blocked = task("Print run");
    task("Other");
    open();
    select(blocked);
    inspector->setBlockerKind(BlockerKind::dependency);
    inspector->setBlockerWho("Priya Raman");
    inspector->setBlockerWhat("Contract");
    advance(0.45);
    inspector->setBlockerWhat("Contract signed");
    advance(0.45);
    const auto priya = personNamed("Priya Raman");
    ASSERT_TRUE(priya);
    // Renames the person by a command sent straight to the store, so the inspector learns of it
    // only as a change in the store, just as it would if the rename came from elsewhere in the
    // app.
    const auto rename = [&](const std::string& name) {
        store->dispatch(WorkspaceCommand::RenamePerson{servicesOf(*store).folder.nextCommandID(), priya->id, name});
        harness.queue.runUntilIdle();
    };

    // Shown while renamed: the field reads the new name, as a fresh selection would, and
    // loading it saves nothing.
    const auto saves = onDisk<WorkspaceEvent::BlockerUpdated>().size();
    // The blocker points to its owner by id and is not touched by the rename; only the text shown
    // for that id changes. The number of blocker events must stay the same, because a field that
    // is reloaded must not count as one that was typed in.
    rename("Priya Shah");
    EXPECT_EQ(state().blockerWho, "Priya Shah");
    advance(1);
    EXPECT_EQ(onDisk<WorkspaceEvent::BlockerUpdated>().size(), saves);
    EXPECT_EQ(store->snapshot().blockers.at(blocked).ownerID, priya->id);

    // Text the person typed is theirs: a rename does not replace it.
    inspector->setBlockerWho("Sam");
    // The clock does not move between typing "Sam" and this rename. The field no longer shows the
    // owner's name but the person's own text, and that is what decides whether a rename may
    // replace it.
    rename("Priya Raman-Shah");
    EXPECT_EQ(state().blockerWho, "Sam");
}

TEST_F(LocalInspector, AMeetingBlockerLoadsItsWhoFromTheReasonWithoutSaving) {
    const WorkItemID blocked = task("Review");
    // Stored before the inspector opens, and without an owner: the name exists only inside the
    // sentence. The inspector has to split "Meeting required with Sam Ortiz" back into the Who
    // "Sam Ortiz" and an empty What, and must not write the result back. That is why the number of
    // events is taken first.
    store->editing().updateBlocker(blocked, BlockerKind::meeting, "Meeting required with Sam Ortiz", std::nullopt);
    const auto before = onDisk<WorkspaceEvent::BlockerUpdated>().size();
    open();
    select(blocked);
    EXPECT_EQ(state().blockerKind, BlockerKind::meeting);
    EXPECT_EQ(state().blockerWho, "Sam Ortiz");
    EXPECT_EQ(state().blockerWhat, "");
    advance(1);
    EXPECT_EQ(onDisk<WorkspaceEvent::BlockerUpdated>().size(), before);
}

TEST_F(LocalInspector, TheAddButtonSavesFilledRowsInOrderAndKeepsNoWindowOpen) {
    const WorkItemID launch = task("Launch");
    open();
    select(launch);
    // Starts from one blank row. With no row filled in, each press adds one, so two presses make
    // three, enough for two filled rows and a blank one that must be left out when saving.
    inspector->commitDraftAssumptions();
    inspector->commitDraftAssumptions();
    ASSERT_EQ(state().draftAssumptions.size(), 3u) << "the add button without a filled row adds a row";
    fillRow(0, "Budget holds", "Sam");
    fillRow(1, "Printer is free", "");
    // Longer than the three seconds after which a shared project saves a member's row. Here
    // nothing may happen, which shows that the window belongs to shared projects and that the next
    // press alone does the saving.
    advance(5);
    EXPECT_TRUE(store->snapshot().assumptions.empty()) << "a local project saved a row by itself";
    EXPECT_FALSE(state().notifyingDraftID);

    inspector->commitDraftAssumptions();
    const auto created = onDisk<WorkspaceEvent::AssumptionCreated>();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].assumption.title, "Budget holds");
    EXPECT_EQ(created[1].assumption.title, "Printer is free");
    const auto sam = personNamed("Sam");
    ASSERT_TRUE(sam);
    EXPECT_EQ(sam->role, "Teammate");
    // The row with a leader is tied to her person, and the row without one is saved all the same
    // with no affected person. Both are linked to the selected task. Once they are saved, a single
    // blank row replaces the three.
    for (const auto& [id, assumption] : store->snapshot().assumptions) {
        EXPECT_EQ(assumption.linkedWorkItemIDs, std::vector<WorkItemID>{launch});
        const bool forSam = assumption.title == "Budget holds";
        EXPECT_EQ(assumption.affectedPersonIDs, forSam ? std::vector<PersonID>{sam->id} : std::vector<PersonID>{});
    }
    ASSERT_EQ(state().draftAssumptions.size(), 1u);
    EXPECT_EQ(state().draftAssumptions[0].title, "");
}

TEST_F(LocalInspector, RowsTheStoreRefusesKeepTheirText) {
    const WorkItemID launch = task("Launch");
    open();
    select(launch);
    fillRow(0, "Budget holds", "");
    // Makes the store refuse to write while the task stays selected and readable. The inspector
    // must clear a row only after the store has accepted it; clearing first would lose "Budget
    // holds" together with the failed save.
    servicesOf(*store).folder.setLocalDataUnavailableMessage("Local workspace data is unavailable. The disk is gone.");
    inspector->commitDraftAssumptions();

    EXPECT_TRUE(store->snapshot().assumptions.empty());
    EXPECT_TRUE(store->lastError());
    ASSERT_EQ(state().draftAssumptions.size(), 1u);
    EXPECT_EQ(state().draftAssumptions[0].title, "Budget holds");
}

// The inspector goes with its screen (another section of the window): the typed row is
// saved on its task as the add button would, and a row without its sentence yet comes back
// in the next inspector of the same task, not in another task's.
TEST_F(LocalInspector, LeavingTheWindowSavesTheTypedRowsAndTheNextInspectorShowsWhatWasLeft) {
    const WorkItemID catering = task("Catering");
    const WorkItemID venue = task("Venue");
    open();
    select(catering);
    fillRow(0, "Caterer can do vegan", "Dana");
    DraftAssumption leaderOnly = DraftAssumption::make("", "Sam");
    // Keeps the filled row with its id and adds a second that has a leader but no sentence. One
    // can be saved and the other cannot, so a single departure takes both roads.
    inspector->replaceDraftAssumptions({state().draftAssumptions[0], leaderOnly});
    advance(10);
    EXPECT_TRUE(onDisk<WorkspaceEvent::AssumptionCreated>().empty());

    // The order matters: leave() still saves and keeps rows through the port, so it must run while
    // both objects exist, and the controller must go before the port it uses. The ten seconds
    // before it saved nothing, so the event found afterwards comes from this call.
    inspector->leave();
    inspector.reset();
    port.reset();
    const auto created = onDisk<WorkspaceEvent::AssumptionCreated>();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].assumption.title, "Caterer can do vegan");
    EXPECT_EQ(created[0].assumption.linkedWorkItemIDs, std::vector<WorkItemID>{catering});
    const auto dana = personNamed("Dana");
    ASSERT_TRUE(dana);
    EXPECT_EQ(created[0].assumption.affectedPersonIDs, std::vector<PersonID>{dana->id});

    // No select() is needed: the selection lives in the store and outlasted the old inspector, so
    // the new one finds the catering task by itself and collects the row kept for it.
    open();
    ASSERT_EQ(state().shownItemID, catering);
    EXPECT_EQ(state().draftAssumptions, std::vector<DraftAssumption>{leaderOnly});
    select(venue);
    ASSERT_EQ(state().draftAssumptions.size(), 1u);
    EXPECT_EQ(state().draftAssumptions[0].bossName, "");
    select(catering);
    EXPECT_EQ(state().draftAssumptions, std::vector<DraftAssumption>{leaderOnly});
    EXPECT_EQ(onDisk<WorkspaceEvent::AssumptionCreated>().size(), 1u) << "a row was saved twice";
}

// A task not created yet cannot be saved: the composer comes back as it was left, and
// creating it then brings its rows along.
TEST_F(LocalInspector, AComposerLeftWithTypingComesBackInTheNextInspector) {
    open();
    inspector->openNewTask();
    harness.queue.runUntilIdle();
    inspector->setTitle("Book the venue");
    inspector->setSummary("Two rooms");
    inspector->setCreateLane(WorkLane::inProgress);
    inspector->setBlockerKind(BlockerKind::review);
    inspector->setBlockerWho("Lee");
    fillRow(0, "Venue is free in May", "");
    // Nothing can be saved here, because there is no task yet for the text, the blocker or the row
    // to belong to. They are kept together as one composer, and the new inspector goes back to
    // create mode because the store is still creating.
    inspector->leave();
    inspector.reset();
    port.reset();
    EXPECT_TRUE(onDisk<WorkspaceEvent::WorkItemCreated>().empty()) << "leaving created the task";

    open();
    ASSERT_EQ(state().mode, TaskInspectorMode::create);
    EXPECT_EQ(state().title, "Book the venue");
    EXPECT_EQ(state().summary, "Two rooms");
    EXPECT_EQ(state().createLane, WorkLane::inProgress);
    EXPECT_EQ(state().blockerKind, BlockerKind::review);
    EXPECT_EQ(state().blockerWho, "Lee");
    ASSERT_EQ(state().draftAssumptions.size(), 1u);
    EXPECT_EQ(state().draftAssumptions[0].title, "Venue is free in May");

    // Creates the task from fields that the second inspector was given back and nobody typed into
    // it. The row must end up linked to the new task, which shows that it was restored as a
    // working row and not just as text.
    inspector->commitCreatedTask();
    harness.queue.runUntilIdle();
    const WorkItemID created = *store->selection().selectedItemID();
    EXPECT_EQ(store->snapshot().workItems.at(created).title, "Book the venue");
    ASSERT_EQ(store->snapshot().assumptions.size(), 1u);
    EXPECT_EQ(store->snapshot().assumptions.begin()->second.linkedWorkItemIDs, std::vector<WorkItemID>{created});

    // Once created, the composer is not offered again.
    store->selection().openTaskCreator(WorkLane::backlog);
    harness.queue.runUntilIdle();
    EXPECT_EQ(state().title, "");
}

// Pressing another task's card closes the composer like any other road out: what was typed
// is kept (in memory and in the kept drafts) and comes back with "+ Task"; only Cancel
// empties it.
TEST_F(LocalInspector, TheComposersTypingIsKeptWhenAnotherCardIsPressedAndBackWithNewTask) {
    const WorkItemID poster = task("Print the poster");
    open();
    inspector->openNewTask();
    harness.queue.runUntilIdle();
    inspector->setTitle("Book the venue");
    inspector->setSummary("Two rooms");
    inspector->setBlockerKind(BlockerKind::review);
    inspector->setBlockerWho("Lee");
    fillRow(0, "Venue is free in May", "");

    select(poster);
    ASSERT_EQ(state().mode, TaskInspectorMode::edit);
    EXPECT_EQ(state().title, "Print the poster");
    // Looks into the kept drafts without taking the composer out, so that it is still there for
    // the "+ Task" step. The single created task on disk is the poster made at the start of the
    // test; a second one would mean that pressing the card had submitted the composer.
    const auto* kept = store->selection().keptInspectorDrafts().composer(project);
    ASSERT_NE(kept, nullptr) << "the composer's typing went with the card press";
    EXPECT_EQ(kept->title, "Book the venue");
    EXPECT_TRUE(onDisk<WorkspaceEvent::WorkItemCreated>().size() == 1u) << "the press created the task";

    store->selection().openTaskCreator(WorkLane::backlog);
    harness.queue.runUntilIdle();
    ASSERT_EQ(state().mode, TaskInspectorMode::create);
    EXPECT_EQ(state().title, "Book the venue");
    EXPECT_EQ(state().summary, "Two rooms");
    EXPECT_EQ(state().blockerKind, BlockerKind::review);
    EXPECT_EQ(state().blockerWho, "Lee");
    ASSERT_EQ(state().draftAssumptions.size(), 1u);
    EXPECT_EQ(state().draftAssumptions[0].title, "Venue is free in May");

    // Cancel is the one road that lets it go.
    inspector->cancelCreate();
    harness.queue.runUntilIdle();
    EXPECT_EQ(store->selection().keptInspectorDrafts().composer(project), nullptr);
    store->selection().openTaskCreator(WorkLane::backlog);
    harness.queue.runUntilIdle();
    EXPECT_EQ(state().title, "");
    EXPECT_EQ(state().blockerWho, "");
}

// Opening or making another project while typing: the typing is saved into the project it
// was typed in before the store moves on, none of it lands in the next project, and what
// could not be saved is there again on coming back.
TEST_F(LocalInspector, AnotherProjectSavesTheTypingIntoTheProjectItWasTypedIn) {
    const WorkItemID catering = task("Catering");
    open();
    select(catering);
    inspector->setSummary("For forty");
    fillRow(0, "Caterer can do vegan", "Dana");
    DraftAssumption leaderOnly = DraftAssumption::make("", "Sam");
    inspector->replaceDraftAssumptions({state().draftAssumptions[0], leaderOnly});

    // Creating a project also makes it the active one. The summary's pause and the filled row are
    // both still open, so they must be saved before the active project changes; afterwards the
    // same calls would write to "Second".
    const ProjectID second = *store->projects().createProject("Second", false);
    harness.queue.runUntilIdle();
    ASSERT_EQ(store->activeProjectID(), second);
    const auto created = onDisk<WorkspaceEvent::AssumptionCreated>();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].assumption.linkedWorkItemIDs, std::vector<WorkItemID>{catering});
    const auto texts = onDisk<WorkspaceEvent::WorkItemTextUpdated>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].summary, "For forty");
    // Lets any timer left from the first project run out before the second project's events are
    // read. A save that fired late would show up there.
    advance(5);
    for (const auto& event : AccountStoreHarness::eventsOnDisk(*store, second)) {
        EXPECT_FALSE(event.getIf<WorkspaceEvent::AssumptionCreated>()) << "typing landed in the other project";
        EXPECT_FALSE(event.getIf<WorkspaceEvent::WorkItemTextUpdated>()) << "typing landed in the other project";
    }
    EXPECT_TRUE(store->snapshot().assumptions.empty());

    // Coming back shows the row without a sentence again, since it was kept under its project and
    // task. The row about the caterer is not among the rows shown, because it was already saved on
    // the way out.
    store->projects().switchProject(project);
    harness.queue.runUntilIdle();
    select(catering);
    EXPECT_EQ(state().draftAssumptions, std::vector<DraftAssumption>{leaderOnly});
}

TEST_F(LocalInspector, TheComposersBlockerAndRowsGoOntoTheNewTaskOnly) {
    const WorkItemID existing = task("Existing");
    open();
    inspector->openNewTask();
    harness.queue.runUntilIdle();
    inspector->setTitle("Book the venue");
    inspector->setBlockerKind(BlockerKind::review);
    inspector->setBlockerWho("Lee");
    fillRow(0, "Venue is free in May", "");
    // In edit mode, choosing a kind saves at once. In the composer there is no task to put a
    // blocker on, so the kind and the Who have to wait until the task exists.
    EXPECT_TRUE(onDisk<WorkspaceEvent::BlockerUpdated>().empty()) << "the composer saved before creating";

    inspector->commitCreatedTask();
    // The second press comes before the queue has run. It must not create another task: one
    // "Existing" and one "Book the venue" make the two events expected below.
    inspector->commitCreatedTask();
    harness.queue.runUntilIdle();

    ASSERT_EQ(onDisk<WorkspaceEvent::WorkItemCreated>().size(), 2u) << "one existing task, one created";
    const WorkItemID created = *store->selection().selectedItemID();
    ASSERT_NE(created, existing);
    const Blocker blocker = store->snapshot().blockers.at(created);
    EXPECT_EQ(blocker.kind, BlockerKind::review);
    // The composer held a kind and a name but no What. For a review the name becomes part of the
    // stored reason, "Review needed from Lee", and the Who field reads it back from there once the
    // new task is shown.
    EXPECT_EQ(blocker.reason, "Review needed from Lee");
    ASSERT_EQ(store->snapshot().assumptions.size(), 1u);
    EXPECT_EQ(store->snapshot().assumptions.begin()->second.linkedWorkItemIDs, std::vector<WorkItemID>{created});
    EXPECT_EQ(state().mode, TaskInspectorMode::edit);
    EXPECT_EQ(state().title, "Book the venue");
    EXPECT_EQ(state().blockerWho, "Lee");
    EXPECT_EQ(state().draftAssumptionItemID, created);
}

TEST_F(LocalInspector, ABlankComposerTitleCreatesNothing) {
    open();
    inspector->openNewTask();
    harness.queue.runUntilIdle();
    inspector->setTitle("   ");
    // The title consists of spaces, so trimming decides and not the length. Return in the title
    // field and the create button are separate ways in, and both have to respect the same rule and
    // leave the composer open.
    EXPECT_FALSE(inspector->canSubmitCreate());
    inspector->submitTitle();
    inspector->commitCreatedTask();
    harness.queue.runUntilIdle();
    EXPECT_TRUE(onDisk<WorkspaceEvent::WorkItemCreated>().empty());
    EXPECT_EQ(state().mode, TaskInspectorMode::create);
}

// --- Over the real store of a shared project: staging and sending

TEST(SharedProjectInspector, TypingIsStagedAndSentWhenTheUserLeavesTheTaskOrPauses) {
    testing::StoreHarness harness;
    WorkspaceSnapshot snapshot;
    snapshot.workItems[WorkItemID("work.a")] = testing::item("work.a");
    snapshot.workItems[WorkItemID("work.b")] = testing::item("work.b");
    testing::SharedStore shared(harness, snapshot, ProjectBoardMode::personal);
    auto& store = *shared.store;
    // Makes the viewing user the holder of both tasks. The test goes on only if the selected task
    // opens in edit mode.
    shared.holders({{"work.a", testing::viewerUser}, {"work.b", testing::viewerUser}});
    TaskInspectorWorkspaceStore port(TaskInspectorWorkspaceStore::storesOf(store), harness.scheduler);
    TaskInspectorController inspector(port.ports(), harness.queue, harness.scheduler);
    store.selection().selectItem(WorkItemID("work.a"));
    harness.queue.runUntilIdle();
    ASSERT_EQ(inspector.state().mode, TaskInspectorMode::edit);

    inspector.setTitle("Task A, renamed");
    // One second is more than the text pause, so the typing has been staged by now. A staged edit
    // stands beside the snapshot and does not change it: the stored title is still "Task work.a",
    // nothing was written to the sync, and the inspector reports the edit as unsent.
    harness.scheduler.advance(1, harness.queue);
    EXPECT_TRUE(shared.sync->writes.empty()) << "a shared edit was sent while typing";
    EXPECT_EQ(store.snapshot().workItems.at(WorkItemID("work.a")).title, "Task work.a");
    EXPECT_TRUE(inspector.isSharedEditUnsent());

    store.selection().selectItem(WorkItemID("work.b"));
    harness.queue.runUntilIdle();
    ASSERT_EQ(shared.sync->writes.size(), 1u);
    const auto* sent = shared.sync->writes[0].command.getIf<WorkspaceCommand::UpdateWorkItemText>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->itemID, WorkItemID("work.a"));
    EXPECT_EQ(sent->title, "Task A, renamed");
    EXPECT_TRUE(store.sharedBoard().sharedEdits().empty());

    // Without leaving the task, the edit goes out by itself after a longer pause. Nothing more is
    // written after 4.9 seconds, and the second write is there after 5.1.
    inspector.setSummary("Notes");
    harness.scheduler.advance(4.9, harness.queue);
    EXPECT_EQ(shared.sync->writes.size(), 1u);
    harness.scheduler.advance(0.2, harness.queue);
    EXPECT_EQ(shared.sync->writes.size(), 2u) << "the edit was not sent after the shared window";
}

// A leader the shared project holds no person for is written to the server first, and the
// store waits for the answer, not the inspector: whatever happens to the inspector meanwhile
// (it stays on the task, another task is shown, it goes), a refused leader's row comes back
// as typed with the server's reason, and while the answer is awaited the row is written
// with the kept drafts, so that a quit then loses nothing either.
TEST(SharedProjectInspector, ALeaderTheServerRefusesComesBackWithItsReasonWhereverTheInspectorWent) {
    const std::string reason = "\u201CAnn Rivera.\u201D looks the same as the name of a member of this project.";
    enum class Meanwhile { staysOnTheTask, showsAnotherTask, goes };
    // The same refusal is played three times with a fresh harness, since the writes, the error and
    // the kept rows of one round would blur the next. The rounds differ only in what the inspector
    // does while the answer is on its way.
    for (const Meanwhile meanwhile : {Meanwhile::staysOnTheTask, Meanwhile::showsAnotherTask, Meanwhile::goes}) {
        SCOPED_TRACE(meanwhile == Meanwhile::staysOnTheTask     ? "stays on the task"
                     : meanwhile == Meanwhile::showsAnotherTask ? "shows another task"
                                                                : "goes");
        testing::StoreHarness harness;
        WorkspaceSnapshot snapshot;
        snapshot.workItems[WorkItemID("work.a")] = testing::item("work.a");
        snapshot.workItems[WorkItemID("work.b")] = testing::item("work.b");
        testing::SharedStore shared(harness, snapshot, ProjectBoardMode::personal);
        auto& store = *shared.store;
        shared.holders({{"work.a", testing::viewerUser}, {"work.b", testing::viewerUser}});
        // Holds the server's answer back for one second and then makes it a refusal. The gap is
        // what the test needs: without it the answer would arrive before the inspector could move
        // on or go.
        shared.sync->writeDelay = 1;
        shared.sync->lands = false;
        shared.sync->refusalSentence = reason;
        const ProjectID project = store.activeProjectID();
        const WorkItemID taskA("work.a");
        const WorkItemID taskB("work.b");
        auto port = std::make_unique<TaskInspectorWorkspaceStore>(TaskInspectorWorkspaceStore::storesOf(store), harness.scheduler);
        auto inspector = std::make_unique<TaskInspectorController>(port->ports(), harness.queue, harness.scheduler);
        const auto select = [&](const WorkItemID& itemID) {
            store.selection().selectItem(itemID);
            harness.queue.runUntilIdle();
        };
        select(taskA);
        DraftAssumption row = inspector->state().draftAssumptions.front();
        row.title = "Launch on Friday";
        row.bossName = "Ann Rivera.";
        inspector->changeDraftAssumption(row);
        inspector->commitDraftAssumptions();
        harness.queue.runUntilIdle();
        // Only the person has been written. The assumption names its leader by id, so it cannot be
        // sent before the server has taken her, and after a refusal it must not be sent at all.
        ASSERT_EQ(shared.writtenKinds(), std::vector<WorkspaceCommandKind>{WorkspaceCommandKind::upsertPerson});

        auto& kept = store.selection().keptInspectorDrafts();
        EXPECT_TRUE(kept.kept().assumptionRows.empty()) << "a row waiting on the server was handed back";
        if (meanwhile == Meanwhile::showsAnotherTask) select(taskB);
        if (meanwhile == Meanwhile::goes) {
            inspector->leave();
            inspector.reset();
            port.reset();
        }

        harness.scheduler.advance(1, harness.queue);
        EXPECT_TRUE(store.snapshot().assumptions.empty()) << "an assumption was made without its leader";
        EXPECT_EQ(store.lastError(), reason);
        // An inspector that stayed on the task takes the returned row straight into its list, so
        // nothing is left among the kept rows. In the other two rounds nobody shows the task, and
        // the row has to wait under its project and task, reason included.
        if (meanwhile != Meanwhile::staysOnTheTask) {
            const auto waiting = kept.kept().assumptionRows.find({project, taskA});
            ASSERT_NE(waiting, kept.kept().assumptionRows.end()) << "the refused row was lost";
            ASSERT_EQ(waiting->second.size(), 1u);
            EXPECT_EQ(waiting->second[0].refusal, reason);
        }
        // This is the round in which the inspector went; it gets a new one over the same store.
        // From here on, all three rounds must show the same row under the same id.
        if (!inspector) {
            port = std::make_unique<TaskInspectorWorkspaceStore>(TaskInspectorWorkspaceStore::storesOf(store), harness.scheduler);
            inspector = std::make_unique<TaskInspectorController>(port->ports(), harness.queue, harness.scheduler);
            harness.queue.runUntilIdle();
        }
        select(taskA);
        const auto& rows = inspector->state().draftAssumptions;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].id, row.id);
        EXPECT_EQ(rows[0].title, "Launch on Friday");
        EXPECT_EQ(rows[0].bossName, "Ann Rivera.");
        EXPECT_EQ(rows[0].refusal, reason);
        // Showing the row takes it out of the kept drafts. If a copy stayed behind, the row would
        // be handed out a second time the next time the task is shown.
        EXPECT_TRUE(kept.kept().assumptionRows.empty()) << "the row shown is kept twice";
        inspector->leave();
    }
}

// A row the server refused waits with the server's reason until the person changes it:
// leaving the task and coming back neither sends it again nor trades the reason for a
// vaguer one, and a second press of Add, refused the same, keeps it too.
TEST(SharedProjectInspector, ARefusedLeaderKeepsTheServersReasonAcrossLeavingTheTask) {
    const std::string reason = "This name looks the same as the name of a member of this project.";
    testing::StoreHarness harness;
    WorkspaceSnapshot snapshot;
    snapshot.workItems[WorkItemID("work.a")] = testing::item("work.a");
    snapshot.workItems[WorkItemID("work.b")] = testing::item("work.b");
    testing::SharedStore shared(harness, snapshot, ProjectBoardMode::personal);
    auto& store = *shared.store;
    shared.holders({{"work.a", testing::viewerUser}, {"work.b", testing::viewerUser}});
    shared.sync->writeDelay = 1;
    shared.sync->lands = false;
    shared.sync->refusalSentence = reason;
    const WorkItemID taskA("work.a");
    TaskInspectorWorkspaceStore port(TaskInspectorWorkspaceStore::storesOf(store), harness.scheduler);
    TaskInspectorController inspector(port.ports(), harness.queue, harness.scheduler);
    const auto select = [&](const WorkItemID& itemID) {
        store.selection().selectItem(itemID);
        harness.queue.runUntilIdle();
    };
    // Returns a sentence of its own when the row is missing, doubled or renamed. The comparison
    // with the server's reason then fails with a message that says what went wrong, instead of an
    // index out of range.
    const auto shownRefusal = [&]() -> std::optional<std::string> {
        const auto& rows = inspector.state().draftAssumptions;
        if (rows.size() != 1u || rows[0].bossName != "Ann Rivera.") return "the row is not shown as typed";
        return rows[0].refusal;
    };
    select(taskA);
    DraftAssumption row = inspector.state().draftAssumptions.front();
    row.title = "Launch on Friday";
    row.bossName = "Ann Rivera.";
    inspector.changeDraftAssumption(row);
    inspector.commitDraftAssumptions();
    harness.scheduler.advance(1, harness.queue);
    ASSERT_EQ(shownRefusal(), reason);
    // Counted after the first refusal. Leaving a task normally sends a row that is complete, and
    // this one is; the reason attached to it is what has to hold it back until the person edits it
    // or presses Add.
    const std::size_t sent = shared.sync->writes.size();

    select(WorkItemID("work.b"));
    harness.scheduler.advance(1, harness.queue);
    select(taskA);
    EXPECT_EQ(shownRefusal(), reason);
    EXPECT_EQ(shared.sync->writes.size(), sent) << "the refused row was sent again on leaving";

    // Pressing Add is a deliberate new try. The answer again takes a second, and the same refusal
    // must leave the row and its reason as they were.
    inspector.commitDraftAssumptions();
    harness.scheduler.advance(1, harness.queue);
    EXPECT_EQ(shownRefusal(), reason);
    EXPECT_TRUE(store.snapshot().assumptions.empty());
    inspector.leave();
}

// A row the store waits on the server for is written with the kept drafts (a quit or a
// crash before the answer keeps it), is never handed back while it waits, and comes back
// once, with its reason, to the listeners; one of an account left meanwhile comes back
// nowhere else.
TEST(KeptInspectorDraftsWaiting, ARowWaitingOnTheServerIsWrittenButNotHandedBackUntilItReturns) {
    AccountStoreHarness harness;
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");
    const ProjectID project = store->activeProjectID();
    const WorkItemID task("work.a");
    auto& kept = store->selection().keptInspectorDrafts();
    std::vector<WorkItemID> told;
    const auto listener = kept.addRowsReturnedListener([&](const ProjectID&, const WorkItemID& itemID) { told.push_back(itemID); });
    const auto file = WorkspaceRuntimePaths(harness.accountFolder(SignedInAccount::accountKey("ann@example.com")))
                          .keptInspectorDraftsURL();

    DraftAssumption waiting = DraftAssumption::make("Launch on Friday", "Ann Rivera.");
    DraftAssumption saved = DraftAssumption::make("Paper arrives", "Printer");
    // Both rows are now waiting on the server. Taking the task's rows yields none, because an
    // inspector that received them could send them a second time, but writing the drafts includes
    // both, so the file is complete if the program ends before the answer.
    kept.holdWaitingRow(project, task, waiting);
    kept.holdWaitingRow(project, task, saved);
    EXPECT_TRUE(kept.takeAssumptionRows(project, task).empty());
    kept.writeNow();
    auto onDisk = KeptInspectorDraftsStore(file).inspect();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ((onDisk->assumptionRows[{project, task}]), (std::vector<DraftAssumption>{waiting, saved}));

    // The two possible answers: settling means the row was saved and is forgotten, while returning
    // it hands it back with its reason. The second return finds the row no longer waiting and must
    // do nothing, so the listener is told once and one row is stored.
    kept.settleWaitingRow(project, task, saved.id);
    waiting.refusal = "Refused.";
    kept.returnWaitingRow(project, task, waiting);
    kept.returnWaitingRow(project, task, waiting);
    EXPECT_EQ(told, std::vector<WorkItemID>{task}) << "a row came back twice";
    kept.writeNow();
    onDisk = KeptInspectorDraftsStore(file).inspect();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ((onDisk->assumptionRows[{project, task}]), std::vector<DraftAssumption>{waiting});
    EXPECT_EQ(kept.takeAssumptionRows(project, task), std::vector<DraftAssumption>{waiting});

    // The account is left while a row waits: it was written to that account's file, and
    // its answer comes back to nobody's rows.
    const DraftAssumption left = DraftAssumption::make("Hall is free", "Sam");
    // The row is in the file when the drafts close, and opening the same file loads it as an
    // ordinary kept row. The late return then matches no waiting row and is dropped. The one row
    // taken below comes from the file; two would mean that the late answer had been accepted as
    // well.
    kept.holdWaitingRow(project, task, left);
    kept.close();
    kept.open(file);
    kept.returnWaitingRow(project, task, left);
    EXPECT_EQ(kept.takeAssumptionRows(project, task), std::vector<DraftAssumption>{left}) << "from the file";
    EXPECT_EQ(told.size(), 1u);
    // The listener writes to the local vector "told", which is destroyed before the store declared
    // above it. Removing the listener here makes sure that nothing can call it in between.
    kept.removeRowsReturnedListener(listener);
}

// --- Over a fake store: shared projects, the notify window, a creation in flight

class FakeInspectorStore final : public TaskInspectorSelecting,
                                 public TaskInspectorBoardStoring,
                                 public TaskInspectorSharedEditing,
                                 public TaskInspectorEditing,
                                 public TaskInspectorCreating,
                                 public TaskInspectorDraftKeeping {
public:
    FakeInspectorStore(Scheduler& scheduler, MainQueue& queue) : scheduler_(scheduler), queue_(queue) {}

    // One object stands behind all six ports, so a call through one shows in the answers of
    // another: createWorkItemAndWait adds to items, and selectedItem then finds the new task
    // there.
    TaskInspectorPorts ports() { return TaskInspectorPorts{*this, *this, *this, *this, *this, *this}; }

    std::map<WorkItemID, WorkItem> items;
    std::optional<WorkItemID> selected;
    bool creating = false;
    // Shared by default, so the controller stages edits instead of saving them. The switches next
    // to it make single calls fail, and a test sets them just before the step they are meant for.
    bool shared = true;
    bool refuseAssumptions = false;
    bool failCreate = false;
    std::optional<std::string> error;
    WorkLane lane = WorkLane::backlog;
    std::optional<ExpandedTaskEditorRequest> expanded;
    // Keys must be trimmed and in folded case, because memberPersonID prepares the name it is
    // asked for in that way before looking it up. A key written "Mia Chen" would never be found.
    // The spelling shown to the user is held separately in memberNames.
    std::map<std::string, PersonID> members;
    // Each member's display name, as the Who field shows her.
    std::map<std::string, PersonID> memberNames;
    // The tasks' blockers, and whether a staged blocker is taken at once.
    std::map<WorkItemID, Blocker> blockers;
    bool blockersLand = false;
    std::vector<std::pair<std::string, WorkItemID>> imported;
    std::vector<WorkLane> openedLanes;

    struct Staged {
        WorkItemID itemID;
        std::string title;
        std::string summary;
    };
    std::vector<Staged> staged;
    std::vector<BlockerAutosaveDraft> stagedBlockers;
    std::vector<WorkItemID> textUpdates;
    int sends = 0;
    int createCalls = 0;
    struct CreatedAssumption {
        std::string title;
        WorkItemID itemID;
        std::vector<PersonID> affected;
    };
    std::vector<CreatedAssumption> assumptions;

    // Tells the controller that something changed. A test that sets a field of the fake directly
    // has to call this itself, or the controller goes on showing what it last read.
    void changed() {
        if (changed_) changed_();
    }
    // Selecting ends the composer, and both fields are set before anyone is told, so a handler
    // that reads the state never sees a selected task while creating is still true.
    void select(std::optional<WorkItemID> itemID) {
        selected = std::move(itemID);
        creating = false;
        changed();
    }

    void setChangeHandler(std::function<void()> handler) override { changed_ = std::move(handler); }
    bool isCreatingTask() const override { return creating; }
    WorkLane creationLane() const override { return lane; }
    // Gives nothing when the selected id has no task in items, although selectedItemID still
    // returns that id. The two can therefore differ, and a test that selects an id has to put its
    // task into items first.
    std::optional<WorkItem> selectedItem() const override {
        if (!selected || !items.contains(*selected)) return std::nullopt;
        return items.at(*selected);
    }
    std::optional<WorkItemID> selectedItemID() const override { return selected; }
    std::optional<ExpandedTaskEditorRequest> expandedTaskEditorRequest() const override { return expanded; }
    bool isContextOnlyWorkItem(const WorkItemID&) const override { return false; }
    bool mayEditWorkItem(const WorkItemID&) const override { return true; }
    bool hasBoardTasks() const override { return !items.empty(); }
    std::optional<Blocker> blocker(const WorkItemID& itemID) const override {
        const auto found = blockers.find(itemID);
        if (found == blockers.end()) return std::nullopt;
        return found->second;
    }
    bool isActiveProjectShared() const override { return shared; }
    std::optional<WorkItemID> firstPersonalWorkItemID() const override { return std::nullopt; }
    std::optional<std::string> lastError() const override { return error; }
    // Finds a member whatever the case and the spaces around the name: "MIA CHEN " is trimmed and
    // folded to "mia chen" and finds her. A part of the name, such as "Mia", finds nobody.
    std::optional<PersonID> memberPersonID(const std::string& name) const override {
        const auto found = members.find(text::caseFolded(text::trimmed(name)));
        if (found == members.end()) return std::nullopt;
        return found->second;
    }
    bool namesSeveralMembers(const std::string& name) const override { return sharedNames.contains(name); }
    std::optional<std::string> memberLookingLike(const std::string& name) const override {
        for (const auto& [memberName, member] : memberNames) {
            if (ShownName::looksAlike(memberName, name)) return memberName;
        }
        return std::nullopt;
    }
    std::string ownerDisplayName(const PersonID& personID) const override {
        for (const auto& [name, member] : memberNames) {
            if (member == personID) return name;
        }
        return {};
    }
    std::optional<PersonID> resolveAssignedPersonID(const std::string& name) override { return memberPersonID(name); }
    // Leaders a shared project holds no person for yet: written to the server, which takes
    // a second to answer and refuses them with `personRefusal` when it is set.
    std::set<std::string> unwrittenPeople;
    // Names two members have: they pick neither.
    std::set<std::string> sharedNames;
    std::optional<std::string> personRefusal;
    // Compares the spelling exactly, so "Ann Rivera." with its full stop and "Ann Rivera" are
    // different leaders here. In a project that is not shared the answer is false whatever the
    // name.
    bool needsSharedPerson(const std::string& name) const override {
        return shared && unwrittenPeople.contains(name);
    }
    // The store waits for her, in work of its own that outlives the inspector.
    void createAssumptionWithNewLeader(DraftAssumption row, WorkItemID itemID) override {
        leaderWrites_.start(writeLeaderThenCreate(std::move(row), std::move(itemID)));
    }
    std::optional<SentText> openSharedEditorText(const WorkItemID&) const override { return std::nullopt; }
    std::optional<BlockerAutosaveDraft> sharedEditorBlocker(const WorkItemID&) const override { return std::nullopt; }
    // Any text ever staged for the task counts as unsent. sendSharedEditDraft only counts its
    // calls and leaves the list alone, so the tests check sends by the counter and not by this
    // answer.
    bool isSharedEditUnsent(const WorkItemID& itemID) const override {
        return std::any_of(staged.begin(), staged.end(), [&](const Staged& each) { return each.itemID == itemID; });
    }
    bool sharedEditAssignsOwner(const WorkItemID&) const override { return false; }
    void stageSharedText(const WorkItemID& itemID, const std::string& title, const std::string& summary) override {
        staged.push_back({itemID, title, summary});
    }
    std::optional<SharedEditDraft::BlockerEcho> stageSharedBlocker(const WorkItemID& itemID,
                                                                   const BlockerAutosaveDraft& draft) override {
        // The draft is recorded first, whether or not it is taken, so a test can always see what
        // the controller wanted to send. When it is taken, the owner comes from the Who alone: a
        // blank or unknown name clears the owner the blocker had. A draft without a kind changes
        // no blocker.
        stagedBlockers.push_back(draft);
        // Taken by the server as it is staged, as a member's name would resolve there.
        if (blockersLand && draft.kind) {
            Blocker taken;
            taken.kind = *draft.kind;
            taken.reason = composedReason(*draft.kind, draft.who, draft.what);
            taken.ownerID = memberPersonID(draft.who);
            blockers[itemID] = taken;
        }
        return std::nullopt;
    }
    void sendSharedEditDraft() override { ++sends; }
    void openTaskCreator(WorkLane opened) override {
        openedLanes.push_back(opened);
        lane = opened;
        creating = true;
        changed();
    }
    void selectItem(std::optional<WorkItemID> itemID) override { select(std::move(itemID)); }
    void updateWorkItemCore(const WorkItemID& itemID, const std::string&, const std::string&) override {
        textUpdates.push_back(itemID);
    }
    void updateBlocker(const WorkItemID& itemID, BlockerKind kind, const std::string& reason,
                       const std::optional<PersonID>& ownerID) override {
        // Without blockersLand the call has no effect, and blocker() goes on answering as before,
        // like a store that has not confirmed anything yet.
        if (!blockersLand) return;
        Blocker saved;
        saved.kind = kind;
        saved.reason = reason;
        saved.ownerID = ownerID;
        blockers[itemID] = saved;
    }
    void clearBlocker(const WorkItemID&) override {}
    // A shared creation: the task exists once the server answered, a second later.
    Task<std::optional<WorkItemID>> createWorkItemAndWait(std::string title, std::string, WorkStatus) override {
        // Counted before the wait, so a test sees the request at once and can tell a second press
        // from a slow answer. The first task created gets the id "work.created.1", which several
        // tests name directly.
        ++createCalls;
        co_await sleep(scheduler_, queue_, 1.0);
        if (failCreate) co_return std::nullopt;
        WorkItemID id("work.created." + std::to_string(createCalls));
        WorkItem made;
        made.id = id;
        made.title = title;
        items[id] = made;
        // The new task is selected before the caller gets its id back. The controller thus hears
        // of the selection while its own creation is still under way, and must not treat it as
        // leaving the composer and clear the rows and files meant for the new task.
        select(id);
        co_return id;
    }
    bool createAssumption(const std::string& title, const WorkItemID& itemID,
                          std::vector<PersonID> affected) override {
        // A refusal records nothing and returns false, which is the controller's sign to leave the
        // row as typed.
        if (refuseAssumptions) return false;
        assumptions.push_back({title, itemID, std::move(affected)});
        return true;
    }
    // An upload: each file takes half a second.
    Task<void> importAttachment(std::string path, WorkItemID itemID) override {
        // The file is recorded after the wait, so the list shows the order in which uploads
        // finished. Three files handled one after another take 1.5 seconds; started together, they
        // would be done after 0.5.
        co_await sleep(scheduler_, queue_, 0.5);
        imported.emplace_back(std::move(path), std::move(itemID));
    }

    std::map<WorkItemID, std::vector<DraftAssumption>> keptRows;
    std::optional<KeptInspectorDrafts::Composer> keptComposer;
    std::function<void()> leavingProject;
    std::vector<DraftAssumption> takeKeptAssumptionRows(const WorkItemID& itemID) override {
        // Takes the entry out of the map along with its rows, so a second call for the same task
        // gets an empty list. An inspector that shows the rows is from then on the only one that
        // has them.
        auto found = keptRows.extract(itemID);
        return found ? std::move(found.mapped()) : std::vector<DraftAssumption>{};
    }
    void keepAssumptionRows(const WorkItemID& itemID, std::vector<DraftAssumption> rows) override {
        // An empty list removes the entry instead of storing it, so that keptRows is empty exactly
        // when no rows wait, which the tests check directly.
        if (rows.empty()) {
            keptRows.erase(itemID);
        } else {
            keptRows[itemID] = std::move(rows);
        }
    }
    std::map<WorkItemID, std::string> refusedWhos;
    std::map<WorkItemID, std::string> whosAwaitingWhat;
    std::optional<std::string> refusedBlockerWho(const WorkItemID& itemID) const override {
        const auto found = refusedWhos.find(itemID);
        if (found == refusedWhos.end()) return std::nullopt;
        return found->second;
    }
    // No name means that the entry is to be forgotten. The tests ask whether the map contains the
    // task, so an empty string left behind would read as a name still being refused.
    void keepRefusedBlockerWho(const WorkItemID& itemID, std::optional<std::string> who) override {
        if (who) {
            refusedWhos[itemID] = std::move(*who);
        } else {
            refusedWhos.erase(itemID);
        }
    }
    std::optional<std::string> blockerWhoAwaitingWhat(const WorkItemID& itemID) const override {
        const auto found = whosAwaitingWhat.find(itemID);
        if (found == whosAwaitingWhat.end()) return std::nullopt;
        return found->second;
    }
    void keepBlockerWhoAwaitingWhat(const WorkItemID& itemID, std::optional<std::string> who) override {
        if (who) {
            whosAwaitingWhat[itemID] = std::move(*who);
        } else {
            whosAwaitingWhat.erase(itemID);
        }
    }
    // Leaves the fake without a composer, so the typing is given back once and a later composer
    // starts blank unless it is kept again.
    std::optional<KeptInspectorDrafts::Composer> takeKeptComposer() override { return std::exchange(keptComposer, {}); }
    void keepComposer(KeptInspectorDrafts::Composer composer) override { keptComposer = std::move(composer); }
    void setProjectLeavingHandler(std::function<void()> leaving) override { leavingProject = std::move(leaving); }
    void setRowsReturnedHandler(std::function<void(const WorkItemID&)> returned) override {
        rowsReturned_ = std::move(returned);
    }
    void noteUnsavedTyping(std::optional<WorkItemID>, std::vector<DraftAssumption>,
                           std::optional<KeptInspectorDrafts::Composer>) override {}

private:
    // Takes the row and the id by value, because they are used after the wait, when the caller's
    // objects may be gone. The refusal is also looked up after the wait, so the answer depends on
    // what is set when the second is over.
    Task<void> writeLeaderThenCreate(DraftAssumption row, WorkItemID itemID) {
        co_await sleep(scheduler_, queue_, 1.0);
        if (!personRefusal) {
            unwrittenPeople.erase(row.bossName);
            assumptions.push_back({row.title, itemID, {PersonID("person.written")}});
            co_return;
        }
        error = personRefusal;
        row.refusal = personRefusal;
        // The row is stored before the handler runs, because the controller answers the call by
        // taking the kept rows of that task. Called the other way round, it would find nothing and
        // the row would stay unseen.
        keptRows[itemID].push_back(std::move(row));
        if (rowsReturned_) rowsReturned_(itemID);
    }

    Scheduler& scheduler_;
    MainQueue& queue_;
    std::function<void()> changed_;
    std::function<void(const WorkItemID&)> rowsReturned_;
    // Declared last and so destroyed first, while the scheduler and queue references, the handlers
    // and the maps its coroutines use are still there.
    TaskScope leaderWrites_;
};

// Its members are public because some tests pass the fixture to lambdas as a SharedInspector&. A
// test body belongs to a derived class, which could not reach protected members through a
// reference to the base.
class SharedInspector : public ::testing::Test {
public:
    // Two tasks and one member, with nothing selected. A test that needs her name shown, or
    // compared with look-alikes, adds her to memberNames as well; the lookup by name works with
    // this entry alone.
    void SetUp() override {
        fake.items[taskA] = testing::item("work.a");
        fake.items[taskB] = testing::item("work.b");
        fake.members["mia chen"] = mia;
        inspector = std::make_unique<TaskInspectorController>(fake.ports(), queue, scheduler);
    }
    void select(const WorkItemID& itemID) {
        fake.select(itemID);
        queue.runUntilIdle();
    }
    void advance(double seconds) { scheduler.advance(seconds, queue); }
    // Changes the first row under the id it has and hands it to the controller. It expects a row
    // to be there, which holds because the inspector keeps a blank one when it has no typed rows.
    void typeRow(std::string title, std::string boss) {
        DraftAssumption row = inspector->state().draftAssumptions.front();
        row.title = std::move(title);
        row.bossName = std::move(boss);
        inspector->changeDraftAssumption(row);
    }

    ManualMainQueue queue;
    VirtualScheduler scheduler;
    // Holds references to the queue and the clock declared before it. The inspector comes last, so
    // it goes first and can still use the fake's ports while it is being destroyed.
    FakeInspectorStore fake{scheduler, queue};
    const WorkItemID taskA{"work.a"};
    const WorkItemID taskB{"work.b"};
    const PersonID mia{"person.mia"};
    std::unique_ptr<TaskInspectorController> inspector;
};

TEST_F(SharedInspector, EditsAreStagedAndSentOnLeavingInsteadOfSaved) {
    select(taskA);
    // Selecting a task may already send something, so the later checks count from here. Return
    // must add exactly one send, while for leaving a task or the window the test accepts more than
    // one.
    const int sendsAfterLoad = fake.sends;
    inspector->setTitle("Task A, renamed");
    inspector->setBlockerWhat("Contract");
    // Longer than the text pause, so a project that saves directly would have called
    // updateWorkItemCore by now. Instead there is one staged text and one staged blocker, each
    // with the last value typed.
    advance(1);
    EXPECT_TRUE(fake.textUpdates.empty());
    ASSERT_EQ(fake.staged.size(), 1u);
    EXPECT_EQ(fake.staged[0].itemID, taskA);
    EXPECT_EQ(fake.staged[0].title, "Task A, renamed");
    ASSERT_EQ(fake.stagedBlockers.size(), 1u);
    EXPECT_EQ(fake.stagedBlockers[0].what, "Contract");

    inspector->submitTitle();
    EXPECT_EQ(fake.sends, sendsAfterLoad + 1) << "Return sends the pending edit";
    select(taskB);
    EXPECT_GE(fake.sends, sendsAfterLoad + 2) << "leaving the task sends the pending edit";
    inspector->leave();
    EXPECT_GE(fake.sends, sendsAfterLoad + 3);
    EXPECT_TRUE(fake.textUpdates.empty());
}

TEST_F(SharedInspector, AMemberRowIsSavedThreeSecondsAfterItsLastChange) {
    select(taskA);
    // The trailing space and the capitals are deliberate: the name still finds the member, and
    // that is what opens the window. Typed at 0, changed at 2.9, still unsaved at 5.8; at 6.0 the
    // last change is 3.1 old and the row is saved with its newer sentence.
    typeRow("Launch on Friday", "MIA CHEN ");
    ASSERT_TRUE(inspector->state().notifyingDraftID);
    advance(2.9);
    typeRow("Launch on Friday!", "MIA CHEN ");
    advance(2.9);
    EXPECT_TRUE(fake.assumptions.empty()) << "a further change did not restart the window";
    advance(0.2);
    ASSERT_EQ(fake.assumptions.size(), 1u);
    EXPECT_EQ(fake.assumptions[0].title, "Launch on Friday!");
    EXPECT_EQ(fake.assumptions[0].itemID, taskA);
    EXPECT_EQ(fake.assumptions[0].affected, std::vector<PersonID>{mia});
    EXPECT_FALSE(inspector->state().notifyingDraftID);
    ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
    EXPECT_EQ(inspector->state().draftAssumptions[0].title, "");
}

TEST_F(SharedInspector, TheWindowClosesWithoutSavingWhenTheRowStopsQualifyingOrTheTaskChanges) {
    struct Case {
        const char* name;
        std::function<void(SharedInspector&)> interrupt;
    };
    // A row qualifies with a sentence that is not blank and a leader who is a member. The first
    // two cases take away one of these, "Mia" being no full match for the member's name. The third
    // puts a different row with a new id in its place, so the window has lost the row it was
    // opened for.
    const Case cases[] = {
        {"sentence cleared", [](SharedInspector& t) { t.typeRow("  ", "Mia Chen"); }},
        {"leader no member", [](SharedInspector& t) { t.typeRow("Launch on Friday", "Mia"); }},
        {"row removed",
         [](SharedInspector& t) { t.inspector->replaceDraftAssumptions({DraftAssumption{UUID::random(), "", ""}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.assumptions.clear();
        select(taskA);
        typeRow("Launch on Friday", "Mia Chen");
        ASSERT_TRUE(inspector->state().notifyingDraftID);
        c.interrupt(*this);
        advance(5);
        EXPECT_TRUE(fake.assumptions.empty());
        EXPECT_FALSE(inspector->state().notifyingDraftID);
        // Leaves a blank row before the task changes. Otherwise leaving would save or keep what
        // the case had typed, and the next round would begin with it.
        inspector->replaceDraftAssumptions({DraftAssumption::make("", "")});
        select(taskB);
    }
}

// Leaving a task never drops what was typed in its assumption rows: a row that can be
// saved is saved at once (the notify window does not outlive the task), one that cannot
// yet is there again when the person comes back.
TEST_F(SharedInspector, LeavingATaskSavesItsTypedRowsOrKeepsThemForTheReturn) {
    select(taskA);
    typeRow("Launch on Friday", "Mia Chen");
    ASSERT_TRUE(inspector->state().notifyingDraftID);
    // Happens with the three seconds barely begun. The row is saved at once for the task being
    // left, and the open window has to be closed along with it; the five seconds that follow would
    // otherwise save the row again, this time with the second task on show.
    select(taskB);
    ASSERT_EQ(fake.assumptions.size(), 1u);
    EXPECT_EQ(fake.assumptions[0].title, "Launch on Friday");
    EXPECT_EQ(fake.assumptions[0].itemID, taskA);
    EXPECT_EQ(fake.assumptions[0].affected, std::vector<PersonID>{mia});
    EXPECT_FALSE(inspector->state().notifyingDraftID);
    advance(5);
    EXPECT_EQ(fake.assumptions.size(), 1u) << "saved once";
    ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
    EXPECT_EQ(inspector->state().draftAssumptions[0].title, "");

    // The store refuses: the row waits on its task.
    fake.refuseAssumptions = true;
    // Typed on the second task with the store already refusing. The two selections that follow
    // leave the task and return: the first task shows a blank row in between, and the second gets
    // back its sentence and leader although nothing was saved.
    typeRow("Venue is free", "Mia");
    select(taskA);
    EXPECT_EQ(inspector->state().draftAssumptionItemID, taskA);
    ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
    EXPECT_EQ(inspector->state().draftAssumptions[0].title, "");
    select(taskB);
    EXPECT_EQ(inspector->state().draftAssumptionItemID, taskB);
    ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
    EXPECT_EQ(inspector->state().draftAssumptions[0].title, "Venue is free");
    EXPECT_EQ(inspector->state().draftAssumptions[0].bossName, "Mia");
    EXPECT_EQ(fake.assumptions.size(), 1u);
}

// The inspector leaving the window with a member's row inside its notify window saves the
// row now instead of dropping it with the window.
TEST_F(SharedInspector, LeavingTheWindowSavesARowWhoseWindowIsOpen) {
    select(taskA);
    typeRow("Launch on Friday", "Mia Chen");
    ASSERT_TRUE(inspector->state().notifyingDraftID);
    // No other task is selected here, so leave() has to do the saving by itself. It also has to
    // close the window, since its timer would otherwise still run during the five seconds that
    // follow.
    inspector->leave();
    ASSERT_EQ(fake.assumptions.size(), 1u);
    EXPECT_EQ(fake.assumptions[0].title, "Launch on Friday");
    EXPECT_EQ(fake.assumptions[0].itemID, taskA);
    EXPECT_EQ(fake.assumptions[0].affected, std::vector<PersonID>{mia});
    EXPECT_FALSE(inspector->state().notifyingDraftID);
    advance(5);
    EXPECT_EQ(fake.assumptions.size(), 1u) << "saved twice";
}

// A leader's name two members have is neither of them: the row stays as typed, with no
// assumption and no person made for the name, until one of them is chosen as offered
// (her name with her address).
TEST_F(SharedInspector, ALeaderNamingTwoMembersWaitsInHerRowUntilOneIsChosen) {
    fake.sharedNames = {"Ann Rivera"};
    // The form in which one of the two is offered, her name with an address, is registered as a
    // member of its own. "Ann Rivera" alone has no entry, so it finds nobody and is only known as
    // a name that several share.
    fake.members["ann rivera (bob@example.com)"] = PersonID("person.bob");
    select(taskA);
    typeRow("Launch on Friday", "Ann Rivera");
    inspector->commitDraftAssumptions();
    advance(5);
    EXPECT_TRUE(fake.assumptions.empty()) << "a name two members have picked one, or none";
    ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
    EXPECT_EQ(inspector->state().draftAssumptions[0].title, "Launch on Friday");
    EXPECT_EQ(inspector->state().draftAssumptions[0].bossName, "Ann Rivera");
    // The row says why, and still does after the task was left and shown again.
    const std::string chooseOne = "Two members are named \u2068Ann Rivera\u2069: choose one";
    // The refusal belongs to the row and travels with it: leaving the task keeps both, and
    // returning shows them unchanged. The characters around the name are Unicode isolates, which
    // keep a name written in the other direction from reordering the sentence.
    EXPECT_EQ(inspector->state().draftAssumptions[0].refusal, chooseOne);
    select(taskB);
    select(taskA);
    ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
    EXPECT_EQ(inspector->state().draftAssumptions[0].bossName, "Ann Rivera");
    EXPECT_EQ(inspector->state().draftAssumptions[0].refusal, chooseOne);
    EXPECT_TRUE(fake.assumptions.empty());

    // The new name finds exactly one person. Changing the row also drops the old refusal, which
    // would otherwise go on holding it back.
    typeRow("Launch on Friday", "Ann Rivera (bob@example.com)");
    inspector->commitDraftAssumptions();
    advance(5);
    ASSERT_EQ(fake.assumptions.size(), 1u);
    EXPECT_EQ(fake.assumptions[0].affected, std::vector<PersonID>{PersonID("person.bob")});
}

// A blocker's Who that a shared project cannot hand the blocker to is refused where it was
// typed, with its sentence: nothing is stored under the name while the rest of the blocker
// is, and the name is there again with its sentence when the person comes back to the
// task, in this inspector or the next. A meeting or a review keeps an outside name in its
// reason as before, but never a name two members share, one drawn as a member's without
// being hers, or one holding a character no name is written with.
TEST_F(SharedInspector, AWhoNamingNoOneMemberIsRefusedInPlaceAndKeptAcrossLeavingTheTask) {
    fake.sharedNames = {"Ann Rivera"};
    fake.memberNames["Mia Chen"] = mia;
    fake.blockersLand = true;
    const std::string notAMember = " is not a member of this project: name a member, or write it in What";
    const std::string looksLikeMia = " looks the same as \u2068Mia Chen\u2069, a member of this project: choose the "
                                     "member from the names offered, or write another name";
    // The stored reason is part of each case because the refusal concerns the name alone. The
    // sentence is empty for the one name that is allowed, and that case also expects nothing to be
    // kept as refused.
    struct Case {
        const char* name;
        BlockerKind kind;
        std::string who;
        std::optional<std::string> sentence;
        std::string storedReason;
    };
    const Case cases[] = {
        {"an outside name", BlockerKind::dependency, "Hire firm", "\u2068Hire firm\u2069" + notAMember,
         "Sign the contract"},
        {"a look-alike of a member", BlockerKind::decision, "Mia Chen.", "\u2068Mia Chen.\u2069" + looksLikeMia,
         "Sign the contract"},
        // The server keeps neither as text: each is refused here, for every kind.
        {"a review by a look-alike of a member", BlockerKind::review, "M\u0456a Chen",
         "\u2068M\u0456a Chen\u2069" + looksLikeMia, std::string(title(BlockerKind::review))},
        {"a review by a name holding a symbol", BlockerKind::review, "Hire firm\uFFFC",
         std::string(ShownName::writtenNameSentence), std::string(title(BlockerKind::review))},
        {"a meeting with a modifier letter after a name", BlockerKind::meeting, "Tom\u1DA5",
         std::string(ShownName::writtenNameSentence), std::string(title(BlockerKind::meeting))},
        {"a name two members share", BlockerKind::dependency, "Ann Rivera",
         "Two members are named \u2068Ann Rivera\u2069: choose one", "Sign the contract"},
        {"a review by a name two members share", BlockerKind::review, "Ann Rivera",
         "Two members are named \u2068Ann Rivera\u2069: choose one", std::string(title(BlockerKind::review))},
        {"a review by an outside name", BlockerKind::review, "Hire firm", std::nullopt, "Review needed from Hire firm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied by hand for each case, because the fake keeps a stored blocker when a draft
        // without a kind is staged.
        fake.blockers.clear();
        select(taskA);
        inspector->setBlockerKind(c.kind);
        inspector->setBlockerWhat("Sign the contract");
        inspector->setBlockerWho(c.who);
        // Read straight after typing, with no clock step: in a shared project the blocker is
        // staged at once and the sentence appears with it. The Who is typed last, so the draft
        // checked below is the one made when the name was already refused.
        EXPECT_EQ(inspector->state().blockerWhoRefusal, c.sentence);
        ASSERT_TRUE(fake.blockers.contains(taskA));
        EXPECT_EQ(fake.blockers.at(taskA).reason, c.storedReason) << "the rest of the blocker was not saved";
        EXPECT_FALSE(fake.blockers.at(taskA).ownerID);
        if (c.sentence) {
            EXPECT_EQ(fake.stagedBlockers.back().who, "") << "the name was sent";
        }
        EXPECT_EQ(fake.refusedWhos.contains(taskA), c.sentence.has_value());

        // The other task shows neither the name nor the sentence, so both belong to the task and
        // not to the inspector. The blocker itself never held the name; on the way back it comes
        // from the refused names kept for this task.
        select(taskB);
        EXPECT_EQ(inspector->state().blockerWho, "");
        EXPECT_FALSE(inspector->state().blockerWhoRefusal);
        select(taskA);
        EXPECT_EQ(inspector->state().blockerKind, c.kind);
        EXPECT_EQ(inspector->state().blockerWho, c.who);
        EXPECT_EQ(inspector->state().blockerWhoRefusal, c.sentence);

        // The next inspector (another section, a rebuilt screen) shows it the same. The
        // store tells one inspector of changes: this one goes before the next listens.
        inspector->leave();
        inspector.reset();
        inspector = std::make_unique<TaskInspectorController>(fake.ports(), queue, scheduler);
        queue.runUntilIdle();
        EXPECT_EQ(inspector->state().blockerWho, c.who);
        EXPECT_EQ(inspector->state().blockerWhoRefusal, c.sentence);

        // Named as one member, the blocker is hers and the sentence goes.
        inspector->setBlockerWho("Mia Chen");
        // Naming a member has to undo the refusal everywhere: the sentence goes, the draft carries
        // her name, the blocker gets her as its owner, and the kept name is forgotten. If it were
        // not, the old text would come back on the next selection.
        EXPECT_FALSE(inspector->state().blockerWhoRefusal);
        EXPECT_EQ(fake.stagedBlockers.back().who, "Mia Chen");
        EXPECT_EQ(fake.blockers.at(taskA).ownerID, mia);
        EXPECT_FALSE(fake.refusedWhos.contains(taskA));
        inspector->setBlockerKind(std::nullopt);
        select(taskB);
    }
}

// A refused Who holds nothing back but itself: the blocker keeps the holder it has, and the
// holder's own name (as the field shows her) is never refused.
TEST_F(SharedInspector, ARefusedWhoLeavesTheHolderTheBlockerHas) {
    fake.memberNames["Mia Chen"] = mia;
    fake.blockersLand = true;
    Blocker held;
    held.kind = BlockerKind::dependency;
    held.reason = "Sign the contract";
    held.ownerID = mia;
    // Put in place before the task is selected, so the name in the field comes from the owner's
    // id. It must not be judged like a typed name, although it naturally looks the same as a
    // member's.
    fake.blockers[taskA] = held;
    select(taskA);
    EXPECT_EQ(inspector->state().blockerWho, "Mia Chen");
    EXPECT_FALSE(inspector->state().blockerWhoRefusal);

    inspector->setBlockerWho("Hire firm");
    inspector->setBlockerWhat("Sign the contract today");
    ASSERT_TRUE(inspector->state().blockerWhoRefusal);
    // The draft names the holder and neither the refused text nor a blank. A blank would cost her
    // the blocker, since the owner is worked out from the Who that is sent. The What typed
    // afterwards goes through, which shows that a refused name does not block the other fields.
    EXPECT_EQ(fake.stagedBlockers.back().who, "Mia Chen");
    EXPECT_EQ(fake.blockers.at(taskA).ownerID, mia) << "the holder was dropped for a name nobody holds";
    EXPECT_EQ(fake.blockers.at(taskA).reason, "Sign the contract today");
}

// The composer of a shared project refuses a Who the same way: the task is created with the
// rest of its blocker, and the name waits with its sentence in the new task's field.
TEST_F(SharedInspector, TheComposersRefusedWhoWaitsInTheNewTasksField) {
    fake.blockersLand = true;
    inspector->openNewTask();
    queue.runUntilIdle();
    inspector->setTitle("Print the poster");
    inspector->setBlockerKind(BlockerKind::dependency);
    inspector->setBlockerWho("Hire firm");
    const std::string sentence = "\u2068Hire firm\u2069 is not a member of this project: name a member, or write it in What";
    EXPECT_EQ(inspector->state().blockerWhoRefusal, sentence);
    // The name is refused while there is no task to keep it under. Once the server has answered, a
    // second later, it has to be stored under the new id, and the selection of the new task must
    // not wipe it from the field.
    inspector->commitCreatedTask();
    advance(1);
    const WorkItemID created("work.created.1");
    ASSERT_EQ(inspector->state().shownItemID, created);
    EXPECT_EQ(inspector->state().blockerWho, "Hire firm");
    EXPECT_EQ(inspector->state().blockerWhoRefusal, sentence);
    EXPECT_EQ(fake.refusedWhos[created], "Hire firm");
}

// A Who kept refused is never given to a member who takes that name later (she renames
// herself, or joins): the sentence follows the members as they are now and offers her, an
// edit of the rest of the blocker leaves it with the holder it has, and only the person's
// choice hands it to her. On a task and in the composer alike.
TEST_F(SharedInspector, AKeptWhoAMemberTakesAsHerNameIsOfferedAndGivenOnlyWhenChosen) {
    fake.blockersLand = true;
    const PersonID hireFirm("person.hire-firm");
    const std::string notAMember =
        "\u2068Hire firm\u2069 is not a member of this project: name a member, or write it in What";
    const std::string nowNamed =
        "A member is now named \u2068Hire firm\u2069: choose them to hand them this blocker, or name another";
    // She has to be in both maps: one finds her by the typed name, the other supplies the name as
    // shown. The change notice then makes the controller look at the kept name again, although
    // nobody has typed anything.
    const auto memberTakesTheName = [&] {
        fake.members["hire firm"] = hireFirm;
        fake.memberNames["Hire firm"] = hireFirm;
        fake.changed();
        queue.runUntilIdle();
    };
    // Four things have to agree: the text as typed, the sentence that a member now has this name,
    // the name on offer, and the hold marked as offered. It is checked again after leaving the
    // task, after reopening the composer and after creating the task.
    const auto expectOffered = [&] {
        EXPECT_EQ(inspector->state().blockerWho, "Hire firm");
        EXPECT_EQ(inspector->state().blockerWhoRefusal, nowNamed);
        EXPECT_EQ(inspector->state().blockerWhoOffer, "Hire firm");
        EXPECT_EQ(inspector->state().blockerWhoHold, BlockerWhoHold::offered);
    };

    select(taskA);
    inspector->setBlockerKind(BlockerKind::dependency);
    inspector->setBlockerWhat("Sign the contract");
    inspector->setBlockerWho("Hire firm");
    EXPECT_EQ(inspector->state().blockerWhoRefusal, notAMember);

    memberTakesTheName();
    expectOffered();
    // From now on "Hire firm" does find a member, so sending the field as it stands would hand her
    // the blocker. The draft therefore still goes out with a blank Who, the new What is saved, and
    // the name stays among the refused ones.
    inspector->setBlockerWhat("Sign the contract by Friday");
    EXPECT_EQ(fake.stagedBlockers.back().who, "") << "the blocker was staged under her";
    EXPECT_EQ(fake.blockers.at(taskA).reason, "Sign the contract by Friday");
    EXPECT_FALSE(fake.blockers.at(taskA).ownerID) << "the blocker was given to her unasked";
    EXPECT_EQ(fake.refusedWhos[taskA], "Hire firm");
    select(taskB);
    select(taskA);
    expectOffered();

    // The one step that counts as a choice. The same text is now sent, she becomes the owner, and
    // the sentence, the offer and the kept name all go.
    inspector->takeBlockerWhoOffer();
    EXPECT_EQ(fake.stagedBlockers.back().who, "Hire firm");
    EXPECT_EQ(fake.blockers.at(taskA).ownerID, hireFirm);
    EXPECT_FALSE(fake.refusedWhos.contains(taskA));
    EXPECT_FALSE(inspector->state().blockerWhoRefusal);
    EXPECT_FALSE(inspector->state().blockerWhoOffer);

    // The composer: the name refused as typed; a card pressed meanwhile keeps the composer,
    // a member takes the name, "+ Task" brings it back offering her; the task is created.
    fake.members.erase("hire firm");
    // Takes the member away again, so that the composer too begins with a name nobody has and the
    // change can be played a second time.
    fake.memberNames.erase("Hire firm");
    inspector->openNewTask();
    queue.runUntilIdle();
    inspector->setTitle("Print the poster");
    inspector->setBlockerKind(BlockerKind::dependency);
    inspector->setBlockerWhat("Sign the contract");
    inspector->setBlockerWho("Hire firm");
    EXPECT_EQ(inspector->state().blockerWhoRefusal, notAMember);
    select(taskB);
    ASSERT_TRUE(fake.keptComposer);
    // The kept composer has to record that its Who was refused. The text alone would not be
    // enough: when it is restored, the name finds a member, and the controller would take it for
    // one the person had chosen.
    EXPECT_TRUE(fake.keptComposer->blockerWhoRefused);
    memberTakesTheName();
    inspector->openNewTask();
    queue.runUntilIdle();
    EXPECT_EQ(inspector->state().title, "Print the poster");
    expectOffered();
    // The offer is still open when the task is created. The new blocker therefore has no owner,
    // and the name moves to the new task as refused, where it is offered again.
    inspector->commitCreatedTask();
    advance(1);
    const WorkItemID created("work.created.1");
    ASSERT_EQ(inspector->state().shownItemID, created);
    EXPECT_FALSE(fake.blockers.at(created).ownerID) << "the new task's blocker was given to her unasked";
    EXPECT_EQ(fake.refusedWhos[created], "Hire firm");
    expectOffered();
}

// A Who chosen while What is blank is not sent (a dependency or decision is handed to its
// holder with what is needed): it waits in its field with a sentence saying so, kept across
// leaving the task and the next inspector, and goes to her once What is typed.
TEST_F(SharedInspector, AWhoChosenWhileWhatIsBlankWaitsForWhatAcrossLeaving) {
    fake.memberNames["Mia Chen"] = mia;
    fake.blockersLand = true;
    const std::string waits = "\u2068Mia Chen\u2069 gets this blocker once What says what is needed";
    select(taskA);
    inspector->setBlockerKind(BlockerKind::decision);
    inspector->setBlockerWho("Mia Chen");
    EXPECT_EQ(inspector->state().blockerWhoRefusal, waits);
    EXPECT_EQ(inspector->state().blockerWhoHold, BlockerWhoHold::awaitingWhat);
    // The blocker is stored with its kind but without an owner. The name goes into a map separate
    // from the refused ones, because it is a valid member who waits only for the What, and it
    // needs no choice later on.
    EXPECT_FALSE(fake.blockers.at(taskA).ownerID);
    EXPECT_EQ(fake.whosAwaitingWhat[taskA], "Mia Chen");

    select(taskB);
    EXPECT_EQ(inspector->state().blockerWho, "");
    select(taskA);
    EXPECT_EQ(inspector->state().blockerWho, "Mia Chen") << "the Who was lost on leaving the task";
    EXPECT_EQ(inspector->state().blockerWhoRefusal, waits);
    inspector->leave();
    inspector.reset();
    inspector = std::make_unique<TaskInspectorController>(fake.ports(), queue, scheduler);
    queue.runUntilIdle();
    EXPECT_EQ(inspector->state().blockerWho, "Mia Chen");
    EXPECT_EQ(inspector->state().blockerWhoRefusal, waits);

    // Typing the What completes the blocker, and she becomes its owner without being named again.
    // The waiting name is dropped in the same step, so no later load can put it back.
    inspector->setBlockerWhat("Approve the proof");
    EXPECT_FALSE(inspector->state().blockerWhoRefusal);
    EXPECT_EQ(fake.blockers.at(taskA).ownerID, mia);
    EXPECT_FALSE(fake.whosAwaitingWhat.contains(taskA));
}

// A leader with no person in the shared project yet is written to the server first; the
// assumption waits for her. Refused, she stays in her row as typed, with the server's
// reason; taken, the assumption names her.
TEST_F(SharedInspector, ALeaderTheServerRefusesStaysInHerRowWithItsReason) {
    const std::string reason =
        "This name looks the same as the name of a member of this project: only that member's own person can carry it.";
    select(taskA);
    // Makes this exact spelling a leader whose person still has to be written. The refusal set
    // next to it is what the server answers a second later.
    fake.unwrittenPeople = {"Ann Rivera."};
    fake.personRefusal = reason;
    typeRow("Launch on Friday", "Ann Rivera.");
    inspector->commitDraftAssumptions();
    advance(1);
    EXPECT_TRUE(fake.assumptions.empty()) << "an assumption was made without its leader";
    ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
    EXPECT_EQ(inspector->state().draftAssumptions[0].title, "Launch on Friday");
    EXPECT_EQ(inspector->state().draftAssumptions[0].bossName, "Ann Rivera.");
    EXPECT_EQ(inspector->state().draftAssumptions[0].refusal, reason);
    // The task is still on show, so the controller takes the returned row out of the kept ones as
    // soon as it hears of it. The row must not be in both places, or it would appear twice after
    // the task is left and selected again.
    EXPECT_TRUE(fake.keptRows.empty()) << "the row shown was also kept";
    // Typed again, the row is the person's new try: the reason goes.
    typeRow("Launch on Friday", "Ann Rivera");
    EXPECT_EQ(inspector->state().draftAssumptions[0].refusal, std::nullopt);

    // Refused while another task is shown, or once the inspector is gone: kept for the
    // task's next inspector, which shows it with its reason.
    for (const bool inspectorGone : {false, true}) {
        SCOPED_TRACE(inspectorGone ? "the inspector went" : "another task shown");
        // Each round starts on the first task with a blank row, then types the leader that is
        // going to be refused and presses Add. The inspector moves on or goes before the answer
        // arrives.
        select(taskA);
        typeRow("Launch on Friday", "Ann Rivera.");
        inspector->commitDraftAssumptions();
        if (inspectorGone) {
            inspector->leave();
            inspector.reset();
        } else {
            select(taskB);
        }
        advance(1);
        EXPECT_TRUE(fake.assumptions.empty());
        // Nobody shows the task when the refusal arrives, so the row stays in the map. This is the
        // same row as before, with the leader as typed; the reason is checked once an inspector
        // has taken it.
        ASSERT_EQ(fake.keptRows[taskA].size(), 1u);
        EXPECT_EQ(fake.keptRows[taskA][0].bossName, "Ann Rivera.");
        if (inspectorGone) inspector = std::make_unique<TaskInspectorController>(fake.ports(), queue, scheduler);
        select(taskA);
        ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
        EXPECT_EQ(inspector->state().draftAssumptions[0].title, "Launch on Friday");
        EXPECT_EQ(inspector->state().draftAssumptions[0].refusal, reason);
        // Puts a blank row in place of the refused one before leaving, so that the next round does
        // not start with it. Each round ends on the second task, which is why the assumption at
        // the end of the test belongs to that one.
        inspector->replaceDraftAssumptions({DraftAssumption::make("", "")});
        select(taskB);
    }

    fake.personRefusal.reset();
    fake.unwrittenPeople = {"Printer"};
    typeRow("Paper arrives", "Printer");
    inspector->commitDraftAssumptions();
    // Pressing Add writes the person first. The assumption appears only with the answer and
    // carries the id she was given there, so it never names a leader the project does not know.
    EXPECT_TRUE(fake.assumptions.empty()) << "the assumption did not wait for her person";
    advance(1);
    ASSERT_EQ(fake.assumptions.size(), 1u);
    EXPECT_EQ(fake.assumptions[0].itemID, taskB);
    EXPECT_EQ(fake.assumptions[0].affected, std::vector<PersonID>{PersonID("person.written")});
}

TEST_F(SharedInspector, ARefusedRowStaysAsTyped) {
    select(taskA);
    fake.refuseAssumptions = true;
    typeRow("Launch on Friday", "Mia Chen");
    // Long enough for the window to close and the save to be tried and refused. Unlike a press of
    // Add, this save happens without the person asking, so a row cleared here would vanish with
    // nobody expecting it.
    advance(3);
    ASSERT_EQ(inspector->state().draftAssumptions.size(), 1u);
    EXPECT_EQ(inspector->state().draftAssumptions[0].title, "Launch on Friday");
}

TEST_F(SharedInspector, ASecondPressWhileTheServerAnswersCreatesNothingMore) {
    inspector->openNewTask();
    queue.runUntilIdle();
    inspector->setTitle("New one");
    typeRow("Venue is free", "Mia Chen");
    inspector->commitCreatedTask();
    // Set within the call itself, before the server has answered, and this is what turns the later
    // presses away. With the flag set only by the answer, the next two calls would each ask for
    // another task.
    EXPECT_TRUE(inspector->state().isSubmittingCreate);
    EXPECT_FALSE(inspector->canSubmitCreate());
    inspector->submitTitle();
    inspector->commitCreatedTask();
    advance(1);

    EXPECT_EQ(fake.createCalls, 1);
    EXPECT_FALSE(inspector->state().isSubmittingCreate);
    EXPECT_EQ(inspector->state().mode, TaskInspectorMode::edit);
    // The fake selects the new task before the creation returns. Loading that selection would
    // normally give the inspector a blank row, so the typed one has to outlast it and then be
    // saved under the new id.
    ASSERT_EQ(fake.assumptions.size(), 1u) << "the rows were reset by the selection of the new task";
    EXPECT_EQ(fake.assumptions[0].itemID, WorkItemID("work.created.1"));
}

TEST_F(SharedInspector, AFailedCreationKeepsEverythingTypedAndSaysWhy) {
    struct Case {
        std::optional<std::string> storeError;
        std::string shown;
    };
    // The store's own error is preferred, and the general sentence stands in when it gave none.
    // Without that second case a failure could end with the composer simply staying open and no
    // word about it.
    const Case cases[] = {
        {"This project is read-only.", "This project is read-only."},
        {std::nullopt, "Task could not be created."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        fake.failCreate = true;
        fake.error = c.storeError;
        inspector->openNewTask();
        queue.runUntilIdle();
        inspector->setTitle("New one");
        typeRow("Venue is free", "");
        inspector->addDraftAttachments({"/tmp/plan.pdf"});
        inspector->commitCreatedTask();
        advance(1);
        const auto& state = inspector->state();
        EXPECT_EQ(state.createError, c.shown);
        EXPECT_FALSE(state.isSubmittingCreate);
        EXPECT_EQ(state.mode, TaskInspectorMode::create);
        EXPECT_EQ(state.title, "New one");
        EXPECT_EQ(state.draftAssumptions.front().title, "Venue is free");
        EXPECT_EQ(state.draftAttachments.size(), 1u);
        // Files are imported only into a task that exists. After the failure they stay listed in
        // the composer, along with the title and the row, ready for another try.
        EXPECT_TRUE(fake.imported.empty());
        fake.select(std::nullopt);
    }
}

TEST_F(SharedInspector, PickedFilesAreListedOnceAndImportedOneAfterAnotherIntoTheNewTask) {
    inspector->openNewTask();
    queue.runUntilIdle();
    inspector->setTitle("New one");
    inspector->addDraftAttachments({"/tmp/a.pdf", "/tmp/b.png"});
    inspector->addDraftAttachments({"/tmp/b.png", "/tmp/c.txt"});
    // Two files and then two more, with "/tmp/b.png" in both lists, make three. Removing
    // "/tmp/a.pdf" and picking it again puts it at the end, so a file that was taken off the list
    // can be added anew and the order is that of picking.
    ASSERT_EQ(inspector->state().draftAttachments.size(), 3u);
    inspector->removeDraftAttachment(inspector->state().draftAttachments[0].id);
    inspector->addDraftAttachments({"/tmp/a.pdf"});
    std::vector<std::string> listed;
    for (const auto& draft : inspector->state().draftAttachments) listed.push_back(draft.url);
    EXPECT_EQ(listed, (std::vector<std::string>{"/tmp/b.png", "/tmp/c.txt", "/tmp/a.pdf"}));

    inspector->commitCreatedTask();
    advance(1);
    EXPECT_TRUE(inspector->state().draftAttachments.empty());
    // The task exists after one second and the list is already empty, but three files of half a
    // second each are still to come. The flag has to stay set for the 1.5 seconds they take, or a
    // new creation could begin while they are being imported.
    EXPECT_TRUE(inspector->state().isSubmittingCreate) << "the creation ended before its files were imported";
    advance(1.5);
    EXPECT_FALSE(inspector->state().isSubmittingCreate);
    const WorkItemID created("work.created.1");
    using Imported = std::vector<std::pair<std::string, WorkItemID>>;
    EXPECT_EQ(fake.imported, (Imported{{"/tmp/b.png", created}, {"/tmp/c.txt", created}, {"/tmp/a.pdf", created}}));
}

TEST_F(SharedInspector, TheComposerFollowsTheStoresLaneAndRequests) {
    // A lane left over in the store. Opening a new task asks for the backlog explicitly, and that
    // request replaces it.
    fake.lane = WorkLane::done;
    inspector->openNewTask();
    queue.runUntilIdle();
    EXPECT_EQ(fake.openedLanes, std::vector<WorkLane>{WorkLane::backlog}) << "New task opens in the backlog";
    EXPECT_EQ(inspector->state().createLane, WorkLane::backlog);

    fake.lane = WorkLane::inProgress;
    fake.changed();
    EXPECT_EQ(inspector->state().createLane, WorkLane::inProgress);

    fake.select(taskA);
    queue.runUntilIdle();
    // Moves the store's lane while a task is being edited. The composer's lane stays where it was
    // last, in progress, since the store's lane counts only while creating.
    fake.lane = WorkLane::done;
    fake.changed();
    EXPECT_EQ(inspector->state().createLane, WorkLane::inProgress) << "followed the lane while not creating";

    fake.expanded = ExpandedTaskEditorRequest{taskA, 1};
    fake.changed();
    // The request for the expanded editor comes from the store and not from the inspector's own
    // button; the change notice alone has to open the sheet.
    EXPECT_TRUE(inspector->state().showingExpandedTaskEditor);
}

TEST_F(SharedInspector, ReturnInTheComposerMovesTheTourOnInsteadOfCreating) {
    int advanced = 0;
    bool tourAtComposer = true;
    // Two callbacks: one tells whether the tour is at the composer, the other moves it on. The
    // first is asked at the moment of submitting, so setting the variable to false later makes the
    // very same call create the task. A blank title stops both outcomes.
    inspector->setIntroductionTour({[&] { return tourAtComposer; }, [&] { ++advanced; }});
    inspector->openNewTask();
    queue.runUntilIdle();
    inspector->submitTitle();
    EXPECT_EQ(advanced, 0) << "an empty title moved the tour on";
    inspector->setTitle("New one");
    inspector->submitTitle();
    EXPECT_EQ(advanced, 1);
    EXPECT_EQ(fake.createCalls, 0);
    tourAtComposer = false;
    inspector->submitTitle();
    EXPECT_EQ(fake.createCalls, 1);
}

TEST_F(SharedInspector, TheExpandedSheetOnATaskGivesUpFocusNowAndAgainShortlyAfter) {
    select(taskA);
    inspector->setFocusedTitleField(TaskTitleFocusTarget::inlineField);
    inspector->expand();
    inspector->expandedEditorAppeared();
    EXPECT_TRUE(inspector->state().showingExpandedTaskEditor);
    EXPECT_FALSE(inspector->state().focusedTitleField);
    queue.runUntilIdle();
    // Counted and not flagged, so that two releases in a row can be told apart. The first comes
    // when the queue runs, the second after a further 0.08 seconds, in case the field has taken
    // the focus back while the sheet was appearing.
    EXPECT_EQ(inspector->state().focusReleaseCount, 1u);
    advance(0.08);
    EXPECT_EQ(inspector->state().focusReleaseCount, 2u);
    inspector->closeExpanded();
    EXPECT_FALSE(inspector->state().showingExpandedTaskEditor);
}

TEST_F(SharedInspector, APreviewFromTheExpandedSheetOpensOnlyOnceTheSheetIsGone) {
    select(taskA);
    TaskAttachment attachment;
    attachment.id = AttachmentID("attachment.photo");
    attachment.workItemID = taskA;
    attachment.filename = "photo.png";
    attachment.previewKind = AttachmentPreviewKind::image;
    const AttachmentPreviewSelection selection{attachment, "/files/photo.png"};

    // From the column the preview opens at once.
    inspector->presentAttachmentPreview(selection);
    EXPECT_EQ(inspector->state().attachmentPreview, selection);
    inspector->closeAttachmentPreview();
    EXPECT_FALSE(inspector->state().attachmentPreview);

    inspector->expand();
    inspector->presentAttachmentPreview(selection);
    EXPECT_FALSE(inspector->state().showingExpandedTaskEditor);
    // The expanded sheet closes at once, but the preview is held until the queue has run. For that
    // moment neither is shown, and this gap keeps the two sheets from being up together.
    EXPECT_FALSE(inspector->state().attachmentPreview) << "both sheets stood at once";
    queue.runUntilIdle();
    EXPECT_EQ(inspector->state().attachmentPreview, selection);
    EXPECT_FALSE(inspector->state().showingExpandedTaskEditor);
}

// One change makes one call, and setting the same value again makes none, so an observer can
// redraw on each call without comparing. After cancel() even a real change goes unheard.
TEST_F(SharedInspector, ObserversHearEachChangeOnce) {
    int heard = 0;
    auto subscription = inspector->subscribe([&heard] { ++heard; });
    inspector->setTitle("x");
    EXPECT_EQ(heard, 1);
    inspector->setTitle("x");
    EXPECT_EQ(heard, 1) << "an unchanged value was reported";
    subscription.cancel();
    inspector->setTitle("y");
    EXPECT_EQ(heard, 1);
}

}  // namespace task_inspector_controller_tests
}  // namespace dovede

namespace dovede {
namespace {

// The inspector's empty state asks whether the board shows any task: the port answers as
// the board's lanes do, agent tasks kept apart included, without projecting them.
TEST(TaskInspectorPort, WhetherTheBoardShowsATaskIsAnsweredAsTheLanesShowIt) {
    struct Case {
        const char* name;
        WorkspaceSnapshot snapshot;
        bool separatesAgentTasks;
        bool expected;
    };
    // One snapshot used for two cases that differ only in whether agent tasks are kept apart. The
    // same task has to count as no task in one and as a task in the other.
    const WorkspaceSnapshot agentOnly =
        testing::SnapshotBuilder{}.with(testing::item("work.agent", WorkStatus::inMotion, 1)).agentWork("work.agent").build();
    const Case cases[] = {
        {"no task", WorkspaceSnapshot{}, false, false},
        {"a task", testing::SnapshotBuilder{}.with(testing::item("work.a", WorkStatus::backlog, 1)).build(), false, true},
        {"only an agent task, kept apart", agentOnly, true, false},
        {"only an agent task, shown", agentOnly, false, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        testing::StoreHarness harness;
        auto configuration = harness.configuration(test.snapshot);
        configuration.separatesAgentTasks = test.separatesAgentTasks;
        auto store = harness.make(std::move(configuration));
        TaskInspectorWorkspaceStore port(TaskInspectorWorkspaceStore::storesOf(*store), harness.scheduler);
        bool lanesShowATask = false;
        // Works out the answer the long way, by building the lanes and looking for one with an
        // item. Both answers are compared with the expected value and not merely with each other,
        // so an error they had in common would still be noticed.
        for (const auto& column : store->board().boardColumns()) lanesShowATask |= !column.items().empty();
        EXPECT_EQ(port.hasBoardTasks(), test.expected);
        EXPECT_EQ(lanesShowATask, test.expected);
    }
}

}  // namespace
}  // namespace dovede
