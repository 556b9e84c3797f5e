/*
 * Checks the board columns built from a snapshot: staged edits laid over cards, blocker holders
 * told apart from others of the same name, and the choice of the tasks that are shown, along with
 * the set of tasks set aside for agents. The column tests hand BoardQueries a snapshot, a time,
 * the shown ids, the staged drafts and the active project, then fetch a card by id through cardOf
 * and compare what it says. Staged text and told-apart names are inputs beside the snapshot, so
 * the same snapshot can give differently worded cards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/projections/board/BoardQueries.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace board_queries_tests {

using testing::SnapshotBuilder;

// The active project in these tests. A draft reaches a card only when it carries this id.
const ProjectID boardQueriesProject("project.board");

// Returns a copy, so the card stays usable after the columns are gone. An absent result means that
// the task stands in no lane, which the test on hidden tasks relies on.
std::optional<WorkItemCardProjection> cardOf(const std::vector<BoardColumnProjection>& columns, const std::string& id) {
    for (const auto& column : columns) {
        for (const auto& card : column.items()) {
            if (card.id.rawValue == id) return card;
        }
    }
    return std::nullopt;
}

// The pair holds the touched flags, title first and summary second; without it the draft carries
// no text at all. Both staged texts are filled in whenever there is a pair, so in the title-only
// case it is the flag, not an empty summary, that keeps the stored one.
SharedEditDraft draft(const ProjectID& project, std::optional<std::pair<bool, bool>> touched) {
    SharedEditDraft made;
    made.itemID = WorkItemID("work.a");
    made.projectID = project;
    if (touched) {
        SharedEditDraft::Text text;
        text.title = "Staged title";
        text.summary = "Staged summary";
        text.titleTouched = touched->first;
        text.summaryTouched = touched->second;
        made.text = text;
    }
    return made;
}

TEST(BoardQueries, StagedEditsShowOnTheActiveProjectsCardsOnlyAndOnlyWhereTouched) {
    struct Case {
        const char* name;
        SharedEditDraft edit;
        std::string title;
        std::string summary;
    };
    WorkItem task = testing::item("work.a");
    task.summary = "Kept summary";
    const std::vector<Case> cases = {
        {"both touched", draft(boardQueriesProject, std::pair{true, true}), "Staged title", "Staged summary"},
        {"title only", draft(boardQueriesProject, std::pair{true, false}), "Staged title", "Kept summary"},
        {"another project's draft", draft(ProjectID("project.other"), std::pair{true, true}), task.title,
         "Kept summary"},
        {"a draft without text", draft(boardQueriesProject, std::nullopt), task.title, "Kept summary"},
    };
    const WorkspaceSnapshot snapshot = SnapshotBuilder{}.with(task).build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The draft is filed under the task's own id in each case. In the row with another
        // project's draft only its project differs, and that alone must keep it off the card.
        const auto columns = BoardQueries::columns(snapshot, testing::at(0), {task.id}, {{task.id, c.edit}},
                                                   boardQueriesProject);
        const auto card = cardOf(columns, "work.a");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->title, c.title);
        EXPECT_EQ(card->summary, c.summary);
        // Staged text changes the card only; the stored title in the snapshot stays as it was.
        EXPECT_EQ(snapshot.workItems.at(task.id).title, task.title);
    }
}

// Gives each member the same display name, so only the email and the person id tell them apart.
SharedWorkspaceMember annMember(std::string email, std::string personID) {
    SharedWorkspaceMember made;
    made.email = std::move(email);
    made.displayName = "Ann Rivera";
    made.personID = PersonID(std::move(personID));
    return made;
}

// Starts from the shared test blocker for this owner and replaces the kind and the reason, which
// the label is made from.
Blocker heldBlocker(BlockerKind kind, std::string reason, std::string owner) {
    Blocker made = testing::blocker(PersonID(std::move(owner)));
    made.kind = kind;
    made.reason = std::move(reason);
    return made;
}

// Two members named alike and a person of no account named as they are: each card names
// its blocker's holder with what tells her apart, in the reason recorded with her name as
// in the words built from the kind; a reason of other words stays as written.
TEST(BoardQueries, CardsNameABlockersHolderApartFromOthersOfHerName) {
    const std::vector<SharedWorkspaceMember> members = {annMember("ann@example.com", "person.ann"),
                                                        annMember("ann.r@example.com", "person.annr")};
    SnapshotBuilder builder;
    // The person without an account has two spaces in the name, yet still counts as named like the
    // two members and gets "(not a member)" with both spaces kept. Cy has no account either, but
    // shares the name with nobody and so stays plain.
    builder.with(Person{PersonID("person.ann"), "Ann Rivera", "Teammate", std::string("ann@example.com")})
        .with(Person{PersonID("person.annr"), "Ann Rivera", "Teammate", std::string("ann.r@example.com")})
        .with(Person{PersonID("person.local"), "Ann  Rivera", "Teammate", std::nullopt})
        .with(Person{PersonID("person.cy"), "Cy", "Teammate", std::nullopt});
    struct Case {
        const char* id;
        Blocker blocker;
        std::string label;
    };
    // Builds the expected name with the isolation helper, so the rows match its marks without
    // spelling them out.
    const auto apart = [](std::string_view text) { return IsolatedText::bounded(text); };
    // The recorded reason has to match as a whole before the longer name goes in: "by noon" at the
    // end is enough to leave "Review needed from Ann Rivera by noon" untouched. A reason that is
    // only the kind's title, such as "Review", gives the built words instead.
    const std::vector<Case> cases = {
        {"work.review", heldBlocker(BlockerKind::review, "Review needed from Ann Rivera", "person.ann"),
         "Review needed from " + apart("Ann Rivera (ann@example.com)")},
        {"work.decision", heldBlocker(BlockerKind::decision, std::string(title(BlockerKind::decision)), "person.annr"),
         "Waiting on " + apart("Ann Rivera (ann.r@example.com)") + " to decide"},
        {"work.local", heldBlocker(BlockerKind::review, "Review needed from Ann  Rivera", "person.local"),
         "Review needed from " + apart("Ann  Rivera (not a member)")},
        {"work.local-titled", heldBlocker(BlockerKind::review, "Review", "person.local"),
         "Waiting on " + apart("Ann  Rivera (not a member)") + "'s review"},
        {"work.own-words", heldBlocker(BlockerKind::review, "Review needed from Ann Rivera by noon", "person.ann"),
         "Review needed from Ann Rivera by noon"},
        {"work.alone", heldBlocker(BlockerKind::review, "Review", "person.cy"), "Waiting on " + apart("Cy") + "'s review"},
    };
    std::unordered_set<WorkItemID> shown;
    for (const auto& c : cases) {
        builder.with(testing::item(c.id, WorkStatus::waiting)).blocking(c.id, c.blocker);
        // A task left out of this set would get no card, and the lookups below would fail.
        shown.insert(WorkItemID(c.id));
    }
    // The people a task stalls are named apart too.
    WorkItem stalling = testing::item("work.stalls", WorkStatus::inMotion);
    stalling.affectedPersonIDs = {PersonID("person.local"), PersonID("person.cy")};
    builder.with(stalling);
    shown.insert(stalling.id);
    const WorkspaceSnapshot snapshot = builder.build();
    // The last argument carries the told-apart names, made from the snapshot's people and the
    // members together. The local call further down leaves it out and gets the names as recorded.
    const auto columns =
        BoardQueries::columns(snapshot, testing::at(0), shown, {}, boardQueriesProject,
                              PersonNamePresentation::Names(snapshot.people, members).toldApartTexts());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto card = cardOf(columns, c.id);
        ASSERT_TRUE(card);
        // The label is read from the first signal, so the blocker's has to lead the list. This
        // assertion stops the test before front() is called on an empty list, which is undefined.
        ASSERT_FALSE(card->signals.empty());
        EXPECT_EQ(card->signals.front().label, c.label);
    }
    const auto stalls = cardOf(columns, "work.stalls");
    ASSERT_TRUE(stalls);
    // Looked up by kind, so this check does not depend on where the signal stands in the list.
    const auto stalled = std::ranges::find(stalls->signals, CardSignal::Kind::stalledPeople, &CardSignal::kind);
    ASSERT_NE(stalled, stalls->signals.end());
    EXPECT_EQ(stalled->label, apart("Ann  Rivera (not a member)") + " and " + apart("Cy") + " stalled");
    // The card explains itself by the reason as it names her too.
    EXPECT_EQ(std::string(cardOf(columns, "work.review")->provenance.explanation),
              "Review needed from " + apart("Ann Rivera (ann@example.com)"));

    // A local project has no members: the cards read as recorded.
    const auto local = BoardQueries::columns(snapshot, testing::at(0), shown, {}, boardQueriesProject);
    EXPECT_EQ(cardOf(local, "work.review")->signals.front().label, "Review needed from Ann Rivera");
}

TEST(BoardQueries, OnlyTheShownTasksStandInTheLanes) {
    const WorkspaceSnapshot snapshot =
        SnapshotBuilder{}.with(testing::item("work.shown")).with(testing::item("work.hidden")).build();
    // Both tasks are in the snapshot; only membership in the set of shown ids separates them.
    const auto columns = BoardQueries::columns(snapshot, testing::at(0), {WorkItemID("work.shown")}, {},
                                               boardQueriesProject);
    EXPECT_TRUE(cardOf(columns, "work.shown"));
    EXPECT_FALSE(cardOf(columns, "work.hidden"));
}

TEST(BoardQueries, AgentTasksLeaveTheSurfaceOnlyWhenTheyHaveTheirOwn) {
    const WorkspaceSnapshot snapshot =
        SnapshotBuilder{}.with(testing::item("work.human")).with(testing::item("work.agent")).agentWork("work.agent")
            .build();
    // The flag tells whether agent tasks have a surface of their own. With false the set is empty
    // although work.agent is still marked as agent work.
    EXPECT_EQ(BoardQueries::agentSurfaceItemIDs(snapshot, true),
              std::unordered_set<WorkItemID>{WorkItemID("work.agent")});
    EXPECT_TRUE(BoardQueries::agentSurfaceItemIDs(snapshot, false).empty());
}

}  // namespace board_queries_tests
}  // namespace dovede
