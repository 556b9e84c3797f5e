/*
 * Follows typed changes of shared tasks from staging to their end. Staging puts a draft in the
 * shared board's store; a typing pause, a start on another task or a flush sends it; the sync
 * client answers, and the answer drops the draft, leaves it owed or turns it into a hand-back.
 * Tests set the answers and delays first, then run the queue or move virtual time, since nothing
 * goes on by itself. The later ones cover leaving, where unsent work is waited for up to a limit,
 * and the file that keeps drafts and hand-backs between runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/stores/WorkspaceServices.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/sync/SharedEditQuitSending.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/SharedSyncClientFixture.hpp"
#include "support/TaskRunning.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede {
namespace shared_edit_session_tests {

using testing::item;
using testing::StoreHarness;

const ProjectID shared("project.test");
const ProjectID other("project.other");
const ProjectID third("project.third");

// A store whose active project "project.test" is shared, with tasks "a", "b" and "c" and
// two local projects beside it, whose landed text writes show on the board as the sync
// client would apply them.
struct Edits {
    // Declared first and so destroyed last: the fake sync keeps pointers to its scheduler and
    // queue, and the store is built on it.
    StoreHarness harness;
    std::shared_ptr<testing::FakeSharedWorkspaceSync> sync = std::make_shared<testing::FakeSharedWorkspaceSync>();
    std::unique_ptr<WorkspaceStore> store;

    Edits() {
        auto configuration = harness.configuration(
            testing::SnapshotBuilder{}.with(item("a")).with(item("b")).with(item("c")).build());
        for (const ProjectID& id : {other, third}) {
            auto project = configuration.projectCatalog.projects.front();
            project.id = id;
            configuration.projectCatalog.projects.push_back(project);
        }
        configuration.sharedProjectBindings = {testing::sharedBinding(ProjectBoardMode::personal)};
        configuration.loadedSession = testing::sessionOf(testing::viewerUser, "vee@example.com");
        // The viewer's own tasks, so that they may edit them.
        for (const char* id : {"a", "b", "c"}) configuration.sharedTaskOwners[WorkItemID(id)] = testing::viewerUser;
        sync->scheduler = &harness.scheduler;
        sync->mainQueue = &harness.queue;
        // Runs for a write the fake lets land and puts the sent title and summary on the board.
        // Other commands, such as moves and blockers, change nothing here. The closure holds
        // `this`, so the fixture has to stay where it was built.
        sync->onLanded = [this](const WorkspaceCommand& command) {
            if (const auto* text = command.getIf<WorkspaceCommand::UpdateWorkItemText>()) {
                boardChange(text->itemID.rawValue, text->title, text->summary);
            }
        };
        configuration.sharedSync = sync;
        store = harness.make(std::move(configuration));
    }

    SharedEditSession& edits() { return store->sharedBoard().sharedEditSession(); }
    void advance(double seconds) { harness.scheduler.advance(seconds, harness.queue); }
    // Somebody's change of a task, as the board shows it.
    void boardChange(const std::string& id, std::string title, std::string summary) {
        // Changes a copy and sets it whole, so the store gets one new board and not two half
        // changes. An unknown identifier throws at `at`, so a test's wrong name does not pass
        // unseen.
        WorkspaceSnapshot next = store->snapshot();
        next.workItems.at(WorkItemID(id)).title = std::move(title);
        next.workItems.at(WorkItemID(id)).summary = std::move(summary);
        store->setSnapshot(std::move(next));
    }
    // Moves a task on the board; the sync client answers the move after `seconds`.
    void moveTaking(const std::string& id, double seconds) {
        // The delay stays set for later writes. Running the queue sends the move out with it
        // before this returns, so a test may then set another delay for its next write, as the
        // draining test does with 3 s and 1 s.
        sync->writeDelay = seconds;
        store->editing().moveItem(WorkItemID(id), WorkLane::inProgress);
        harness.queue.runUntilIdle();
    }
    std::vector<std::string> writtenTitles() const {
        std::vector<std::string> titles;
        // In the order sent, as "a:Ship"; commands of another kind are left out, so a blocker or a
        // move does not show here.
        for (const auto& write : sync->writes) {
            if (const auto* text = write.command.getIf<WorkspaceCommand::UpdateWorkItemText>()) {
                titles.push_back(text->itemID.rawValue + ":" + text->title);
            }
        }
        return titles;
    }
    // Null when the task has no draft. The pointer goes into the store's own map, so it is asked
    // for anew after each step that may settle or drop the draft.
    const SharedEditDraft* draft(const std::string& id) const {
        const auto found = store->sharedBoard().sharedEdits().find(WorkItemID(id));
        return found == store->sharedBoard().sharedEdits().end() ? nullptr : &found->second;
    }
};

TEST(SharedEditStaging, OnlyAVisibleTitleOfAKnownTaskIsStaged) {
    struct Case {
        const char* name;
        std::string itemID;
        std::string title;
        bool staged;
    };
    const std::vector<Case> cases{
        {"typed title", "a", "Ship it", true},
        {"spaces only", "a", "   ", false},
        {"new lines and tabs only", "a", "\n\t ", false},
        {"empty", "a", "", false},
        {"task not on the board", "zzz", "Ship it", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edits fixture;
        // The summary has visible text in each case, so a case that stages nothing shows that a
        // blank title or an unknown task holds the summary back as well.
        fixture.edits().stageSharedText(WorkItemID(c.itemID), c.title, "summary typed with it");
        EXPECT_EQ(fixture.draft(c.itemID) != nullptr, c.staged);
        EXPECT_EQ(fixture.edits().hasUnsentSharedEdits(), c.staged);
    }
}

// The pause is 5 s from the last change. Typing at 0, 4 and 8 s moves the send from 5 s to 9 s and
// then to 13 s; the clock stands at 12.9 s before the last step.
TEST(SharedEditStaging, EachChangeRestartsTheWindowAndOnlyTheLastTypingIsSent) {
    Edits fixture;
    fixture.edits().stageSharedText(WorkItemID("a"), "S", "");
    fixture.advance(4);
    fixture.edits().stageSharedText(WorkItemID("a"), "Sh", "");
    fixture.advance(4);
    fixture.edits().stageSharedText(WorkItemID("a"), "Ship", "");
    fixture.advance(4.9);
    EXPECT_TRUE(fixture.sync->writes.empty());
    EXPECT_EQ(fixture.edits().pendingSharedEditItemID(), WorkItemID("a"));

    fixture.advance(0.1);
    EXPECT_EQ(fixture.writtenTitles(), (std::vector<std::string>{"a:Ship"}));
    // Landed with nothing typed after it: the draft and its unsent mark are gone.
    EXPECT_EQ(fixture.draft("a"), nullptr);
    EXPECT_FALSE(fixture.edits().hasPendingSharedEdit(WorkItemID("a")));
    EXPECT_FALSE(fixture.edits().hasUnsentSharedEdits());
}

// One task at a time has a running pause. Staging "b" sends "a" without waiting out its 5 s, then
// starts a pause of its own for "b".
TEST(SharedEditStaging, StartingOnAnotherTaskSendsThePendingOneAtOnce) {
    Edits fixture;
    fixture.edits().stageSharedText(WorkItemID("a"), "First", "");
    fixture.edits().stageSharedText(WorkItemID("b"), "Second", "");
    fixture.harness.queue.runUntilIdle();
    EXPECT_EQ(fixture.writtenTitles(), (std::vector<std::string>{"a:First"}));
    EXPECT_EQ(fixture.edits().pendingSharedEditItemID(), WorkItemID("b"));
    fixture.advance(5);
    EXPECT_EQ(fixture.writtenTitles(), (std::vector<std::string>{"a:First", "b:Second"}));
}

// "Task a" is the title the board already has, so the second change leaves nothing to send. The 10
// s are longer than the 5 s pause and would show a timer left behind by the first change.
TEST(SharedEditStaging, TypingTheBoardValueBackDropsTheDraft) {
    Edits fixture;
    fixture.edits().stageSharedText(WorkItemID("a"), "Changed", "");
    fixture.edits().stageSharedText(WorkItemID("a"), "Task a", "");
    EXPECT_EQ(fixture.draft("a"), nullptr);
    fixture.advance(10);
    EXPECT_TRUE(fixture.sync->writes.empty());
}

TEST(SharedEditStaging, AnEditOfAProjectThatIsNotOpenWaitsOwedAndUntimed) {
    Edits fixture;
    // Without a binding the active project no longer counts as shared and open, so the edit cannot
    // be sent now.
    fixture.store->setSharedProjectBindings({});
    fixture.edits().stageSharedText(WorkItemID("a"), "Later", "");
    ASSERT_NE(fixture.draft("a"), nullptr);
    EXPECT_TRUE(fixture.draft("a")->isOwed);
    EXPECT_FALSE(fixture.edits().pendingSharedEditItemID());
    fixture.advance(30);
    EXPECT_TRUE(fixture.sync->writes.empty());

    // Sent at the first flush once the project is shared and open again.
    fixture.store->setSharedProjectBindings({testing::sharedBinding(ProjectBoardMode::personal)});
    (void)fixture.edits().sendSharedEditDraft();
    fixture.harness.queue.runUntilIdle();
    EXPECT_EQ(fixture.writtenTitles(), (std::vector<std::string>{"a:Later"}));
}

TEST(SharedEditStaging, OwedDraftsGoByTaskIdentifierThenThePendingOneAndTheFlushAnswersTheFirstMiss) {
    Edits fixture;
    // Built as if staged earlier: the board's text as the base, a typed title over it, and the
    // last field marking it owed.
    auto owed = [](const std::string& id, std::string title) {
        SharedEditDraft draft{WorkItemID(id), shared, SharedEditDraft::Text::board(item(id)), std::nullopt, true};
        draft.text->type(title, "");
        return draft;
    };
    // Set straight into the store, "c" before "b", so the sending order cannot come from the order
    // given here. "a" is staged and therefore pending; it goes last although its identifier sorts
    // first.
    fixture.store->sharedBoard().setSharedEdits({{WorkItemID("c"), owed("c", "Gamma")}, {WorkItemID("b"), owed("b", "Beta")}});
    fixture.edits().stageSharedText(WorkItemID("a"), "Alpha", "");
    // Answers are taken one for each write in sending order: "b" lands, "c" is refused, "a" does
    // not land. The flush gives the first that is not a landing, so it reports the refusal of "c"
    // and not the later miss of "a".
    fixture.sync->results = {SharedWriteResult::landed(), SharedWriteResult::refused("No."),
                             SharedWriteResult::notLanded("Offline.")};

    auto flush = fixture.edits().sendSharedEditDraft();
    ASSERT_TRUE(flush);
    fixture.harness.queue.runUntilIdle();
    EXPECT_EQ(fixture.writtenTitles(), (std::vector<std::string>{"b:Beta", "c:Gamma", "a:Alpha"}));
    ASSERT_TRUE((*flush)->value());
    EXPECT_EQ(*(*flush)->value(), SharedWriteResult::refused("No."));
}

TEST(SharedEditStaging, OpeningTheEditorFollowsSomebodysChangeOfAnUntypedPart) {
    Edits fixture;
    // The summary is staged just as the board has it, so it counts as untyped and may follow the
    // board; the typed title stays "Mine".
    fixture.edits().stageSharedText(WorkItemID("a"), "Mine", "");
    fixture.boardChange("a", "Task a", "Their summary");
    EXPECT_EQ(fixture.edits().openSharedEditorText(WorkItemID("a")), (SentText{"Mine", "Their summary"}));
    EXPECT_EQ(fixture.draft("a")->text->boardSummary, "Their summary");
}

// --- Settlement

TEST(SharedEditSettlement, EachAnswerLeavesTheDraftAndHandBackItCalls) {
    struct Case {
        const char* name;
        SharedWriteResult answer;
        bool somebodyChangedTheSummary;
        bool draftStays;
        std::optional<SharedEditHandBack> handBack;
        SentText shown;
    };
    const std::string conflict(SharedEditSession::conflictMessage);
    // Of these answers a landing or a refusal ends the draft, and a miss keeps it for another try.
    // With a conflict the parts go separate ways: the typed title lands as "T2", while the typed
    // "S2" is handed back and their summary stays on the board.
    const std::vector<Case> cases{
        {"landed", SharedWriteResult::landed(), false, false, std::nullopt, {"T2", "S2"}},
        {"refused by the server",
         SharedWriteResult::refused("Not allowed."),
         false,
         false,
         SharedEditHandBack{1, WorkItemID("a"), "T2", "S2", std::nullopt, "Not allowed.", shared},
         {"Task a", ""}},
        {"did not land", SharedWriteResult::notLanded("Offline."), false, true, std::nullopt, {"T2", "S2"}},
        {"somebody changed the summary meanwhile",
         SharedWriteResult::landed(),
         true,
         false,
         SharedEditHandBack{1, WorkItemID("a"), std::nullopt, "S2", std::nullopt, conflict, shared},
         {"T2", "Their summary"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edits fixture;
        if (!c.answer.didLand()) fixture.sync->lands = false;
        fixture.sync->results = {c.answer};
        fixture.edits().stageSharedText(WorkItemID("a"), "T2", "S2");
        // Comes after the draft took the empty summary as its base and before the pause ends, so
        // the send finds a summary that neither the base nor the draft holds.
        if (c.somebodyChangedTheSummary) fixture.boardChange("a", "Task a", "Their summary");
        fixture.advance(5);

        ASSERT_EQ(fixture.sync->writes.size(), 1u);
        EXPECT_EQ(fixture.draft("a") != nullptr, c.draftStays);
        if (c.handBack) {
            EXPECT_EQ(fixture.store->sharedBoard().sharedEditHandBacks(), (std::vector<SharedEditHandBack>{*c.handBack}));
        } else {
            EXPECT_TRUE(fixture.store->sharedBoard().sharedEditHandBacks().empty());
        }
        EXPECT_EQ(fixture.edits().sharedEditorText(WorkItemID("a")), c.shown);
    }
}

TEST(SharedEditSettlement, AMissRemembersWhatWasSentSoItsLateEchoIsNoConflict) {
    Edits fixture;
    // While this is false the fake answers writes as not landed, unless `results` holds a scripted
    // answer.
    fixture.sync->lands = false;
    fixture.edits().stageSharedText(WorkItemID("a"), "Mine", "");
    fixture.advance(5);
    ASSERT_NE(fixture.draft("a"), nullptr);
    // The sent title is remembered with the draft, because a miss does not prove that the server
    // never got it.
    EXPECT_TRUE(fixture.draft("a")->text->sentTitles.contains("Mine"));
    EXPECT_TRUE(fixture.draft("a")->isOwed);

    // The write had reached the server after all; the next flush finds nothing to hand back.
    fixture.boardChange("a", "Mine", "");
    // The board now holds "Mine", which is among the sent titles, so it is taken as the draft's
    // own write. Draft and board agree, and the flush drops the draft without a hand-back.
    fixture.sync->lands = true;
    (void)fixture.edits().sendSharedEditDraft();
    fixture.harness.queue.runUntilIdle();
    EXPECT_TRUE(fixture.store->sharedBoard().sharedEditHandBacks().empty());
    EXPECT_EQ(fixture.draft("a"), nullptr);
}

TEST(SharedEditSettlement, TypingOnWhileTheWriteIsOutKeepsTheNewerTyping) {
    Edits fixture;
    fixture.sync->writeDelay = 1;
    fixture.edits().stageSharedText(WorkItemID("a"), "One", "");
    (void)fixture.edits().sendSharedEditDraft();
    fixture.harness.queue.runUntilIdle();
    // Staged while "One" is on its way. The landing puts "One" on the board and settles only what
    // was sent, so "One two" remains as a typed change against the new board title.
    fixture.edits().stageSharedText(WorkItemID("a"), "One two", "");
    fixture.advance(1);
    ASSERT_NE(fixture.draft("a"), nullptr);
    EXPECT_EQ(fixture.draft("a")->text->title, "One two");
    EXPECT_TRUE(fixture.draft("a")->text->titleTouched);
    EXPECT_EQ(fixture.store->snapshot().workItems.at(WorkItemID("a")).title, "One");
}

TEST(SharedEditSettlement, BlockerAnswersAndTheHandBacksTheyMake) {
    struct Case {
        const char* name;
        // Empty: no text typed.
        std::string title;
        std::string what;
        // One answer for each write expected, text before blocker, so the number of answers is
        // also the number of writes.
        std::vector<std::optional<SharedWriteResult>> answers;
        std::optional<SharedEditHandBack> handBack;
        bool blockerStays;
    };
    const WorkItemID a("a");
    // A `what` of spaces is still sent, but there is nothing in it to give back, so the hand-back
    // carries the sentence alone. Two refusals for one task make a single hand-back that holds
    // both typed parts and the sentence of the text, "Text no.".
    const std::vector<Case> cases{
        {"refused, the what only spaces", "", "   ", {SharedWriteResult::refused("Blocker no.")},
         SharedEditHandBack{1, a, std::nullopt, std::nullopt, std::nullopt, "Blocker no.", shared}, false},
        {"refused, the what handed back", "", "Legal review", {SharedWriteResult::refused("Blocker no.")},
         SharedEditHandBack{1, a, std::nullopt, std::nullopt, "Legal review", "Blocker no.", shared}, false},
        {"text and blocker refused: one hand-back, the text's sentence", "A2", "Legal review",
         {SharedWriteResult::refused("Text no."), SharedWriteResult::refused("Blocker no.")},
         SharedEditHandBack{1, a, "A2", std::nullopt, "Legal review", "Text no.", shared}, false},
        {"did not land", "", "Legal review", {SharedWriteResult::notLanded("Offline.")}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edits fixture;
        fixture.sync->lands = false;
        fixture.sync->results = c.answers;
        if (!c.title.empty()) fixture.edits().stageSharedText(a, c.title, "");
        (void)fixture.edits().stageSharedBlocker(a, BlockerAutosaveDraft{BlockerKind::dependency, "", c.what});
        (void)fixture.edits().sendSharedEditDraft();
        fixture.harness.queue.runUntilIdle();
        ASSERT_EQ(fixture.sync->writes.size(), c.answers.size());
        if (c.handBack) {
            EXPECT_EQ(fixture.store->sharedBoard().sharedEditHandBacks(), (std::vector<SharedEditHandBack>{*c.handBack}));
        } else {
            EXPECT_TRUE(fixture.store->sharedBoard().sharedEditHandBacks().empty());
        }
        EXPECT_EQ(fixture.edits().hasPendingSharedBlocker(a), c.blockerStays);
    }
}

// A refused text is the person's until they dismiss it: a later change of the same task
// that lands, or of another, leaves every hand-back as it was.
TEST(SharedEditSettlement, ALaterLandedChangeOfTheTaskLeavesItsHandBacksUntilDismissed) {
    const WorkItemID a("a");
    const WorkItemID b("b");
    Edits fixture;
    fixture.sync->lands = false;
    // The scripted answers go before `lands`, so the third write lands although the fake is set to
    // miss.
    fixture.sync->results = {SharedWriteResult::refused("Blocker no."), SharedWriteResult::refused("Blocker no."),
                             SharedWriteResult::landed()};
    // Each task is flushed before the next is staged, which fixes the order of the hand-backs: "b"
    // first, then "a".
    for (const WorkItemID& item : {b, a}) {
        (void)fixture.edits().stageSharedBlocker(item, BlockerAutosaveDraft{BlockerKind::dependency, "", "Legal review"});
        (void)fixture.edits().sendSharedEditDraft();
        fixture.harness.queue.runUntilIdle();
    }
    const std::vector<SharedEditHandBack> refused = fixture.store->sharedBoard().sharedEditHandBacks();
    ASSERT_EQ(refused.size(), 2u);

    (void)fixture.edits().stageSharedBlocker(a, BlockerAutosaveDraft{BlockerKind::dependency, "", "Legal sign-off"});
    (void)fixture.edits().sendSharedEditDraft();
    fixture.harness.queue.runUntilIdle();
    ASSERT_EQ(fixture.sync->writes.size(), 3u);
    EXPECT_EQ(fixture.store->sharedBoard().sharedEditHandBacks(), refused);

    // The second one belongs to "a", the task whose later blocker landed; it goes by its number,
    // and that of "b" stays.
    fixture.store->sharedBoard().dismissSharedEditHandBack(refused[1].id);
    EXPECT_EQ(fixture.store->sharedBoard().sharedEditHandBacks(), (std::vector<SharedEditHandBack>{refused[0]}));
}

TEST(SharedEditSettlement, ATaskTheViewerMayNoLongerEditHandsTheWholeDraftBackUnsent) {
    struct Case {
        const char* name;
        bool typedText;
        std::optional<std::string> handedBackTitle;
        std::optional<std::string> handedBackSummary;
    };
    // In the second case no text is typed, so the hand-back has the blocker's `what` and neither
    // title nor summary.
    const std::vector<Case> cases{
        {"text and blocker", true, "T2", "S2"},
        {"blocker only", false, std::nullopt, std::nullopt},
    };
    const WorkItemID a("a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StoreHarness harness;
        testing::SharedStore board(harness, testing::SnapshotBuilder{}.with(item("a")).build(),
                                   ProjectBoardMode::collective);
        // The viewer holds the task while typing, so staging is allowed; the right to edit is lost
        // before the flush.
        board.holders({{"a", testing::viewerUser}});
        SharedEditSession& edits = board.store->sharedBoard().sharedEditSession();
        if (c.typedText) edits.stageSharedText(a, "T2", "S2");
        (void)edits.stageSharedBlocker(a, BlockerAutosaveDraft{BlockerKind::dependency, "", "Legal review"});
        // A teammate took the task before the draft's turn came.
        board.holders({{"a", testing::teammateUser}});
        auto flush = edits.sendSharedEditDraft();
        ASSERT_TRUE(flush);
        harness.queue.runUntilIdle();

        // The refusal is found before anything is sent, yet the flush answers it just as it would
        // a refusal by the server.
        EXPECT_TRUE(board.sync->writes.empty());
        ASSERT_TRUE(board.store->lastError());
        const std::string refusal = *board.store->lastError();
        EXPECT_FALSE(refusal.empty());
        // The same sentence has to appear in three places: the store's last error, the flush's
        // answer and the hand-back. It is read from the first and compared with the others; the
        // next test checks its wording.
        EXPECT_EQ((*flush)->value(), SharedWriteResult::refused(refusal));
        EXPECT_EQ(board.store->sharedBoard().sharedEditHandBacks(),
                  (std::vector<SharedEditHandBack>{
                      {1, a, c.handedBackTitle, c.handedBackSummary, "Legal review", refusal, board.store->activeProjectID()}}));
        EXPECT_FALSE(board.store->sharedBoard().sharedEdits().contains(a));
    }
}

// Whatever stands in the way of an edit is found once, when its turn comes, and answered
// with one sentence: nothing is written, and what was typed either comes back or waits.
TEST(SharedEditSettlement, AnEditIsJudgedOnceWhenItsTurnComes) {
    // The teammate who holds it, named as the member listing names her.
    const std::string readOnly =
        "\u2068mate\u2069's task is read-only. You can track its progress, but only its owner can edit or move it.";
    const std::string ownerOnly = "Only this task's owner can change it.";
    const std::string waiting(SharedEditSession::boardNotOpenMessage);
    enum class Answer { refused, notLanded, nothingSent, landed };
    struct Case {
        const char* name;
        ProjectBoardMode mode;
        // Who holds "a" when the edit's turn comes; none leaves it the viewer's.
        std::optional<UUID> holderAtTurn;
        // The task the user types in; "a" is on the board, "z" never was.
        const char* typedIn;
        bool deletedBeforeTurn;
        Answer answer;
        std::string sentence;
    };
    // A holder other than the viewer is a refusal and ends the draft; a task gone from the board
    // is a miss, so the draft waits. "z" is stopped already at staging, which leaves the flush
    // empty.
    const std::vector<Case> cases{
        {"a teammate's task on a personal board is context only", ProjectBoardMode::personal, testing::teammateUser,
         "a", false, Answer::refused, readOnly},
        {"a task another member holds on a collective board", ProjectBoardMode::collective, testing::teammateUser, "a",
         false, Answer::refused, ownerOnly},
        {"a task deleted before its turn waits", ProjectBoardMode::collective, std::nullopt, "a", true,
         Answer::notLanded, waiting},
        {"a task the board never knew stages nothing", ProjectBoardMode::collective, std::nullopt, "z", false,
         Answer::nothingSent, ""},
        {"the viewer's own task is written", ProjectBoardMode::collective, std::nullopt, "a", false, Answer::landed,
         ""},
    };
    const WorkItemID typedID("a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StoreHarness harness;
        testing::SharedStore board(harness, testing::SnapshotBuilder{}.with(item("a")).build(), c.mode);
        board.holders({{"a", testing::viewerUser}});
        SharedEditSession& edits = board.store->sharedBoard().sharedEditSession();
        const WorkItemID itemID(c.typedIn);
        edits.stageSharedText(itemID, "T2", "S2");
        (void)edits.stageSharedBlocker(itemID, BlockerAutosaveDraft{BlockerKind::dependency, "", "Legal review"});
        // Sent now; the write's turn comes on a later turn of the main queue.
        auto flush = edits.sendSharedEditDraft();
        // Made after the flush was asked for but before the queue runs. A check made only at the
        // call would still see the viewer as holder and let the write out.
        if (c.holderAtTurn) board.holders({{"a", *c.holderAtTurn}});
        if (c.deletedBeforeTurn) {
            WorkspaceSnapshot next = board.store->snapshot();
            next.workItems.erase(typedID);
            board.store->setSnapshot(std::move(next));
        }
        harness.queue.runUntilIdle();

        switch (c.answer) {
            case Answer::refused:
                ASSERT_TRUE(flush);
                EXPECT_EQ((*flush)->value(), SharedWriteResult::refused(c.sentence));
                EXPECT_EQ(board.store->lastError(), c.sentence);
                EXPECT_TRUE(board.sync->writes.empty());
                // Text and blocker come back together as one hand-back, numbered 1, and the draft
                // is removed so that the same typing is not in two places.
                EXPECT_EQ(board.store->sharedBoard().sharedEditHandBacks(),
                          (std::vector<SharedEditHandBack>{{1, typedID, "T2", "S2", "Legal review", c.sentence, board.store->activeProjectID()}}));
                EXPECT_FALSE(board.store->sharedBoard().sharedEdits().contains(typedID));
                break;
            case Answer::notLanded:
                ASSERT_TRUE(flush);
                EXPECT_EQ((*flush)->value(), SharedWriteResult::notLanded(c.sentence));
                EXPECT_TRUE(board.sync->writes.empty());
                EXPECT_TRUE(board.store->sharedBoard().sharedEditHandBacks().empty());
                EXPECT_TRUE(board.store->sharedBoard().sharedEdits().contains(typedID));
                break;
            case Answer::nothingSent:
                EXPECT_FALSE(flush);
                EXPECT_TRUE(board.sync->writes.empty());
                EXPECT_TRUE(board.store->sharedBoard().sharedEdits().empty());
                break;
            case Answer::landed:
                ASSERT_TRUE(flush);
                EXPECT_EQ((*flush)->value(), SharedWriteResult::landed());
                // One draft with both parts gives two commands, the text before the blocker.
                EXPECT_EQ(board.writtenKinds(), (std::vector<WorkspaceCommandKind>{WorkspaceCommandKind::updateWorkItemText,
                                                                                   WorkspaceCommandKind::updateBlocker}));
                EXPECT_TRUE(board.store->sharedBoard().sharedEditHandBacks().empty());
                break;
        }
    }
}

TEST(SharedEditSettlement, AWriteEndingAfterAnotherAccountSignedInLeavesThatAccountsDraftAlone) {
    Edits fixture;
    fixture.sync->writeDelay = 2;
    fixture.sync->lands = false;
    fixture.sync->results = {SharedWriteResult::refused("Not allowed.")};
    const WorkItemID a("a");
    fixture.edits().stageSharedText(a, "Mine", "");
    (void)fixture.edits().sendSharedEditDraft();
    fixture.harness.queue.runUntilIdle();
    ASSERT_EQ(fixture.sync->writes.size(), 1u);

    // Clears the first account's drafts from the store; the answer to its write is still to come,
    // 2 s after the send.
    servicesOf(*fixture.store).account.forgetPreviousAccountState();
    servicesOf(*fixture.store).account.setLoadedSession(testing::sessionOf(testing::teammateUser, "mate@example.com"));
    // The same task identifier as before: an answer matched by task alone would be settled against
    // this draft and hand back "Theirs".
    fixture.edits().stageSharedText(a, "Theirs", "");
    fixture.advance(2);

    EXPECT_TRUE(fixture.store->sharedBoard().sharedEditHandBacks().empty());
    ASSERT_NE(fixture.draft("a"), nullptr);
    ASSERT_TRUE(fixture.draft("a")->text);
    EXPECT_EQ(fixture.draft("a")->text->title, "Theirs");
    // Only 2 s of its 5 s pause have passed, so the new draft is still pending, not sent and not
    // owed.
    EXPECT_EQ(fixture.edits().pendingSharedEditItemID(), a);
}

TEST(SharedEditSettlement, WithASecondSendQueuedTheFirstSettlementKeepsTheDraftForIt) {
    Edits fixture;
    fixture.sync->writeDelay = 1;
    const WorkItemID a("a");
    fixture.edits().stageSharedText(a, "One", "");
    auto first = fixture.edits().sendSharedEditDraft();
    ASSERT_TRUE(first);
    fixture.harness.queue.runUntilIdle();
    // Typed while the first write is out: a summary changed and changed back, so that
    // once the first write lands the draft has nothing left to send.
    fixture.edits().stageSharedText(a, "One", "x");
    // Title and summary are now what the first write carries, so once it lands the draft equals
    // the board.
    fixture.edits().stageSharedText(a, "One", "");
    auto second = fixture.edits().sendSharedEditDraft();
    ASSERT_TRUE(second);

    // Taken at the moment the first answer is given. Looking after `advance` would be too late,
    // since the second send has ended by then and removed the draft.
    bool keptAfterTheFirst = false;
    (*first)->watch([&](const SharedWriteResult&) { keptAfterTheFirst = fixture.draft("a") != nullptr; });
    fixture.advance(1);
    ASSERT_TRUE((*first)->isGiven() && (*second)->isGiven());
    EXPECT_TRUE(keptAfterTheFirst);
    // The last send settles it away; it had nothing more to write.
    EXPECT_EQ(fixture.draft("a"), nullptr);
    EXPECT_EQ(fixture.writtenTitles(), (std::vector<std::string>{"a:One"}));
}

// A landing settles the blocker that was sent, not the one in the draft by then: "First" landed,
// but the draft already says "Second", so it is kept.
TEST(SharedEditSettlement, ABlockerChangedAgainWhileItsWriteWasOutStaysForTheNextSend) {
    Edits fixture;
    fixture.sync->writeDelay = 1;
    const WorkItemID a("a");
    (void)fixture.edits().stageSharedBlocker(a, BlockerAutosaveDraft{BlockerKind::dependency, "", "First"});
    (void)fixture.edits().sendSharedEditDraft();
    fixture.harness.queue.runUntilIdle();
    ASSERT_EQ(fixture.sync->writes.size(), 1u);
    (void)fixture.edits().stageSharedBlocker(a, BlockerAutosaveDraft{BlockerKind::dependency, "", "Second"});
    fixture.advance(1);
    ASSERT_TRUE(fixture.edits().sharedEditorBlocker(a));
    EXPECT_EQ(fixture.edits().sharedEditorBlocker(a)->what, "Second");
}

TEST(SharedEditSettlement, DismissingAHandBackRemovesOnlyThatOne) {
    Edits fixture;
    fixture.sync->lands = false;
    fixture.sync->results = {SharedWriteResult::refused("No."), SharedWriteResult::refused("Nope.")};
    fixture.edits().stageSharedText(WorkItemID("a"), "A2", "");
    // Starting on "b" sends "a" at once, and "b" follows after 5 s, so the hand-backs are numbered
    // 1 for "a" and 2 for "b".
    fixture.edits().stageSharedText(WorkItemID("b"), "B2", "");
    fixture.advance(5);
    ASSERT_EQ(fixture.store->sharedBoard().sharedEditHandBacks().size(), 2u);
    fixture.store->sharedBoard().dismissSharedEditHandBack(1);
    ASSERT_EQ(fixture.store->sharedBoard().sharedEditHandBacks().size(), 1u);
    EXPECT_EQ(fixture.store->sharedBoard().sharedEditHandBacks().front().copyableText(), "B2");
}

// --- Leaving

TEST(SharedEditLeaving, TheWaitEndsWhenTheQueueDrainsOrAtTheLimit) {
    // `answeredAfter` is the moment the wait must end: 2 s when the write answers then, 5 s when
    // it would take 60 s and the limit comes first. The test looks 0.01 s before that moment and
    // at it.
    struct Case {
        const char* name;
        double writeTakes;
        double answeredAfter;
        bool drained;
    };
    const std::vector<Case> cases{
        {"drains at 2 s", 2, 2, true},
        {"server unreachable: the limit at 5 s", 60, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edits fixture;
        fixture.sync->writeDelay = c.writeTakes;
        // The typing pause has not run out when the wait begins. The draft goes out at once all
        // the same, or a write of 2 s could not be answered at 2 s.
        fixture.edits().stageSharedText(WorkItemID("a"), "Leaving", "");
        std::optional<bool> answer;
        auto wait = fixture.edits().sendPendingSharedEdits(SharedEditSession::leaveWaitLimit);
        wait.start([&](bool drained) { answer = drained; });
        fixture.advance(c.answeredAfter - 0.01);
        EXPECT_FALSE(answer);
        fixture.advance(0.01);
        EXPECT_EQ(answer, c.drained);
    }
}

TEST(SharedEditLeaving, NothingUnsentAnswersAtOnce) {
    Edits fixture;
    // Only the queue is run, so an answer here means no time was needed.
    EXPECT_EQ(testing::runToEnd(fixture.edits().sendPendingSharedEdits(5), fixture.harness.queue), true);
}

TEST(SharedEditLeaving, AHandBackDuringTheWaitCancelsTheSignOutUntilTheNextTry) {
    Edits fixture;
    fixture.sync->lands = false;
    fixture.sync->results = {SharedWriteResult::refused("Not allowed.")};
    fixture.edits().stageSharedText(WorkItemID("a"), "Refused", "");
    int signedOut = 0;
    auto signOut = [&signedOut]() -> Task<void> {
        ++signedOut;
        co_return;
    };
    // The refusal arrives during the wait and leaves a hand-back, so the session answers false and
    // does not call the closure.
    EXPECT_EQ(testing::runToEnd(fixture.edits().signOutSendingEdits(5, signOut), fixture.harness.queue), false);
    EXPECT_EQ(signedOut, 0);
    EXPECT_EQ(fixture.store->sharedBoard().sharedEditHandBacks().size(), 1u);

    // Nothing is unsent any more, and a hand-back that was there before the wait does not hold the
    // sign-out back a second time.
    EXPECT_EQ(testing::runToEnd(fixture.edits().signOutSendingEdits(5, signOut), fixture.harness.queue), true);
    EXPECT_EQ(signedOut, 1);
}

// --- Leaving waits for the board's writes too

TEST(SharedEditLeaving, QuittingWithOnlyAMoveInFlightWaitsForItWithinTheLimit) {
    struct Case {
        const char* name;
        double moveTakes;
        double quitAt;
    };
    const std::vector<Case> cases{
        {"the move lands at 2 s", 2, 2},
        {"the move outlasts the limit", 60, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edits fixture;
        fixture.moveTaking("a", c.moveTakes);
        ASSERT_EQ(fixture.sync->writes.size(), 1u);
        EXPECT_EQ(fixture.sync->writes.front().kind, SharedWriteKind::gesture);
        // A move makes no draft, so the list of drafts is empty while the session still reports
        // unsent work; quitting has to go by the latter.
        ASSERT_TRUE(fixture.store->sharedBoard().sharedEdits().empty());
        EXPECT_TRUE(fixture.edits().hasUnsentSharedEdits());

        SharedEditQuitSending sender(fixture.edits());
        QuitDeferral deferral(fixture.harness.scheduler);
        deferral.setSender(&sender);
        bool quit = false;
        // The reply is given at once and the closure runs later, when the sender is done or the
        // limit is reached: 2 s for the quick move, 5 s for the one that takes 60 s.
        EXPECT_EQ(deferral.requestTermination([&] { quit = true; }), QuitDeferral::Reply::terminateLater);
        fixture.advance(c.quitAt - 0.01);
        EXPECT_FALSE(quit);
        fixture.advance(0.01);
        EXPECT_TRUE(quit);
        // `deferral` was given a pointer to the local sender, so the tie is cut before both go out
        // of scope.
        deferral.setSender(nullptr);
    }
}

TEST(SharedEditLeaving, SigningOutWaitsForATakeInFlight) {
    testing::StoreHarness harness;
    testing::SharedStore board(harness, testing::SnapshotBuilder{}.with(item("work.free")).build(),
                               ProjectBoardMode::collective);
    board.holders({{"work.free", std::nullopt}});
    board.sync->writeDelay = 3;
    board.store->editing().performCollectiveAction(WorkItemID("work.free"), CollectiveTaskCardAction::take);
    harness.queue.runUntilIdle();
    // The claim is out before signing out begins; nothing was typed, so the claim alone is what
    // the sign-out waits for.
    ASSERT_EQ(board.writtenKinds(), std::vector<WorkspaceCommandKind>{WorkspaceCommandKind::claimWorkItem});

    int signedOut = 0;
    auto signOut = [&signedOut]() -> Task<void> {
        ++signedOut;
        co_return;
    };
    std::optional<bool> answer;
    auto leaving = board.store->sharedBoard().sharedEditSession().signOutSendingEdits(SharedEditSession::leaveWaitLimit, signOut);
    leaving.start([&answer](bool signedOutNow) { answer = signedOutNow; });
    // The claim is answered 3 s after it was sent, within the 5 s limit.
    harness.scheduler.advance(2.99, harness.queue);
    EXPECT_EQ(signedOut, 0);
    harness.scheduler.advance(0.01, harness.queue);
    EXPECT_EQ(signedOut, 1);
    EXPECT_EQ(answer, true);
}

TEST(SharedEditLeaving, DrainingWaitsForTheEditWritesAndTheBoardWritesAlike) {
    struct Case {
        const char* name;
        double moveTakes;
        double editTakes;
    };
    // The two writes run side by side, so draining ends with the longer of them at 3 s, whichever
    // kind that is, and not after both lengths in turn at 4 s.
    const std::vector<Case> cases{
        {"the move ends last", 3, 1},
        {"the edit ends last", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edits fixture;
        fixture.moveTaking("b", c.moveTakes);
        fixture.sync->writeDelay = c.editTakes;
        fixture.edits().stageSharedText(WorkItemID("a"), "Typed", "");
        (void)fixture.edits().sendSharedEditDraft();

        bool drained = false;
        auto drain = fixture.edits().drainSharedWrites();
        drain.start([&drained] { drained = true; });
        fixture.advance(2.99);
        EXPECT_FALSE(drained);
        EXPECT_GT(fixture.edits().sharedWritesOutstanding(), 0);
        fixture.advance(0.01);
        EXPECT_TRUE(drained);
        EXPECT_EQ(fixture.edits().sharedWritesOutstanding(), 0);
        EXPECT_EQ(fixture.sync->writes.size(), 2u);
    }
}

TEST(SharedEditLeaving, WithTheRealQueueAGestureWaitingForAnEditIsWaitedForWithoutEitherHoldingTheOtherUp) {
    // Here the real sync client talks to an in-memory server, so the order of writes is the
    // client's own and not scripted by the fake.
    testing::SharedSyncClientFixture f(ProjectBoardMode::personal);
    f.commands = 1000;
    const auto created = f.create("One");
    ASSERT_TRUE(f.run(f.client->submitSharedWrite(created, SharedWriteKind::followUp))->didLand());
    const WorkItemID task = testing::SharedSyncClientFixture::createdBy(created);
    // Forgets the append that created the task, so the two counted at the end are the text and the
    // move.
    f.server->appends.clear();
    f.server->latency = 1;

    SharedEditSession& edits = f.store->sharedBoard().sharedEditSession();
    edits.stageSharedText(task, "Typed first", "");
    // The move is of the task that has an unsent text, so it waits for that text to go first,
    // while the drain waits for both.
    const auto gesture = f.client->enqueueSharedCommand(f.move(task.rawValue, WorkStatus::inMotion),
                                                        SharedWriteKind::gesture);
    bool drained = false;
    auto drain = edits.drainSharedWrites();
    drain.start([&drained] { drained = true; });
    // At most 30 rounds, so writes that wait for each other fail the checks below and do not hang
    // the test. The queue is run before each second passes, to let the waiting tasks take their
    // next step.
    for (int second = 0; second < 30 && !drained; ++second) {
        f.harness.queue.runUntilIdle();
        EXPECT_TRUE(!drained || gesture->isGiven());
        f.harness.scheduler.advance(1, f.harness.queue);
    }
    EXPECT_TRUE(drained);
    ASSERT_TRUE(gesture->isGiven());
    EXPECT_TRUE(gesture->value()->didLand());
    EXPECT_EQ(f.server->appends.size(), 2u);
    EXPECT_EQ(edits.sharedWritesOutstanding(), 0);
    EXPECT_FALSE(edits.hasUnsentSharedEdits());
}

TEST(SharedEditStaging, AnUnchangedDraftIsTimedWhileAMoveIsInFlightAndDroppedAfterIt) {
    Edits fixture;
    // The move of "a" is out for 2 s, shorter than the 5 s pause that staging "b" starts.
    fixture.moveTaking("a", 2);
    // The board's own title typed back: nothing to send, but the move may still change it.
    fixture.edits().stageSharedText(WorkItemID("b"), "Task b", "");
    // Without a move on its way this draft would be dropped at once, as when the board's value is
    // typed back.
    ASSERT_NE(fixture.draft("b"), nullptr);
    EXPECT_EQ(fixture.edits().pendingSharedEditItemID(), WorkItemID("b"));

    // The move has ended at 2 s. When the pause ends at 5 s the draft still equals the board, so
    // it is dropped and nothing is sent.
    fixture.advance(5);
    EXPECT_EQ(fixture.draft("b"), nullptr);
    EXPECT_FALSE(fixture.edits().pendingSharedEditItemID());
    EXPECT_TRUE(fixture.writtenTitles().empty());
    EXPECT_FALSE(fixture.edits().hasUnsentSharedEdits());
}

// --- Kept across a quit and a sign-out

struct AccountEdits {
    // One harness serves several stores in turn. Its account folder stays between them, so a new
    // store made from it acts as the app started again.
    testing::AccountStoreHarness harness;

    // Loading comes before sharing: the binding names the active project, which is known only once
    // the account is loaded.
    std::unique_ptr<WorkspaceStore> signedInStore() {
        auto store = harness.makeStore();
        harness.load(*store, "ann@example.com");
        share(*store);
        return store;
    }
    // Treats the account's open project as shared, on a collective board whose members
    // are not known yet, so that every task may be edited.
    static void share(WorkspaceStore& store) {
        // Binds the project that is active at this moment, so a test calls it after the project it
        // needs is open, and again after a restart.
        store.setSharedProjectBindings({SharedWorkspaceProjectBinding(
            store.activeProjectID(), testing::sharedWorkspaceID, testing::sharedWorkspaceID, "Team", "Test",
            SharedWorkspaceRole::owner, 0, ProjectBoardMode::collective)});
    }
    std::filesystem::path keptFile() const {
        return harness.accountFolder("ann@example.com") / "kept-shared-edits.json";
    }
};

TEST(SharedEditLeaving, ASwitchIsDroppedWhenTheUserSwitchedElsewhereDuringTheWait) {
    AccountEdits account;
    auto store = account.signedInStore();
    const ProjectID first = store->activeProjectID();
    const WorkItemID task = store->snapshot().workItems.begin()->first;
    const ProjectID two = *store->projects().createProject("Two", false);
    const ProjectID three = *store->projects().createProject("Three", false);
    // Creating a project also opens it, so the test goes back to the first, whose task is about to
    // be typed in.
    store->projects().switchProject(first);
    ASSERT_EQ(store->activeProjectID(), first);
    account.harness.sync->writeDelay = 2;
    store->sharedBoard().sharedEditSession().stageSharedText(task, "Before switching", "");

    bool finished = false;
    auto request = store->sharedBoard().sharedEditSession().switchProjectSendingEdits(two, 5);
    request.start([&] { finished = true; });
    // Comes while the request to go to "Two" waits for the write of 2 s. When the wait ends the
    // active project is no longer the one the request began in, so it finishes without switching.
    store->projects().switchProject(three);
    account.harness.scheduler.advance(5, account.harness.queue);
    EXPECT_TRUE(finished);
    EXPECT_EQ(store->activeProjectID(), three);

    // Without an intervening switch it goes ahead; a switch to the open project does nothing.
    auto& queue = account.harness.queue;
    // The text was sent during the first request, so nothing is left to wait for and the queue
    // alone brings this to its end.
    EXPECT_TRUE(testing::runToEnd(store->sharedBoard().sharedEditSession().switchProjectSendingEdits(two, 5), queue));
    EXPECT_EQ(store->activeProjectID(), two);
    EXPECT_TRUE(testing::runToEnd(store->sharedBoard().sharedEditSession().switchProjectSendingEdits(two, 5), queue));
    EXPECT_EQ(store->activeProjectID(), two);
}

TEST(SharedEditKeeping, TextTypedBeforeQuittingWithTheServerUnreachableIsBackAfterARestart) {
    AccountEdits account;
    WorkItemID typedInto;
    {
        // This block is the run before quitting; the store is gone at its end, and only what is in
        // the account folder reaches the next one.
        auto store = account.harness.makeStore();
        account.harness.load(*store, "ann@example.com");
        ASSERT_TRUE(store->projects().createProject("Work", false));
        typedInto = *store->editing().createWorkItem("Plan", "", WorkStatus::backlog, "");
        AccountEdits::share(*store);
        // 600 s is far past the 5 s limit, so the quit happens with the write still unanswered.
        account.harness.sync->writeDelay = 600;
        store->sharedBoard().sharedEditSession().stageSharedText(typedInto, "Typed before quitting", "");

        SharedEditQuitSending sender(store->sharedBoard().sharedEditSession());
        QuitDeferral deferral(account.harness.scheduler);
        deferral.setSender(&sender);
        bool quit = false;
        EXPECT_EQ(deferral.requestTermination([&] { quit = true; }), QuitDeferral::Reply::terminateLater);
        account.harness.scheduler.advance(5, account.harness.queue);
        EXPECT_TRUE(quit);
        deferral.setSender(nullptr);
    }
    ASSERT_TRUE(std::filesystem::exists(account.keptFile()));

    auto restarted = account.harness.makeStore();
    account.harness.load(*restarted, "ann@example.com");
    AccountEdits::share(*restarted);
    ASSERT_TRUE(restarted->sharedBoard().sharedEdits().contains(typedInto));
    // The draft comes back owed: it waits for a flush and has no typing pause of its own.
    EXPECT_TRUE(restarted->sharedBoard().sharedEdits().at(typedInto).isOwed);
    EXPECT_EQ(restarted->sharedBoard().sharedEditSession().sharedEditorText(typedInto)->title, "Typed before quitting");
}

TEST(SharedEditKeeping, DraftsOfEveryProjectAndHandBacksAreKeptOnQuitWithoutWaitingForThem) {
    AccountEdits account;
    auto store = account.signedInStore();
    const WorkItemID task = store->snapshot().workItems.begin()->first;
    // A draft of a project that is not open: it cannot be sent now, but it is not lost.
    SharedEditDraft elsewhere{task, ProjectID("project.elsewhere"), SharedEditDraft::Text::board(
                                  store->snapshot().workItems.at(task)), std::nullopt, true};
    elsewhere.text->type("Elsewhere", "");
    // Set directly, since staging takes a task and no project and so could not name one that is
    // not open.
    store->sharedBoard().setSharedEdits({{task, elsewhere}});
    SharedEditQuitSending sender(store->sharedBoard().sharedEditSession());
    QuitDeferral deferral(account.harness.scheduler);
    deferral.setSender(&sender);
    // Nothing here can be sent, so the reply is to quit now; the draft must then be in the file by
    // the time the reply is given, which the load below checks.
    EXPECT_EQ(deferral.requestTermination([] {}), QuitDeferral::Reply::terminateNow);
    const auto kept = KeptSharedEditsStore(account.keptFile()).load();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->records.size(), 1u);
    EXPECT_EQ(kept->records.front().text->title, "Elsewhere");
}

TEST(SharedEditKeeping, RestoreKeepsOnlyKnownProjectsAndNumbersHandBacksAfresh) {
    AccountEdits account;
    ProjectID known;
    {
        auto store = account.harness.makeStore();
        account.harness.load(*store, "ann@example.com");
        known = store->activeProjectID();
    }
    SharedEditDraft kept{WorkItemID("w1"), known, std::nullopt, BlockerAutosaveDraft{}, true};
    SharedEditDraft gone{WorkItemID("w2"), ProjectID("project.gone"), std::nullopt, BlockerAutosaveDraft{}, true};
    // 7 and 9 are numbers from an earlier run; the restore gives 1 and 2 in the same order.
    SharedEditHandBack seven{7, WorkItemID("w1"), "x", std::nullopt, std::nullopt, "m"};
    SharedEditHandBack nine{9, WorkItemID("w1"), "y", std::nullopt, std::nullopt, "m"};
    ASSERT_TRUE(KeptSharedEditsStore(account.keptFile()).save(KeptSharedEdits::keeping({kept, gone}, {seven, nine})));

    auto store = account.harness.makeStore();
    account.harness.load(*store, "ann@example.com");
    // Only the draft of the known project comes back. The other holds a default blocker and no
    // text, and no third hand-back comes of it.
    EXPECT_EQ(store->sharedBoard().sharedEdits().size(), 1u);
    EXPECT_TRUE(store->sharedBoard().sharedEdits().contains(WorkItemID("w1")));
    ASSERT_EQ(store->sharedBoard().sharedEditHandBacks().size(), 2u);
    EXPECT_EQ(store->sharedBoard().sharedEditHandBacks()[0].id, 1);
    EXPECT_EQ(store->sharedBoard().sharedEditHandBacks()[1].id, 2);
    // The restore has already written the file anew, without the draft of the unknown project.
    auto rewritten = KeptSharedEditsStore(account.keptFile()).load();
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->records.size(), 1u);

    // Dismissing a mirrored hand-back takes it out of the file too.
    store->sharedBoard().dismissSharedEditHandBack(1);
    rewritten = KeptSharedEditsStore(account.keptFile()).load();
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->handBacks.size(), 1u);
}

TEST(SharedEditKeeping, ARestoreThatTakesNothingDeletesTheKeptFile) {
    AccountEdits account;
    {
        auto store = account.harness.makeStore();
        account.harness.load(*store, "ann@example.com");
    }
    SharedEditDraft gone{WorkItemID("w2"), ProjectID("project.gone"), std::nullopt, BlockerAutosaveDraft{}, true};
    ASSERT_TRUE(KeptSharedEditsStore(account.keptFile()).save(KeptSharedEdits::keeping({gone}, {})));

    auto store = account.harness.makeStore();
    account.harness.load(*store, "ann@example.com");
    EXPECT_TRUE(store->sharedBoard().sharedEdits().empty());
    // Nothing was taken from the file, so there is nothing to keep, and it is removed rather than
    // written empty.
    EXPECT_FALSE(std::filesystem::exists(account.keptFile()));
}

TEST(SharedEditKeeping, OnlyDismissingTheLastMirroredHandBackDeletesTheKeptFile) {
    AccountEdits account;
    {
        auto store = account.harness.makeStore();
        account.harness.load(*store, "ann@example.com");
    }
    SharedEditHandBack kept{7, WorkItemID("w1"), "Kept text", std::nullopt, std::nullopt, "m"};
    ASSERT_TRUE(KeptSharedEditsStore(account.keptFile()).save(KeptSharedEdits::keeping({}, {kept})));
    auto store = account.harness.makeStore();
    account.harness.load(*store, "ann@example.com");
    ASSERT_EQ(store->sharedBoard().sharedEditHandBacks().size(), 1u);
    ASSERT_TRUE(store->projects().createProject("Work", false));
    const WorkItemID task = *store->editing().createWorkItem("Plan", "", WorkStatus::backlog, "");
    AccountEdits::share(*store);

    // A hand-back of this run's typing is not mirrored in the file.
    account.harness.sync->lands = false;
    account.harness.sync->results = {SharedWriteResult::refused("No.")};
    store->sharedBoard().sharedEditSession().stageSharedText(task, "Typed now", "");
    (void)store->sharedBoard().sharedEditSession().sendSharedEditDraft();
    account.harness.queue.runUntilIdle();
    ASSERT_EQ(store->sharedBoard().sharedEditHandBacks().size(), 2u);
    EXPECT_EQ(store->sharedBoard().sharedEditHandBacks().back().message, "No.");
    EXPECT_EQ(account.harness.sync->writes.size(), 1u);
    // The restored hand-back is first and the new one is added at the end. Their numbers are read
    // now, because dismissing changes the list.
    const std::int64_t typedNow = store->sharedBoard().sharedEditHandBacks().back().id;
    const std::int64_t restored = store->sharedBoard().sharedEditHandBacks().front().id;

    store->sharedBoard().dismissSharedEditHandBack(typedNow);
    // The new hand-back was never in the file, so dismissing it must leave the file and its one
    // record as they were.
    const auto stillKept = KeptSharedEditsStore(account.keptFile()).load();
    ASSERT_TRUE(stillKept);
    ASSERT_EQ(stillKept->handBacks.size(), 1u);
    EXPECT_EQ(stillKept->handBacks.front().title, "Kept text");

    // This was the last record in the file, and with it the file goes.
    store->sharedBoard().dismissSharedEditHandBack(restored);
    EXPECT_FALSE(std::filesystem::exists(account.keptFile()));
}

// A hand-back read back from the kept file stays there, and on screen, when a later change
// of its task lands; only dismissing it takes it out of both.
TEST(SharedEditKeeping, AKeptHandBackOutlivesALandedChangeOfItsTask) {
    AccountEdits account;
    WorkItemID task;
    ProjectID project;
    {
        // Makes the project and task that the kept hand-back will name; both have to exist in the
        // account folder before the next start.
        auto store = account.harness.makeStore();
        account.harness.load(*store, "ann@example.com");
        ASSERT_TRUE(store->projects().createProject("Work", false));
        task = *store->editing().createWorkItem("Plan", "", WorkStatus::backlog, "");
        project = store->activeProjectID();
    }
    const SharedEditHandBack refusedTitle{7, task, "Refused title", std::nullopt, std::nullopt, "Not allowed.", project};
    ASSERT_TRUE(KeptSharedEditsStore(account.keptFile()).save(KeptSharedEdits::keeping({}, {refusedTitle})));

    auto store = account.harness.makeStore();
    account.harness.load(*store, "ann@example.com");
    // Sharing binds the active project, so this has to be the one the hand-back belongs to, or the
    // change below would be made elsewhere.
    ASSERT_EQ(store->activeProjectID(), project);
    AccountEdits::share(*store);
    ASSERT_EQ(store->sharedBoard().sharedEditHandBacks().size(), 1u);
    const std::int64_t restored = store->sharedBoard().sharedEditHandBacks().front().id;

    // A change of the same task, so a rule that clears a task's hand-backs at a landing would
    // remove the refused title here.
    store->sharedBoard().sharedEditSession().stageSharedText(task, "Plan B", "");
    (void)store->sharedBoard().sharedEditSession().sendSharedEditDraft();
    account.harness.queue.runUntilIdle();
    ASSERT_EQ(account.harness.sync->writes.size(), 1u);
    ASSERT_FALSE(store->sharedBoard().sharedEdits().contains(task)) << "the later change did not land";

    // A refusal would also have ended the draft, but it would have added a second hand-back; one
    // alone means the change landed.
    ASSERT_EQ(store->sharedBoard().sharedEditHandBacks().size(), 1u);
    EXPECT_EQ(store->sharedBoard().sharedEditHandBacks().front().title, "Refused title");
    const auto kept = KeptSharedEditsStore(account.keptFile()).load();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->handBacks.size(), 1u);
    EXPECT_EQ(kept->handBacks.front().title, "Refused title");

    store->sharedBoard().dismissSharedEditHandBack(restored);
    EXPECT_TRUE(store->sharedBoard().sharedEditHandBacks().empty());
    EXPECT_FALSE(std::filesystem::exists(account.keptFile()));
}

TEST(SharedEditKeeping, ADraftOfAProjectNotOpenOutlastsASignOutAndIsSentAtTheFirstFlushWhereItIsOpen) {
    AccountEdits account;
    auto store = account.harness.makeStore();
    account.harness.load(*store, "ann@example.com");
    ASSERT_TRUE(store->projects().createProject("First", false));
    const ProjectID first = store->activeProjectID();
    const WorkItemID task = *store->editing().createWorkItem("Plan", "", WorkStatus::backlog, "");
    // Built while the first project is open, since the test reads the task from the open project's
    // snapshot.
    SharedEditDraft owed{task, first, SharedEditDraft::Text::board(store->snapshot().workItems.at(task)),
                         std::nullopt, true};
    owed.text->type("Typed in the first project", "");
    ASSERT_TRUE(store->projects().createProject("Second", false));
    ASSERT_NE(store->activeProjectID(), first);
    store->sharedBoard().setSharedEdits({{task, owed}});
    (void)store->sharedBoard().sharedEditSession().sendSharedEditDraft();
    account.harness.queue.runUntilIdle();
    // The flush passes over the draft: its project is not open, and it stays owed.
    EXPECT_TRUE(account.harness.sync->writes.empty());

    // Empties the drafts in memory. That the same account's load brings the draft back shows it
    // was in the kept file by then.
    servicesOf(*store).account.forgetPreviousAccountState();
    EXPECT_TRUE(store->sharedBoard().sharedEdits().empty());
    account.harness.load(*store, "ann@example.com");
    ASSERT_TRUE(store->sharedBoard().sharedEdits().contains(task));
    EXPECT_TRUE(store->sharedBoard().sharedEdits().at(task).isOwed);

    store->projects().switchProject(first);
    AccountEdits::share(*store);
    // Opening and sharing the project sends nothing by itself; the flush after it does.
    EXPECT_TRUE(account.harness.sync->writes.empty());
    (void)store->sharedBoard().sharedEditSession().sendSharedEditDraft();
    account.harness.queue.runUntilIdle();
    ASSERT_EQ(account.harness.sync->writes.size(), 1u);
    const auto* text = account.harness.sync->writes.front().command.getIf<WorkspaceCommand::UpdateWorkItemText>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->title, "Typed in the first project");
    EXPECT_FALSE(store->sharedBoard().sharedEdits().contains(task));
}

}  // namespace shared_edit_session_tests
}  // namespace dovede
