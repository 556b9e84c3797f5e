// The Vizaduze analytics over small event histories: score, replay rules, flow rows and
// their order, headline and waiting-on rows, and whole models.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"

#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "support/MomentumHistoryBuilder.hpp"

namespace dovede {
namespace momentum_analytics_tests {

namespace F = MomentumAnalyticsProjectionFactory;
using testing::momentum::day;
using testing::momentum::MomentumHistoryBuilder;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

const TimeZone utc = TimeZone::utc();
// The analysis date of most cases: day 10 at noon; the 7-day buckets are days 4 to 10.
const Instant now = day(10);

// The states of a row's cells from the oldest bucket to the one ending at the analysis date, so a
// test can compare a whole row at once.
std::vector<TaskFlowDayState> statesOf(const TaskFlowRow& row) {
    std::vector<TaskFlowDayState> states;
    for (const auto& cell : row.cells) states.push_back(cell.state);
    return states;
}

// Null when the task has no row, which several tests assert. The pointer leads into the caller's
// vector, so that vector has to outlive it; the tests keep the rows or the model in a local for
// this reason.
const TaskFlowRow* rowOf(const std::vector<TaskFlowRow>& rows, const std::string& id) {
    for (const auto& row : rows) {
        if (row.id == WorkItemID(id)) return &row;
    }
    return nullptr;
}

std::vector<std::string> idsOf(const std::vector<TaskFlowRow>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.id.rawValue);
    return ids;
}

// The percentage is the share of active tasks that are not blocked, rounded to the nearest whole:
// 1 blocked of 3 gives 66.7, so 67, and 5 blocked of 8 gives 37.5, so 38.
TEST(MomentumAnalyticsTest, ScoreCountsStatusesAndBlockers) {
    struct Case {
        int blocked;
        int active;
        int percentage;
    };
    for (const auto& [blocked, active, percentage] : std::vector<Case>{{1, 3, 67}, {1, 8, 88}, {5, 8, 38}, {0, 2, 100}}) {
        SnapshotBuilder builder;
        for (int index = 0; index < active; ++index) {
            // The first tasks, as many as are to be blocked, get the waiting status and no
            // blocker, so here the status alone makes a task count as blocked.
            builder.add(task(std::to_string(index), index < blocked ? WorkStatus::waiting : WorkStatus::inMotion));
        }
        const auto score = F::score(builder.build());
        EXPECT_EQ(score.percentage, percentage) << blocked << " of " << active;
        EXPECT_EQ(score.blockedTaskCount, blocked);
        EXPECT_EQ(score.activeTaskCount, active);
    }
    auto snapshot = SnapshotBuilder()
                        .add(task("moving", WorkStatus::inMotion))
                        .add(task("held", WorkStatus::inMotion))
                        .add(task("waiting", WorkStatus::waiting))
                        .add(task("done", WorkStatus::complete))
                        .build();
    snapshot.blockers[WorkItemID("held")] = testing::snapshots::blocker(BlockerKind::review, "r");
    snapshot.blockers[WorkItemID("done")] = testing::snapshots::blocker(BlockerKind::review, "r");
    // A blocker counts even while the status is in motion, but not on a completed task. Active are
    // "moving", "held" and "waiting"; blocked are "held" and "waiting"; one of three moves freely,
    // which gives 33.
    EXPECT_EQ(F::score(snapshot), (MomentumScoreProjection{33, 2, 3}));
    // With no active task there is nothing to divide by, and the score is 100 rather than 0.
    EXPECT_EQ(F::score(SnapshotBuilder().add(task("done", WorkStatus::complete)).build()),
              (MomentumScoreProjection{100, 0, 0}));
}

// The last score is compared with the nearest earlier one that differs from it, and the delta
// carries that earlier score. In 60, 40, 60 this is 40, so the trend rises although it ends where
// it began. Equal scores, a single point and no points at all are steady.
TEST(MomentumAnalyticsTest, DeltaComparesWithTheLatestDifferentPoint) {
    const auto trend = [](std::vector<int> scores) {
        std::vector<MomentumTrendPoint> points;
        // Only the score matters to the delta, so the dates stay at their defaults and the counts
        // at zero.
        for (int score : scores) points.push_back(MomentumTrendPoint{{}, {}, score, 0, 0});
        return points;
    };
    EXPECT_EQ(F::delta(trend({50, 60, 60, 60})), MomentumDelta::rising(50));
    EXPECT_EQ(F::delta(trend({70, 60, 60})), MomentumDelta::falling(70));
    EXPECT_EQ(F::delta(trend({60, 40, 60})), MomentumDelta::rising(40));
    EXPECT_EQ(F::delta(trend({60, 60, 60})), MomentumDelta::steady());
    EXPECT_EQ(F::delta(trend({60})), MomentumDelta::steady());
    EXPECT_EQ(F::delta(trend({})), MomentumDelta::steady());
}

// Buckets end at noon, and an event counts from the first bucket whose date is not before it. The
// seven cells stand for days 4 to 10, so noon on day 6 starts at the third cell and a minute later
// at the fourth.
TEST(MomentumAnalyticsTest, ReplayPutsEventsIntoTheirBuckets) {
    MomentumHistoryBuilder history;
    // Exactly at the bucket date of day 6: in that bucket.
    history.create("on-date", day(6));
    // A minute after it: the next bucket.
    history.create("after", day(6, 12, 1));
    // After the analysis date: the last bucket only.
    history.create("late", day(11));
    const auto rows = F::flowRows(history.snapshot(), MomentumTimeRange::sevenDays, now, utc);
    using S = TaskFlowDayState;
    const std::vector<S> onDate{S::notStarted, S::notStarted, S::moving, S::moving, S::moving, S::moving, S::moving};
    const std::vector<S> after{S::notStarted, S::notStarted, S::notStarted, S::moving, S::moving, S::moving, S::moving};
    std::vector<S> late(7, S::notStarted);
    late.back() = S::moving;
    EXPECT_EQ(statesOf(*rowOf(rows, "on-date")), onDate);
    EXPECT_EQ(statesOf(*rowOf(rows, "after")), after);
    EXPECT_EQ(statesOf(*rowOf(rows, "late")), late);
    // The event of day 11 is taken into the last bucket without moving its date, which stays the
    // analysis date.
    EXPECT_EQ(rowOf(rows, "late")->cells.back().date, now);
}

TEST(MomentumAnalyticsTest, EqualMomentsReplayInTheOrderOfTheirIdentifiers) {
    // Logged as "b" then "a" at one moment: "a" (complete) applies first, "b" (waiting)
    // last, whatever the log says.
    MomentumHistoryBuilder history;
    history.create("t", day(5));
    history.push(WorkspaceEvent::ItemMoved{WorkspaceEventID("event-b"), WorkspaceCommandID("c-b"), day(6),
                                           WorkItemID("t"), WorkStatus::waiting});
    history.push(WorkspaceEvent::ItemMoved{WorkspaceEventID("event-a"), WorkspaceCommandID("c-a"), day(6),
                                           WorkItemID("t"), WorkStatus::complete});
    const auto model = F::analytics(history.snapshot(), MomentumTimeRange::sevenDays, now, utc, std::nullopt);
    // One active task, and it is blocked. Had the log order been followed, the completion would
    // have come last and left no active task, with a score of 100.
    EXPECT_EQ(model.currentScore, (MomentumScoreProjection{0, 1, 1}));
    ASSERT_EQ(model.flowRows.size(), 1u);
    EXPECT_EQ(model.flowRows[0].cells.back().state, TaskFlowDayState::stalled);
}

TEST(MomentumAnalyticsTest, EmptyHistoriesGiveEmptyAnalytics) {
    for (const auto range : {MomentumTimeRange::sevenDays, MomentumTimeRange::oneMonth}) {
        // No analysis date is passed and the snapshot has no events to take one from, so the
        // buckets end at the fallback date. The trend still has its full number of points.
        const auto model = F::analytics(WorkspaceSnapshot::empty(), range, std::nullopt, utc, std::nullopt);
        ASSERT_EQ(model.momentumTrend.size(), static_cast<std::size_t>(bucketCount(range)));
        EXPECT_EQ(model.momentumTrend.back().date, WorkspaceAnalysisDate::fallback);
        for (const auto& point : model.momentumTrend) EXPECT_EQ(point.scorePercentage, 100);
        EXPECT_EQ(model.headline, MomentumHeadline{MomentumHeadline::NoActiveTasks{}});
        EXPECT_EQ(model.delta, MomentumDelta::steady());
        EXPECT_TRUE(model.flowRows.empty());
        EXPECT_TRUE(model.waitingOn.empty());
        EXPECT_EQ(model.assumptionsAwaitingCall, 0);
    }
    // Reduced fields without a history count for nothing: only the replay does.
    const auto unreplayed = SnapshotBuilder().add(task("t", WorkStatus::waiting)).build();
    // F::score reads the snapshot's fields and counts a waiting task like this one, as the score
    // test shows. The analytics are built from the event log instead, and that is empty here.
    const auto model = F::analytics(unreplayed, MomentumTimeRange::sevenDays, now, utc, std::nullopt);
    EXPECT_EQ(model.currentScore, MomentumScoreProjection{});
    EXPECT_TRUE(model.flowRows.empty());
    EXPECT_EQ(model.headline, MomentumHeadline{MomentumHeadline::NoActiveTasks{}});
}

// Each task stands for one kind of row or wording. In a block the first date is when the event
// happened and the last, optional one is since when the stall holds; the wording and the order use
// the second. The window starts with the bucket of day 4.
TEST(MomentumAnalyticsTest, FlowRowsKeepTasksOpenAtTheWindowStartAndWordTheirStalls) {
    MomentumHistoryBuilder history;
    history.person("ana", "Ana", day(0));
    history.create("done-before", day(1)).move("done-before", day(2), WorkStatus::complete);
    // Edited inside the window but complete before it: no row all the same.
    history.create("done-edited", day(1)).move("done-edited", day(2), WorkStatus::complete);
    history.block("done-edited", day(6), BlockerKind::review);
    history.create("done-inside", day(1)).move("done-inside", day(7), WorkStatus::complete);
    // Stalled since day 0, ten days before the analysis date, so the row says it stalled before
    // the window instead of naming a weekday, and it sorts first.
    history.create("before-window", day(1)).block("before-window", day(1), BlockerKind::decision, std::nullopt, day(0));
    // The event has a date but the stall is given none, so the row names no day and no length, and
    // it sorts after the dated stalls.
    history.create("undated", day(3)).block("undated", day(9), BlockerKind::review);
    history.create("today", day(3)).block("today", day(10, 8), BlockerKind::review, std::nullopt, day(10, 8));
    history.create("ana-dep", day(3)).block("ana-dep", day(7), BlockerKind::dependency, "ana", day(7));
    // No blocker here: the status alone makes the stall, and the wording comes from the status.
    history.create("status", day(3)).move("status", day(8), WorkStatus::needsDecision);
    history.create("moving", day(3));
    const auto rows = F::flowRows(history.snapshot(), MomentumTimeRange::sevenDays, now, utc);

    EXPECT_EQ(rowOf(rows, "done-before"), nullptr);
    EXPECT_EQ(rowOf(rows, "done-edited"), nullptr);
    // Dated stalls oldest first, then undated ones, then moving tasks, then completed ones.
    EXPECT_EQ(idsOf(rows), (std::vector<std::string>{"before-window", "ana-dep", "today", "undated", "status",
                                                     "moving", "done-inside"}));
    EXPECT_EQ(rowOf(rows, "before-window")->stall->annotation,
              "Stalled before this window \u2014 decision needed \u00B7 10 days");
    // The escapes around the name are the Unicode isolate characters, which keep a name written in
    // the other direction from reordering the rest of the sentence. Day 7 is a Friday, three days
    // before the analysis date.
    EXPECT_EQ(rowOf(rows, "ana-dep")->stall->annotation, "Stalled Friday \u2014 dependency on \u2068Ana\u2069 \u00B7 3 days");
    EXPECT_EQ(rowOf(rows, "today")->stall->annotation, "Stalled today \u2014 review needed");
    EXPECT_EQ(rowOf(rows, "undated")->stall->annotation, "Stalled \u2014 review needed");
    EXPECT_EQ(rowOf(rows, "status")->stall->annotation, "Stalled \u2014 waiting on a decision");
    EXPECT_TRUE(rowOf(rows, "before-window")->stall->stalledBeforeWindow);
    // The plain name is kept beside the sentence, without the isolate characters.
    EXPECT_EQ(rowOf(rows, "ana-dep")->stall->ownerName, "Ana");
    // F::flowRows is called without a viewer, so no stall can belong to one.
    EXPECT_FALSE(rowOf(rows, "ana-dep")->stall->ownedByViewer);
    EXPECT_FALSE(rowOf(rows, "moving")->stall.has_value());
}

TEST(MomentumAnalyticsTest, OnlyAFutureResolvingMeetingReleasesAStall) {
    MomentumHistoryBuilder history;
    history.create("t", day(3)).block("t", day(4), BlockerKind::meeting, std::nullopt, day(4));
    history.create("u", day(3)).block("u", day(4), BlockerKind::meeting, std::nullopt, day(4));
    // The analysis date is noon, so a meeting at 11 on the same day is already over and can
    // release nothing.
    history.meeting("m-past", "Kickoff", day(10, 11), {WorkItemID("t")}, day(5));
    history.meeting("m-drag", "Status", day(11), {WorkItemID("t")}, day(5), MeetingMomentumEffect::causingDrag);
    history.meeting("m-late", "Review", day(13), {WorkItemID("t")}, day(5));
    // Logged last but held before "m-late", so the meeting is chosen by its own date and not by
    // its place in the log. It is the next day, hence "tomorrow" in the note.
    history.meeting("m-next", "Design review", day(11, 9), {WorkItemID("t")}, day(5));
    const auto rows = F::flowRows(history.snapshot(), MomentumTimeRange::sevenDays, now, utc);
    EXPECT_EQ(rowOf(rows, "t")->stall->releasingMeetingTitle, "Design review");
    EXPECT_EQ(rowOf(rows, "t")->stall->releaseNote, "Design review tomorrow should release this");
    // "u" has the same kind of blocker since the same day but no meeting linked to it, so there is
    // no note.
    EXPECT_EQ(rowOf(rows, "u")->stall->releaseNote, std::nullopt);
}

// The four stalls hold since the same day, so the date cannot order them. "z" comes first by its
// title, and the three of one title follow by identifier, though they were created as c, a, b.
TEST(MomentumAnalyticsTest, EqualStallsSortByTitleThenIdentifier) {
    MomentumHistoryBuilder history;
    for (const auto* id : {"c", "a", "b"}) {
        history.create(id, day(3), WorkStatus::inMotion, "Same title");
        history.block(id, day(5), BlockerKind::review, std::nullopt, day(5));
    }
    history.create("z", day(3), WorkStatus::inMotion, "Another").block("z", day(5), BlockerKind::review, std::nullopt, day(5));
    const auto rows = F::flowRows(history.snapshot(), MomentumTimeRange::sevenDays, now, utc);
    EXPECT_EQ(idsOf(rows), (std::vector<std::string>{"z", "a", "b", "c"}));
}

TEST(MomentumAnalyticsTest, HeadlineNamesTheOldestStall) {
    // Makes a row with just what the headline needs: a title and a stall with or without a date.
    // The cause is a status, so no holder has to be made up.
    const auto stalled = [](std::string id, std::optional<Instant> on) {
        TaskFlowRow row;
        row.id = WorkItemID(id);
        row.title = id;
        TaskFlowStall stall;
        stall.cause = TaskFlowStall::StatusCause{WorkStatus::waiting};
        stall.stalledOn = on;
        row.stall = stall;
        return row;
    };
    // The names give the days waited until day 10, and the rows are not in order of age: the
    // oldest comes last, after one without a date. The headline therefore has to search the rows
    // and cannot take the first.
    const std::vector<TaskFlowRow> rows{stalled("five", day(5)), stalled("three", day(7)), stalled("none", std::nullopt),
                                        stalled("nine", day(1))};
    const auto headline = F::headline(rows, MomentumScoreProjection{50, 4, 8}, 0);
    const auto* stuck = std::get_if<MomentumHeadline::Stuck>(&headline.value);
    // Stops the test if the headline is of another kind, because the lines below dereference the
    // pointer.
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->count, 4);
    EXPECT_EQ(stuck->oldest.stalledOn, day(1));
    // Having no active task is decided first: neither the stalled rows nor the 3 tasks waiting on
    // the viewer change the headline.
    EXPECT_EQ(F::headline(rows, MomentumScoreProjection{100, 0, 0}, 3), MomentumHeadline{MomentumHeadline::NoActiveTasks{}});
    // With no stalled row left, tasks waiting on the viewer come before the message that all are
    // moving, which is given when their number is zero.
    EXPECT_EQ(F::headline({}, MomentumScoreProjection{100, 0, 2}, 2),
              MomentumHeadline{MomentumHeadline::AllWaitingOnYou{2}});
    EXPECT_EQ(F::headline({}, MomentumScoreProjection{100, 0, 2}, 0), MomentumHeadline{MomentumHeadline::AllMoving{2}});
}

