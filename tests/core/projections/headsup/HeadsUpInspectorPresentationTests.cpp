/*
 * Checks what the heads-up inspector shows for an item: the route it leads to, the linked tasks it
 * lists, how many of them would pause, and the wording of labels, headings and ages. The tests
 * that need linked work start from a fresh `linkedSnapshot`, so one can add links or people
 * without affecting another. References are looked up in the snapshot passed with the call, and
 * one that finds nothing gives the empty route, not an error. Wording is compared as exact
 * strings, including the isolate marks around people's names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/projections/SnapshotBuilder.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"

using namespace dovede;
using namespace dovede::testing;
using namespace dovede::testing::snapshots;

namespace heads_up_inspector_presentation_tests {

namespace P = dovede::HeadsUpInspectorPresentation;

// Builds an item in which only the reference varies. The kind is `assumption` even when the
// reference is to a blocker, so the routing test also shows that the reference, not the kind,
// picks the route.
HeadsUpItem itemFor(HeadsUpItem::Ref ref) {
    return HeadsUpItem(std::move(ref), HeadsUpItemKind::assumption, HeadsUpSentence(std::vector<HeadsUpSentence::Run>{}),
                       std::nullopt, std::nullopt, {}, std::nullopt, 0);
}

// Two tasks, one blocked; an operating assumption over both, one missing and one of them twice.
WorkspaceSnapshot linkedSnapshot() {
    WorkspaceSnapshot snapshot;
    // All three tasks are in motion. What makes t2 blocked is its entry in `blockers`, not its
    // status.
    for (auto id : {"t1", "t2", "t3"}) snapshot.workItems.emplace(WorkItemID(id), task(id, WorkStatus::inMotion));
    snapshot.blockers.emplace(WorkItemID("t2"), blocker(BlockerKind::decision, ""));
    // The links cover each way a task can count: t1 is free and listed twice, "gone" has no task
    // in the snapshot, and t2 is blocked.
    snapshot.assumptions.emplace(
        AssumptionID("a1"), assumption("a1", AssumptionState::operating(),
                                       {WorkItemID("t1"), WorkItemID("gone"), WorkItemID("t2"), WorkItemID("t1")}));
    // The challenged "held" and the operating "a3" share t3, so a3 has a linked task that is
    // present and unblocked yet already held by another assumption.
    snapshot.assumptions.emplace(AssumptionID("held"),
                                 assumption("held", AssumptionState::challenged(ChallengeType::hard), {WorkItemID("t3")}));
    snapshot.assumptions.emplace(AssumptionID("a3"), assumption("a3", AssumptionState::operating(), {WorkItemID("t3")}));
    return snapshot;
}


TEST(HeadsUpInspectorPresentation, RoutesByReferenceAndSnapshot) {
    const auto snapshot = linkedSnapshot();
    using Route = HeadsUpInspectorRoute;
    struct Case {
        std::string name;
        std::optional<HeadsUpItem> item;
        std::size_t expected;  // the variant's case
    };
    // a1 is operating, not challenged, yet a challenge reference to it still gives case 3: the
    // route needs the assumption to be present and does not look for a challenged state. A blocker
    // reference needs an entry in `blockers`, so t1 gives the empty route although the task itself
    // exists.
    const std::vector<Case> cases{
        {"no item", std::nullopt, 0},
        {"an assumption", itemFor(HeadsUpItem::Ref::assumption(AssumptionID("a1"))), 1},
        {"an assumption gone from the snapshot", itemFor(HeadsUpItem::Ref::assumption(AssumptionID("x"))), 0},
        {"a blocker", itemFor(HeadsUpItem::Ref::blocker(WorkItemID("t2"))), 2},
        {"a blocker already cleared", itemFor(HeadsUpItem::Ref::blocker(WorkItemID("t1"))), 0},
        {"a challenge of the same assumption", itemFor(HeadsUpItem::Ref::challengeResponse(AssumptionID("a1"))), 3},
        {"a challenge gone from the snapshot", itemFor(HeadsUpItem::Ref::challengeResponse(AssumptionID("x"))), 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Compares positions in the variant, so reordering the alternatives of the route breaks
        // these numbers even if routing is unchanged.
        EXPECT_EQ(P::route(test.item, snapshot).value.index(), test.expected);
    }
    const auto blockerRoute = P::route(itemFor(HeadsUpItem::Ref::blocker(WorkItemID("t2"))), snapshot);
    // `std::get` throws if the route holds another alternative, which fails the test as well.
    EXPECT_EQ(std::get<Route::BlockerDecision>(blockerRoute.value).itemID, WorkItemID("t2"));
}

TEST(HeadsUpInspectorPresentation, LinkedContextAndPauseCount) {
    const auto snapshot = linkedSnapshot();
    const auto context = P::linkedContext(snapshot.assumptions.at(AssumptionID("a1")), snapshot);
    std::vector<std::string> titles;
    // Collects identifiers in the order shown. The expected t1, t2, t1 keeps the linked order and
    // the repeat, and the blocked t2 is still visible here although the pause count leaves it out.
    for (const auto& item : context.visibleItems) titles.push_back(item.id.rawValue);
    EXPECT_EQ(titles, (std::vector<std::string>{"t1", "t2", "t1"}));
    // The one hidden task is "gone", which is linked but not in the snapshot.
    EXPECT_EQ(context.hiddenCount, 1);
    // t1 twice counts twice; the blocked t2 and the missing task do not.
    EXPECT_EQ(HeadsUpProjectionFactory::pauseCount(snapshot.assumptions.at(AssumptionID("a1")), snapshot), 2);
    // t3 is already held by a challenged assumption.
    EXPECT_EQ(HeadsUpProjectionFactory::pauseCount(snapshot.assumptions.at(AssumptionID("a3")), snapshot), 0);
}

TEST(HeadsUpInspectorPresentation, Wording) {
    // `value_or("-")` makes a missing line visible in a table of strings: zero private tasks give
    // no line at all, not an empty one. Of the three blocker subjects, only a named person appears
    // in the cleared label; the title "Ship" does not.
    const std::vector<std::pair<std::string, std::string>> cases{
        {P::clearedLabel(HeadsUpProjectionFactory::BlockerSubject::named("Veze")), "Cleared — resume \u2068Veze\u2069's task"},
        {P::clearedLabel(HeadsUpProjectionFactory::BlockerSubject::task("Ship")), "Cleared — resume the task"},
        {P::clearedLabel(HeadsUpProjectionFactory::BlockerSubject::teammate()), "Cleared — resume the task"},
        {P::privateTasksLine(1).value_or("-"), "One linked task is private."},
        {P::privateTasksLine(2).value_or("-"), "2 linked tasks are private."},
        {P::privateTasksLine(0).value_or("-"), "-"},
        {P::filesLabel(1), "1 files"},
        {P::reminderTitle(true), "Remove reminder"},
        {P::reminderTitle(false), "Add reminder"},
        {P::outcomePill(RecentlyDecidedItem::Outcome::didntHold), "DIDN'T HOLD"},
        {P::outcomePill(RecentlyDecidedItem::Outcome::cleared), "CLEARED"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(HeadsUpInspectorPresentation, PrivateTaskTitleAndCommentGate) {
    Blocker recorded;
    // A title of nothing but white space counts as no title, while one with any text is returned
    // as typed, outer spaces included.
    for (const auto& [title, shown] : std::vector<std::pair<std::string, std::string>>{
             {"", "Private linked task"}, {" \n\t", "Private linked task"}, {"  Launch  ", "  Launch  "}}) {
        recorded.title = title;
        EXPECT_EQ(P::privateTaskTitle(recorded), shown);
    }
    // U+2003 is an em space, outside ASCII, so a check for ASCII white space alone would wrongly
    // allow that comment.
    for (const auto& [typed, allowed] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"  \n ", false}, {"\u2003", false}, {" a ", true}}) {
        EXPECT_EQ(P::canComment(typed), allowed) << '"' << typed << '"';
    }
}

TEST(HeadsUpInspectorPresentation, UnblockingTask) {
    auto snapshot = linkedSnapshot();
    EXPECT_FALSE(P::unblockingTask(WorkItemID("t2"), snapshot));
    // A link runs from the task that unblocks (the key) to the task it unblocks (the value).
    snapshot.unblockingLinks.emplace(WorkItemID("missing"), WorkItemID("t2"));
    EXPECT_FALSE(P::unblockingTask(WorkItemID("t2"), snapshot)) << "a link to a task the snapshot lacks shows nothing";
    snapshot.unblockingLinks.clear();
    snapshot.unblockingLinks.emplace(WorkItemID("t3"), WorkItemID("t2"));
    // A link to some other task, which the search for t2 must pass over.
    snapshot.unblockingLinks.emplace(WorkItemID("t1"), WorkItemID("other"));
    const auto found = P::unblockingTask(WorkItemID("t2"), snapshot);
    // Stops the test here if nothing was found, before the optional is dereferenced below.
    ASSERT_TRUE(found);
    EXPECT_EQ(P::unblockingTaskLine(*found), "\u201CTask t3\u201D — in progress. Clears this blocker when done.");
    // Changes a copy, so only the status differs: "in progress" becomes "done" and the rest of the
    // line stays the same.
    auto done = *found;
    done.status = WorkStatus::complete;
    EXPECT_EQ(P::unblockingTaskLine(done), "\u201CTask t3\u201D — done. Clears this blocker when done.");
}

TEST(HeadsUpInspectorFacts, RaisedContextHeadingAndRelativeAge) {
    auto snapshot = linkedSnapshot();
    snapshot.people.emplace(PersonID("ada"), person("ada", "Ada"));
    // A copy is edited and passed in directly; the snapshot serves to look up the creator's name.
    // The name is shown only when the creator is someone other than the viewer, so Ada viewing her
    // own assumption gets the plain wording.
    auto raised = snapshot.assumptions.at(AssumptionID("a1"));
    EXPECT_EQ(HeadsUpProjectionFactory::assumptionRaisedContext(raised, snapshot, PersonID("me")),
              "Raised from a task draft");
    raised.createdBy = PersonID("ada");
    EXPECT_EQ(HeadsUpProjectionFactory::assumptionRaisedContext(raised, snapshot, PersonID("me")),
              "Raised by \u2068Ada\u2069 from a task draft");
    EXPECT_EQ(HeadsUpProjectionFactory::assumptionRaisedContext(raised, snapshot, PersonID("ada")),
              "Raised from a task draft");

    auto blocked = blocker(BlockerKind::decision, "  Pick a vendor \n");
    EXPECT_EQ(HeadsUpProjectionFactory::blockerHeading(WorkItemID("t2"), blocked, snapshot, std::nullopt), "Pick a vendor");
    // A blank reason cannot be a heading, so the blocker's generated sentence takes its place.
    blocked.reason = " ";
    EXPECT_EQ(HeadsUpProjectionFactory::blockerHeading(WorkItemID("t2"), blocked, snapshot, std::nullopt),
              HeadsUpProjectionFactory::blockerSentence(WorkItemID("t2"), blocked, snapshot, std::nullopt).plainText());

    const auto start = referenceNow;
    // Ages round down to whole units: 3599 seconds is 59m, 86340 is 23h, and 90000 (25 hours) is
    // 1d. A negative age reads "just now".
    const std::vector<std::pair<double, std::string>> ages{
        {-30, "just now"}, {20, "just now"}, {59, "just now"}, {60, "1m ago"}, {90, "1m ago"}, {3599, "59m ago"},
        {3600, "1h ago"}, {86340, "23h ago"}, {86400, "1d ago"}, {90000, "1d ago"},
    };
    for (const auto& [seconds, text] : ages) {
        EXPECT_EQ(relativeAge(start, start.addingSeconds(seconds)), text) << seconds;
    }
}

}  // namespace heads_up_inspector_presentation_tests
