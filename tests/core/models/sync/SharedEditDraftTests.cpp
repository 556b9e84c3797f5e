/*
 * Follows a shared edit from typing to the commands it sends. Text remembers the board values it
 * started from, which fields were touched and what was already sent; resolved weighs these against
 * the current task and either keeps the typing or hands it back. judged and pendingCommands apply
 * that to a snapshot, together with the blocker part of the draft, and leave out writes that would
 * change nothing. CommitTiming then decides whether a commit happens now, after a delay or not at
 * all.
 */
#include <gtest/gtest.h>

#include "core/models/inspector/CommitTiming.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "support/CommandEventSamples.hpp"

namespace dovede {
namespace shared_edit_draft_tests {

using Text = SharedEditDraft::Text;
namespace samples = testing::samples;
using namespace std::chrono_literals;

// The defaults serve as the common baseline: tests build a Text from task() and pass other
// arguments to play a board that has moved on.
WorkItem task(std::string title = "Board", std::string summary = "Notes") {
    auto item = samples::workItem("work.1");
    item.title = std::move(title);
    item.summary = std::move(summary);
    return item;
}

// The blocker is stored under the id of the task it blocks, which is how the draft's itemID finds
// both.
WorkspaceSnapshot snapshotWith(const WorkItem& item, std::optional<Blocker> blocker = std::nullopt) {
    auto snapshot = WorkspaceSnapshot::empty();
    snapshot.workItems.insert_or_assign(item.id, item);
    if (blocker) snapshot.blockers.insert_or_assign(item.id, *blocker);
    return snapshot;
}

Blocker blockerOwnedBy(std::optional<PersonID> owner) {
    Blocker blocker;
    blocker.kind = BlockerKind::dependency;
    blocker.reason = "Old";
    blocker.ownerID = std::move(owner);
    return blocker;
}

SharedEditDraft draft() { return SharedEditDraft{WorkItemID("work.1"), ProjectID("project.p")}; }

// The returned function holds a reference to next, so next must outlive it. Afterwards next tells
// how many identifiers were asked for, which can be more than the commands returned. Starting from
// 0, the first one is command.1.
SharedEditDraft::MakeCommandID counter(int& next) {
    return [&next] { return WorkspaceCommandID("command." + std::to_string(++next)); };
}

TEST(SharedEditDraftText, TypingTouchesAndNeverUntouches) {
    auto text = Text::board(task());
    EXPECT_EQ(text.title, "Board");
    EXPECT_FALSE(text.titleTouched);
    text.type("Board", "Notes");
    EXPECT_FALSE(text.titleTouched);
    text.type("New", "Notes");
    EXPECT_TRUE(text.titleTouched);
    EXPECT_FALSE(text.summaryTouched);
    text.type("Board", "Notes");  // the baseline typed back
    EXPECT_TRUE(text.titleTouched);
    EXPECT_EQ(text.resolved(task()).title, "Board");
    auto d = draft();
    d.text = text;
    int next = 0;
    // The title is touched, yet it resolves to the value the board already has, so no command
    // comes out. Being touched alone is no reason to send.
    EXPECT_TRUE(d.pendingCommands(snapshotWith(task()), std::nullopt, counter(next)).empty());
}

// For a touched title the order of questions matters. If the board still shows the baseline, or a
// title from the sent set, the typing wins, trimmed. If the board equals the trimmed typing, there
// is nothing to dispute. Otherwise the board wins and the typing is handed back with its spaces.
// In the last row " Second" differs from the sent "Second" by one space, so it counts as a foreign
// change.
TEST(SharedEditDraftText, ResolutionTable) {
    struct Case {
        const char* name;
        std::string typed;
        std::unordered_set<std::string> sent;
        std::string boardNow;  // the task's title when resolving; the baseline is "Board"
        std::string title;
        std::optional<std::string> handedBack;
    };
    const std::vector<Case> cases = {
        {"untouched follows the board", "Board", {}, "Changed", "Changed", std::nullopt},
        {"touched, board unchanged: typing trimmed", "  Mine  ", {}, "Board", "Mine", std::nullopt},
        {"board changed to the trimmed typing", " Same ", {}, "Same", "Same", std::nullopt},
        {"board shows a title this draft sent", "Third", {"Second"}, "Second", "Third", std::nullopt},
        {"somebody else changed it: handed back as typed", "  Mine  ", {}, "Theirs", "Theirs", "  Mine  "},
        {"board value compared untrimmed with the sent set", "Mine", {"Second"}, " Second", " Second", "Mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = Text::board(task());
        // type marks the title as touched by comparing with the old value, so the first row, which
        // types "Board" again, stays untouched and follows the board.
        text.type(c.typed, "Notes");
        text.sentTitles = c.sent;
        const auto resolution = text.resolved(task(c.boardNow));
        EXPECT_EQ(resolution.title, c.title);
        EXPECT_EQ(resolution.handedBackTitle, c.handedBack);
        EXPECT_EQ(resolution.summary, "Notes");
        EXPECT_EQ(resolution.handsBack(), c.handedBack.has_value());
    }
}

TEST(SharedEditDraftText, SentEchoRestartRebaseSameTypingAndShown) {
    auto text = Text::board(task());
    text.type("First", "Notes");
    auto sent = text.resolved(task());
    text.recordSent(sent);
    EXPECT_EQ(text.sentTitles, (std::unordered_set<std::string>{"First"}));
    EXPECT_TRUE(text.sentSummaries.empty());  // untouched fields record nothing
    text.type("Second", "Notes");
    // The board now shows "First", which differs from the baseline "Board" but is in the sent set.
    // It is this draft's own write coming back, so the newer typing "Second" stands.
    const auto echo = text.resolved(task("First"));
    EXPECT_EQ(echo.title, "Second");
    EXPECT_FALSE(echo.handsBack());

    auto lost = text;
    // The third member is the handed-back title. Recording "Theirs" as sent would make a foreign
    // value look like an echo of this draft later on.
    lost.recordSent(Text::Resolution{"Theirs", "Notes", std::string("Second"), std::nullopt});
    EXPECT_EQ(lost.sentTitles, text.sentTitles);  // a handed-back field records nothing

    auto rebased = text;
    // The touched title keeps both its typing and its old baseline, so a foreign change to "Other"
    // can still be noticed. The untouched summary moves its value and baseline together.
    rebased.rebaseUntouched(task("Other", "Moved on"));
    EXPECT_EQ(rebased.title, "Second");
    EXPECT_EQ(rebased.boardTitle, "Board");
    EXPECT_EQ(rebased.summary, "Moved on");
    EXPECT_EQ(rebased.boardSummary, "Moved on");

    auto restarted = text;
    // The two flags choose the fields to restart, title first. The title forgets its typing,
    // touched flag and sent values and starts from the board; the summary ignores the task it is
    // given.
    restarted.restart(true, false, task("Now", "Ignored"));
    EXPECT_EQ(restarted.title, "Now");
    EXPECT_EQ(restarted.boardTitle, "Now");
    EXPECT_FALSE(restarted.titleTouched);
    EXPECT_TRUE(restarted.sentTitles.empty());
    EXPECT_EQ(restarted.summary, "Notes");

    auto other = Text::board(task("Elsewhere", "Different"));
    other.type("Second", "Different");
    EXPECT_TRUE(text.hasSameTyping(&other));  // untouched values and baselines are not compared
    // Now the summary is touched in other but not in text, and that difference alone makes the
    // typing unequal.
    other.type("Second", "Typed");
    EXPECT_FALSE(text.hasSameTyping(&other));
    EXPECT_FALSE(text.hasSameTyping(nullptr));

    // The touched title comes from the draft and the untouched summary from the values passed in.
    EXPECT_EQ(text.shown("Server", "Server notes"), (SentText{"Second", "Server notes"}));
}

TEST(SharedEditDraft, CommandsCarryTitleAndSummaryTogetherAndDropNoOps) {
    auto d = draft();
    auto text = Text::board(task());
    text.type("Board", "New notes");  // only the summary typed
    d.text = text;
    int next = 0;
    // A text command carries both fields, so the untouched title is filled from the snapshot:
    // "Board now", not the older baseline "Board". Sending the baseline would undo the other
    // change.
    auto commands = d.pendingCommands(snapshotWith(task("Board now")), std::nullopt, counter(next));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], WorkspaceCommand(WorkspaceCommand::UpdateWorkItemText{
                               WorkspaceCommandID("command.1"), WorkItemID("work.1"), "Board now", "New notes"}));