TEST(MomentumAnalyticsTest, WaitingOnGroupsByHolderAndOrdersByCountThenName) {
    MomentumHistoryBuilder history;
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"ana", "Ana"}, {"bea", "Bea"}, {"cid", "Cid"}, {"me", "Me"}}) {
        history.person(id, name, day(0));
    }
    int count = 0;
    // Makes a new task for each call, numbered by the shared counter, and blocks it with the given
    // holder. Without a date the blocker still counts for its holder but not toward the average
    // wait.
    const auto blocked = [&](std::string owner, BlockerKind kind, std::optional<Instant> since = std::nullopt) {
        const std::string id = "t" + std::to_string(++count);
        history.create(id, day(1)).block(id, day(2), kind, owner, since);
    };
    blocked("ana", BlockerKind::review, day(9));
    blocked("ana", BlockerKind::dependency, day(8));
    blocked("ana", BlockerKind::review);
    blocked("bea", BlockerKind::review);
    blocked("bea", BlockerKind::review);
    blocked("bea", BlockerKind::review);
    blocked("cid", BlockerKind::decision);
    blocked("cid", BlockerKind::decision);
    blocked("cid", BlockerKind::decision);
    blocked("cid", BlockerKind::decision);
    blocked("me", BlockerKind::review);
    // No person "ghost" was recorded, so this blocker has no one to be shown under and goes to the
    // unassigned row.
    blocked("ghost", BlockerKind::review);
    // Blocked by its status, with no blocker and so no holder. It is the second entry of the
    // unassigned row.
    history.create("status", day(1), WorkStatus::blocked);
    const auto snapshot = history.snapshot();
    const auto rows = F::waitingOn(snapshot, now, utc, PersonID("me"));
    // Four rows: the viewer's own blocker is left out. Cid has 4, Ana and Bea have 3 each and are
    // ordered by name, and the unassigned row comes last with 2.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name(), "Cid");
    EXPECT_EQ(rows[0].detail(), "4 decisions");
    EXPECT_EQ(rows[1].name(), "Ana");
    // Two reviews and a dependency share no kind, so none is given. Bea's three are all reviews.
    EXPECT_EQ(rows[1].commonKind, std::nullopt);
    // Waits of 1 and 2 days average to 1.
    EXPECT_EQ(rows[1].averageWaitingDays, 1);
    EXPECT_EQ(rows[2].name(), "Bea");
    EXPECT_EQ(rows[2].commonKind, BlockerKind::review);
    EXPECT_TRUE(rows[3].isUnassigned());
    EXPECT_EQ(rows[3].blockerCount, 2);
    // One of the two is a review and the other is a bare status with no kind, so they have nothing
    // in common to name.
    EXPECT_EQ(rows[3].commonKind, std::nullopt);
    // Without a viewer the viewer's own blocker shows under its holder.
    const auto all = F::waitingOn(snapshot, now, utc, std::nullopt);
    EXPECT_TRUE(std::ranges::any_of(all, [](const WaitingOnRow& row) { return row.name() == "Me"; }));
}

