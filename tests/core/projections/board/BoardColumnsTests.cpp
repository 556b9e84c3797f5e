/*
 * Builds snapshots and checks how ProjectionFactory spreads their tasks over the three lanes, each
 * split into active and blocked cards, and which tasks reach the focus group. Most tests reduce
 * the columns to lists of identifiers and compare the whole layout at once, so a card in the wrong
 * place, or in two places, fails. The focus list is read from the same snapshot because it should
 * hold the unblocked work in progress. The last test covers the JSON form of a column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/board/BoardColumnProjectionJson.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace board_columns_tests {

using testing::snapshots::assumption;
using testing::snapshots::at;
using testing::snapshots::blocker;
using testing::snapshots::referenceNow;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

using Ids = std::vector<std::string>;

// Keeps the order of the cards, so comparing two lists checks sorting as well as membership.
Ids ids(const std::vector<WorkItemCardProjection>& cards) {
    Ids result;
    for (const auto& card : cards) result.push_back(card.id.rawValue);
    return result;
}

// The six lists run lane by lane, active before blocked, and the tables below fill them by
// position.
struct Layout {
    Ids backlogActive, backlogBlocked, progressActive, progressBlocked, doneActive, doneBlocked;
    friend bool operator==(const Layout&, const Layout&) = default;
};

// Columns are read by index, so the projection must return backlog, in progress and done in that
// order, empty lanes included. Fewer than three columns would be read out of bounds.
Layout layout(const std::vector<BoardColumnProjection>& columns) {
    return Layout{ids(columns[0].activeItems), ids(columns[0].blockedItems), ids(columns[1].activeItems),
                  ids(columns[1].blockedItems), ids(columns[2].activeItems), ids(columns[2].blockedItems)};
}

// No group and an empty list both come back as empty here. The size check is an EXPECT because an
// ASSERT returns without a value and can't be used in a function that returns one.
Ids focusIDs(const WorkspaceSnapshot& snapshot) {
    const auto groups = ProjectionFactory::focusGroups(snapshot, referenceNow);
    if (groups.empty()) return {};
    EXPECT_EQ(groups.size(), 1u);
    return ids(groups.front().items);
}

TEST(BoardColumns, EmptySnapshotHasThreeEmptyColumnsAndNoFocusGroup) {
    const auto columns = ProjectionFactory::boardColumns(WorkspaceSnapshot::empty(), referenceNow);
    // This must stop the test, since the loop below indexes three columns.
    ASSERT_EQ(columns.size(), 3u);
    const std::vector<std::pair<WorkLane, std::string>> expected{
        {WorkLane::backlog, "Backlog"}, {WorkLane::inProgress, "In Progress"}, {WorkLane::done, "Done"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(columns[i].id, expected[i].first);
        EXPECT_EQ(columns[i].title, expected[i].second);
        EXPECT_TRUE(columns[i].items().empty());
    }
    EXPECT_TRUE(ProjectionFactory::focusGroups(WorkspaceSnapshot::empty(), referenceNow).empty());
}

// Where each status goes, with and without a blocker record, and whether the focus list
// takes it.
TEST(BoardColumns, ColumnSplitByStatusAndBoardBlocking) {
    struct Case {
        WorkStatus status;
        bool blockerRecord;
        Layout expected;
        bool focused;
    };
    const Ids a{"work.a"};
    // The status picks the lane, while the blocker record picks the half. A task with status
    // blocked but no record therefore sits among the active cards of In Progress, yet the focus
    // list leaves it out. Waiting, needsDecision and meetingRequired all belong to the backlog
    // lane. A record holds back even a complete task, which moves to the blocked half of Done.
    const Case cases[] = {
        {WorkStatus::backlog, false, {a, {}, {}, {}, {}, {}}, false},
        {WorkStatus::backlog, true, {{}, a, {}, {}, {}, {}}, false},
        {WorkStatus::waiting, true, {{}, a, {}, {}, {}, {}}, false},
        {WorkStatus::needsDecision, true, {{}, a, {}, {}, {}, {}}, false},
        {WorkStatus::meetingRequired, false, {a, {}, {}, {}, {}, {}}, false},
        {WorkStatus::inMotion, false, {{}, {}, a, {}, {}, {}}, true},
        {WorkStatus::inMotion, true, {{}, {}, {}, a, {}, {}}, false},
        {WorkStatus::blocked, false, {{}, {}, a, {}, {}, {}}, false},
        {WorkStatus::recentlyUnblocked, false, {{}, {}, a, {}, {}, {}}, true},
        {WorkStatus::recentlyUnblocked, true, {{}, {}, {}, a, {}, {}}, false},
        {WorkStatus::complete, false, {{}, {}, {}, {}, a, {}}, false},
        {WorkStatus::complete, true, {{}, {}, {}, {}, {}, a}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.status)) + (c.blockerRecord ? " with blocker" : ""));
        // A new builder for each case keeps the blocker of one case out of the next.
        SnapshotBuilder builder;
        builder.add(task("work.a", c.status));
        if (c.blockerRecord) builder.block("work.a", blocker(BlockerKind::dependency, "API"));
        const auto snapshot = builder.build();
        EXPECT_EQ(layout(ProjectionFactory::boardColumns(snapshot, referenceNow)), c.expected);
        EXPECT_EQ(focusIDs(snapshot), c.focused ? a : Ids{});
    }
}

TEST(BoardColumns, AssumptionBlockingMovesACardAndItsResolutionFreesIt) {
    SnapshotBuilder builder;
    // The task has no blocker record of its own. It is blocked only because a challenged
    // assumption names it, and a soft challenge is already enough.
    builder.add(task("work.a", WorkStatus::inMotion))
        .add(assumption("assumption.a", AssumptionState::challenged(ChallengeType::soft), {WorkItemID("work.a")}));
    auto snapshot = builder.build();
    EXPECT_EQ(layout(ProjectionFactory::boardColumns(snapshot, referenceNow)),
              (Layout{{}, {}, {}, {"work.a"}, {}, {}}));
    EXPECT_EQ(focusIDs(snapshot), Ids{});

    // The built snapshot is edited in place and projected again. The card moves back without its
    // own status being touched, so blocking has to be worked out from the assumption's current
    // state on each call.
    snapshot.assumptions.at(AssumptionID("assumption.a")).state =
        AssumptionState::resolved(AssumptionResolutionOutcome::kept);
    EXPECT_EQ(layout(ProjectionFactory::boardColumns(snapshot, referenceNow)),
              (Layout{{}, {}, {"work.a"}, {}, {}, {}}));
    EXPECT_EQ(focusIDs(snapshot), Ids{"work.a"});
}

TEST(BoardColumns, OrderInsideColumnsAndExclusion) {
    SnapshotBuilder builder;
    // Tasks are added out of order, and work.a and work.c share a time, so neither insertion order
    // nor time alone gives the expected result. The newest comes first and the identifier settles
    // the tie: 500, then a and c at 100. The blocked half is sorted on its own, 900 before 10.
    builder.add(task("work.c", WorkStatus::inMotion, at(100)))
        .add(task("work.a", WorkStatus::recentlyUnblocked, at(100)))
        .add(task("work.new", WorkStatus::inMotion, at(500)))
        .add(task("work.heldOld", WorkStatus::inMotion, at(10)))
        .add(task("work.heldNew", WorkStatus::blocked, at(900)))
        .add(task("work.back", WorkStatus::backlog, at(1)))
        .block("work.heldOld", blocker(BlockerKind::review, "Review"))
        .block("work.heldNew", blocker(BlockerKind::review, "Review"));
    const auto snapshot = builder.build();

    const auto columns = ProjectionFactory::boardColumns(snapshot, referenceNow);
    EXPECT_EQ(layout(columns), (Layout{{"work.back"}, {}, {"work.new", "work.a", "work.c"},
                                       {"work.heldNew", "work.heldOld"}, {}, {}}));
    // The joined list puts the active cards before the blocked ones, so work.heldNew comes after
    // work.a although it was updated later.
    EXPECT_EQ(ids(columns[1].items()), (Ids{"work.new", "work.a", "work.c", "work.heldNew", "work.heldOld"}));
    EXPECT_EQ(focusIDs(snapshot), (Ids{"work.new", "work.a", "work.c"}));

    // The null argument is the collective context, passed only to reach the exclusion list behind
    // it. An excluded identifier that matches no task, here work.zz, changes nothing.
    const auto excluded =
        ProjectionFactory::boardColumns(snapshot, referenceNow, nullptr, {WorkItemID("work.a"), WorkItemID("work.zz")});
    EXPECT_EQ(layout(excluded), (Layout{{"work.back"}, {}, {"work.new", "work.c"}, {"work.heldNew", "work.heldOld"},
                                        {}, {}}));
}

// Tasks updated at the same moment go by identifier in code-point order of the composed
// text: plain ASCII identifiers may be compared as bytes, a decomposed one may not.
TEST(BoardColumns, TiesGoByComposedIdentifierText) {
    const std::string decomposed = "work.e\xCC\x81";  // "e" and a combining acute accent
    SnapshotBuilder builder;
    // Composed, the accented identifier ends in U+00E9, which comes after "f" (U+0066), so it goes
    // last. Compared as raw bytes it would begin with a plain "e" and land before work.f.
    for (const auto& id : Ids{"work.f", decomposed, "work.e", "work.ea"}) builder.add(task(id, WorkStatus::inMotion, at(100)));
    EXPECT_EQ(layout(ProjectionFactory::boardColumns(builder.build(), referenceNow)),
              (Layout{{}, {}, {"work.e", "work.ea", "work.f", decomposed}, {}, {}, {}}));
}

TEST(BoardColumns, FocusGroupTextsAndCardsWithoutOwnership) {
    SnapshotBuilder builder;
    builder.add(task("work.a", WorkStatus::inMotion));
    const auto groups = ProjectionFactory::focusGroups(builder.build(), referenceNow);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].id, WorkLane::inProgress);
    EXPECT_EQ(groups[0].title, "In Progress");
    EXPECT_EQ(groups[0].description, "Today's unblocked work. Move tasks to Done as you finish them.");
    // The card in the group must equal one made directly with the same time, so the focus list
    // adds nothing of its own to a card. The builder is built again here, which relies on build
    // leaving its contents in place.
    EXPECT_EQ(groups[0].items[0], ProjectionFactory::cardProjection(builder.build().workItems.at(WorkItemID("work.a")),
                                                                    builder.build(), referenceNow));
}

TEST(BoardColumns, CollectiveContextReachesTheCards) {
    // The parse result is dereferenced without a check, so the literal has to stay a valid UUID.
    const UUID viewer = *UUID::parse("11111111-1111-4111-8111-111111111111");
    CollectiveBoardContext context;
    context.viewerUserID = viewer;
    // Only work.a is given a responsibility; work.b stays without one to serve as the contrast.
    context.responsibilities.emplace(WorkItemID("work.a"), CountedResponsibility::claimed(viewer));
    SnapshotBuilder builder;
    builder.add(task("work.a", WorkStatus::inMotion)).add(task("work.b", WorkStatus::inMotion));
    const auto columns = ProjectionFactory::boardColumns(builder.build(), referenceNow, &context);
    ASSERT_EQ(columns[1].activeItems.size(), 2u);
    for (const auto& card : columns[1].activeItems) {
        SCOPED_TRACE(card.id.rawValue);
        // Passing a context is not enough to fill the collective part of a card. It appears only
        // where the context has an entry for that task.
        EXPECT_EQ(card.collective.has_value(), card.id == WorkItemID("work.a"));
    }
}

TEST(BoardColumns, JsonForm) {
    BoardColumnProjection column{WorkLane::inProgress, "In Progress", {}, {}};
    // The canonical form sorts its keys, so the order differs from that of the struct's fields.
    // Empty lists are written out instead of being left out.
    EXPECT_EQ(testing::canonicalJSON(column), R"({"activeItems":[],"blockedItems":[],"id":"inProgress","title":"In Progress"})");
    EXPECT_EQ(testing::roundTrip(column), column);
    // An empty string would mean that decoding succeeded. Both a missing blockedItems and an
    // unknown lane must be rejected, not filled in with a default.
    EXPECT_NE(testing::decodingFailure<BoardColumnProjection>(R"({"id":"done","title":"Done","activeItems":[]})"), "");
    EXPECT_NE(testing::decodingFailure<BoardColumnProjection>(
                  R"({"id":"later","title":"Done","activeItems":[],"blockedItems":[]})"),
              "");
}

}  // namespace board_columns_tests
}  // namespace dovede