    // A clear without a blocker on the task is a no-op: dropped, its identifier not reused.
    d.blocker = BlockerAutosaveDraft{std::nullopt, "", ""};
    next = 0;
    commands = d.pendingCommands(snapshotWith(task()), std::nullopt, counter(next));
    ASSERT_EQ(commands.size(), 1u);
    // Two identifiers were made, one for the text and one for the dropped clear, although a single
    // command is left.
    EXPECT_EQ(next, 2);
    const auto judgement = d.judged(snapshotWith(task()), std::nullopt);
    // The clear still gives an echo, one with empty fields, which is not the same as having no
    // echo. hasChanges is true here because of the summary.
    EXPECT_EQ(judgement.blockerEcho, SharedEditDraft::BlockerEcho{});
    EXPECT_TRUE(judgement.hasChanges);

    // A task missing from the snapshot: nothing to send, but the echo is still worked out.
    next = 0;
    EXPECT_TRUE(d.pendingCommands(WorkspaceSnapshot::empty(), std::nullopt, counter(next)).empty());
    // Without the task no identifier is requested at all, unlike the dropped clear above.
    EXPECT_EQ(next, 0);
    const auto missing = d.judged(WorkspaceSnapshot::empty(), std::nullopt);
    EXPECT_FALSE(missing.hasChanges);
    EXPECT_EQ(missing.blockerEcho, SharedEditDraft::BlockerEcho{});
}

// Covers how a blocker draft becomes a reason and an owner. A meeting builds its reason from the
// trimmed who and takes the matched member as owner. A dependency with a what uses that text and
// also goes to the member, while a blank what falls back to a fixed reason and keeps the present
// owner. An assignment is reported just when the owner becomes someone other than the current one,
// so p to p gives none.
TEST(SharedEditDraft, BlockerWritesOwnersAndAssignments) {
    const PersonID p("person.p");
    const PersonID q("person.q");
    struct Case {
        const char* name;
        BlockerAutosaveDraft blocker;
        std::optional<PersonID> whoMember;
        std::optional<Blocker> current;
        std::string reason;
        std::optional<PersonID> owner;
        std::optional<PersonID> assignment;
    };
    const std::vector<Case> cases = {
        {"meeting with a padded name", {BlockerKind::meeting, "  Ana ", ""}, p, std::nullopt,
         "Meeting required with Ana", p, p},
        {"meeting already owned by the member", {BlockerKind::meeting, "Ana", ""}, p, blockerOwnedBy(p),
         "Meeting required with Ana", p, std::nullopt},
        {"meeting with a blank who", {BlockerKind::meeting, "  ", ""}, std::nullopt, std::nullopt, "Meeting Required",
         std::nullopt, std::nullopt},
        {"dependency with a blank what keeps the current owner", {BlockerKind::dependency, "Ana", " "}, p,
         blockerOwnedBy(q), "Dependency", q, std::nullopt},
        {"dependency with a blank what and no blocker", {BlockerKind::dependency, "Ana", ""}, p, std::nullopt,
         "Dependency", std::nullopt, std::nullopt},
        {"decision with a blank what", {BlockerKind::decision, "Ana", ""}, p, std::nullopt, "Decision Needed",
         std::nullopt, std::nullopt},
        {"dependency with a what hands over to the member", {BlockerKind::dependency, "Ana", " Vendor file "}, p,
         blockerOwnedBy(std::nullopt), "Vendor file", p, p},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = draft();
        d.blocker = c.blocker;
        const auto snapshot = snapshotWith(task(), c.current);
        const auto judgement = d.judged(snapshot, c.whoMember);
        // A fatal check, because the next lines dereference the optional echo.
        ASSERT_TRUE(judgement.blockerEcho);
        EXPECT_EQ(judgement.blockerEcho->reason, c.reason);
        EXPECT_EQ(judgement.blockerEcho->ownerID, c.owner);
        EXPECT_EQ(judgement.ownerAssignment, c.assignment);
        EXPECT_TRUE(judgement.hasChanges);
        int next = 0;
        const auto commands = d.pendingCommands(snapshot, c.whoMember, counter(next));
        // The draft has no text part, so the single command is the blocker write. A reported owner
        // assignment adds no command of its own.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0], WorkspaceCommand(WorkspaceCommand::UpdateBlocker{
                                   WorkspaceCommandID("command.1"), WorkItemID("work.1"), *c.blocker.kind, c.reason,
                                   c.owner}));
    }
}