TEST(MomentumAnalyticsTest, TasksWaitingOnTheViewerLeaveTheFlowRows) {
    MomentumHistoryBuilder history;
    history.person("me", "Me", day(0)).person("ana", "Ana", day(0)).person("bea", "Bea", day(0));
    // The viewer is among the affected and "bea" is listed twice. Neither may be counted in the
    // annotation, which should find two other people and read as one name and 1 more.
    history.create("out", day(1), WorkStatus::inMotion, "", {PersonID("me"), PersonID("bea"), PersonID("ana"), PersonID("bea")});
    history.block("out", day(6), BlockerKind::review, "me", day(6));
    // Only the viewer is affected, so nobody else is waiting. The task stays an ordinary stalled
    // row, worded as the viewer's own.
    history.create("mine-only", day(1), WorkStatus::inMotion, "", {PersonID("me")});
    history.block("mine-only", day(6), BlockerKind::decision, "me", day(6));
    history.create("done", day(1), WorkStatus::inMotion, "", {PersonID("ana")});
    history.block("done", day(6), BlockerKind::review, "me").move("done", day(7), WorkStatus::complete);
    history.create("free", day(1));
    const auto snapshot = history.snapshot();
    // "mine-only" affects no one but the viewer, "done" is complete and "free" has no blocker,
    // which leaves "out".
    EXPECT_EQ(F::outboundItemIDs(snapshot, PersonID("me")), std::unordered_set<WorkItemID>{WorkItemID("out")});

    const auto model = F::analytics(snapshot, MomentumTimeRange::sevenDays, now, utc, PersonID("me"));
    EXPECT_EQ(rowOf(model.flowRows, "out"), nullptr);
    ASSERT_NE(rowOf(model.flowRows, "mine-only"), nullptr);
    EXPECT_EQ(rowOf(model.flowRows, "mine-only")->stall->annotation, "Stalled Thursday \u2014 your decision \u00B7 4 days");
    ASSERT_EQ(model.waitingOnYouRows.size(), 1u);
    EXPECT_EQ(model.waitingOnYouRows[0].stall->annotation, "Stalled Thursday \u2014 your review \u00B7 affects \u2068Ana\u2069 + 1");
    EXPECT_TRUE(model.hasWaitingOnYou());

    // Without a viewer the same history has no rows waiting on anyone, so "out" comes back as a
    // flow row and no stall counts as the viewer's own.
    const auto anonymous = F::analytics(snapshot, MomentumTimeRange::sevenDays, now, utc, std::nullopt);
    EXPECT_NE(rowOf(anonymous.flowRows, "out"), nullptr);
    EXPECT_TRUE(anonymous.waitingOnYouRows.empty());
    EXPECT_FALSE(rowOf(anonymous.flowRows, "mine-only")->stall->ownedByViewer);
}

TEST(MomentumAnalyticsTest, WholeModelOfASmallProject) {
    MomentumHistoryBuilder history;
    history.person("ana", "Ana", day(0));
    history.create("a", day(4, 8), WorkStatus::inMotion, "Launch plan");
    history.create("b", day(4, 8), WorkStatus::inMotion, "Budget");
    history.block("a", day(8, 9), BlockerKind::review, "ana", day(8, 9));
    history.move("b", day(9, 9), WorkStatus::complete);
    // The assumption is built by a lambda called on the spot, so that its fields can be set inside
    // the event. It expires on day 20, after the analysis date.
    history.push(WorkspaceEvent::AssumptionCreated{history.nextID(), history.nextCommand(), day(5), [] {
                                                       Assumption assumption;
                                                       assumption.id = AssumptionID("as");
                                                       assumption.title = "Vendors answer";
                                                       assumption.createdAt = day(5);
                                                       assumption.expiresAt = day(20);
                                                       assumption.state = AssumptionState::challenged(ChallengeType::soft);
                                                       return assumption;
                                                   }()});
    const auto model = F::analytics(history.snapshot(), MomentumTimeRange::sevenDays, now, utc, std::nullopt);

    std::vector<int> scores;
    for (const auto& point : model.momentumTrend) scores.push_back(point.scorePercentage);
    // Both tasks move from the noon of day 4 until day 7. On day 8 "a" is blocked, one of two, so
    // 50. On day 9 "b" completes and leaves "a" as the one active task, blocked, so 0. The delta
    // skips the equal 0 before the last and compares with 50.
    EXPECT_EQ(scores, (std::vector<int>{100, 100, 100, 100, 50, 0, 0}));
    EXPECT_EQ(model.currentScore, (MomentumScoreProjection{0, 1, 1}));
    EXPECT_EQ(model.delta, MomentumDelta::falling(50));
    EXPECT_EQ(model.deltaSummary(), "0% \u00B7 down from 50%");
    EXPECT_EQ(model.deltaCauseSummary(), "The dip is Launch plan stalling.");
    EXPECT_EQ(idsOf(model.flowRows), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(model.headline.sentence().emphasis, "One task is stuck.");
    EXPECT_EQ(model.headline.sentence().remainder, "It's waited 2 days on a review by \u2068Ana\u2069.");
    ASSERT_EQ(model.waitingOn.size(), 1u);
    EXPECT_EQ(model.waitingOn[0].detail(), "1 review \u00B7 2 days");
    EXPECT_EQ(model.assumptionsAwaitingCallLabel(), "1 assumption awaiting your call");
    // The month model replays the same history into 30 buckets.
    const auto month = F::analytics(history.snapshot(), MomentumTimeRange::oneMonth, now, utc, std::nullopt);
    EXPECT_EQ(month.momentumTrend.size(), 30u);
    EXPECT_EQ(month.flowRows[0].cells.size(), 30u);
    // Both ranges end at the same analysis date, so the current score cannot depend on how far
    // back the window goes.
    EXPECT_EQ(month.currentScore, model.currentScore);
}

// Two members named "Ann Rivera" and a person of no account named "Ann  Rivera": the
// waiting-on rows and the stalled rows' holders name each apart, and no one else changes.
TEST(MomentumAnalytics, PeopleOfOneNameAreNamedApartInTheRowsThatNameThem) {
    const std::vector<std::pair<std::string, std::string>> people = {
        {"person.ann", "Ann Rivera"}, {"person.annr", "Ann Rivera"}, {"person.local", "Ann  Rivera"}, {"person.cy", "Cy"}};
    // "person.cy" has no entry, which means the name is shared with no one and has to stay as it
    // is. The third name has two spaces, kept in its replacement.
    const std::unordered_map<PersonID, std::string> apart = {
        {PersonID("person.ann"), "Ann Rivera (ann@example.com)"},
        {PersonID("person.annr"), "Ann Rivera (ann.r@example.com)"},
        {PersonID("person.local"), "Ann  Rivera (not a member)"},
    };
    MomentumAnalyticsProjection model;
    for (const auto& [id, name] : people) {
        WaitingOnRow row;
        row.party = WaitingOnRow::Person{PersonID(id), name};
        model.waitingOn.push_back(row);
        TaskFlowRow flow;
        flow.id = WorkItemID("work." + id);
        TaskFlowStall stall;
        stall.ownerID = PersonID(id);
        stall.ownerName = name;
        flow.stall = stall;
        model.flowRows.push_back(flow);
    }
    // The same rows are used a second time, so the loop below checks the three lists that name a
    // holder, each at the person's index.
    model.waitingOnYouRows = model.flowRows;
    const auto named = F::withNamesApart(model, apart);
    for (std::size_t index = 0; index < people.size(); ++index) {
        const PersonID id(people[index].first);
        SCOPED_TRACE(id.rawValue);
        const std::string expected = apart.contains(id) ? apart.at(id) : people[index].second;
        EXPECT_EQ(named.waitingOn[index].name(), expected);
        EXPECT_EQ(named.flowRows[index].stall->ownerName, expected);
        EXPECT_EQ(named.waitingOnYouRows[index].stall->ownerName, expected);
    }
    // An empty map changes nothing, so a workspace with no shared names gets back an equal model.
    EXPECT_EQ(F::withNamesApart(model, {}), model);
}

SharedWorkspaceMember annMember(std::string email, std::string personID) {
    SharedWorkspaceMember made;
    made.email = std::move(email);
    made.displayName = "Ann Rivera";
    made.personID = PersonID(std::move(personID));
    return made;
}

// The headline and the flow rows' annotations are sentences made with the holder's name:
// made from a real history, the person of no account holding the oldest stall is named
// apart in the headline and in her row, as the member holding another is in hers, and the
// others a task waiting on the viewer affects are named apart in its annotation.
TEST(MomentumAnalytics, TheHeadlineAndAnnotationsNamePeopleOfOneNameApart) {
    MomentumHistoryBuilder history;
    history.person("ann", "Ann Rivera", day(0))
        .person("annr", "Ann Rivera", day(0))
        .person("local", "Ann  Rivera", day(0))
        .person("me", "Me", day(0));
    // The holder here has no entry among the members below, so the replacement text says so. The
    // stall began on day 2, before the window and earlier than "newer", which puts this person in
    // the headline.
    history.create("oldest", day(1), WorkStatus::inMotion, "Oldest").block("oldest", day(2), BlockerKind::review, "local", day(2));
    history.create("newer", day(1), WorkStatus::inMotion, "Newer").block("newer", day(8), BlockerKind::meeting, "annr", day(8));
    history.create("out", day(1), WorkStatus::inMotion, "Out", {PersonID("me"), PersonID("local")})
        .block("out", day(6), BlockerKind::review, "me", day(6));
    const WorkspaceSnapshot snapshot = history.snapshot();
    const std::vector<SharedWorkspaceMember> members = {annMember("ann@example.com", "ann"),
                                                        annMember("ann.r@example.com", "annr"),
                                                        annMember("me@example.com", "me")};
    const auto apart = PersonNamePresentation::Names(snapshot.people, members).toldApartTexts();
    // The model is made with the plain names first, and the names are told apart in a second step.
    // That step has to word the sentences again, since the names are already inside them.
    const auto model = F::analytics(snapshot, MomentumTimeRange::sevenDays, now, utc, PersonID("me"));
    const auto named = F::withNamesApart(model, apart, &snapshot);
    // Wraps a name as the sentences do, so the expected texts need not spell out the isolate
    // characters.
    const auto isolated = [](std::string_view name) { return IsolatedText::bounded(name); };

    // The first model still has the plain name after the renaming, so the change was made in the
    // returned copy.
    EXPECT_EQ(model.headline.sentence().remainder, "The oldest has waited 8 days on a review by " + isolated("Ann  Rivera") + ".");
    EXPECT_EQ(named.headline.sentence().remainder,
              "The oldest has waited 8 days on a review by " + isolated("Ann  Rivera (not a member)") + ".");
    EXPECT_EQ(rowOf(named.flowRows, "oldest")->stall->annotation,
              "Stalled before this window \u2014 review with " + isolated("Ann  Rivera (not a member)") + " \u00B7 8 days");
    EXPECT_EQ(rowOf(named.flowRows, "newer")->stall->annotation,
              "Stalled Saturday \u2014 meeting with " + isolated("Ann Rivera (ann.r@example.com)") + " \u00B7 2 days");
    ASSERT_EQ(named.waitingOnYouRows.size(), 1u);
    // The person named here is affected by the task and does not hold it; the holder is the
    // viewer. This is the text for which the snapshot is passed along.
    EXPECT_EQ(named.waitingOnYouRows[0].stall->annotation,
              "Stalled Thursday \u2014 your review \u00B7 affects " + isolated("Ann  Rivera (not a member)"));
    // Without the snapshot the rows' holders are still named apart; with no one to tell
    // apart the model is as made.
    EXPECT_EQ(F::withNamesApart(model, apart).headline, named.headline);
    EXPECT_EQ(F::withNamesApart(model, {}, &snapshot), model);
}

}  // namespace momentum_analytics_tests
}  // namespace dovede