// With nothing changed and the lane idle there is nothing to do. A change or a busy lane is enough
// to wait for the window, and being due turns that wait into now. The standard window gives the 5
// seconds in the table.
TEST(CommitTiming, Table) {
    struct Case {
        bool hasChanges;
        bool laneBusy;
        bool isDue;
        CommitTiming timing;
    };
    const Case cases[] = {
        {false, false, false, CommitTiming::nothing()},
        {false, false, true, CommitTiming::nothing()},
        {false, true, false, CommitTiming::after(5s)},
        {false, true, true, CommitTiming::now()},
        {true, false, false, CommitTiming::after(5s)},
        {true, false, true, CommitTiming::now()},
        {true, true, false, CommitTiming::after(5s)},
    };
    for (const auto& c : cases) {
        // The leading colons select GoogleTest's namespace; a plain testing would be looked up
        // inside dovede first.
        SCOPED_TRACE(::testing::Message() << c.hasChanges << c.laneBusy << c.isDue);
        EXPECT_EQ(CommitTiming::of(c.hasChanges, c.laneBusy, c.isDue, SharedEditWindows::standard()), c.timing);
    }
    EXPECT_NE(CommitTiming::after(5s), CommitTiming::after(1s));
    // The delay is taken from the windows passed in, so a window of 1s gives after(1s) instead of
    // the standard 5s.
    EXPECT_EQ(CommitTiming::of(true, false, false, SharedEditWindows{1s}), CommitTiming::after(1s));
}

}  // namespace shared_edit_draft_tests
}  // namespace dovede
