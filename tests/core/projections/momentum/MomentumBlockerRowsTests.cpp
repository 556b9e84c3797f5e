// The blocker tabs and team pressure: the local estimate over the current snapshot and
// the rows made from the server's momentum answer.
#include <gtest/gtest.h>

#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "support/MomentumHistoryBuilder.hpp"

namespace dovede {
namespace momentum_blocker_rows_tests {

namespace F = MomentumAnalyticsProjectionFactory;
using testing::momentum::day;
using testing::snapshots::blocker;
using testing::snapshots::person;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

const TimeZone utc = TimeZone::utc();
// Waits and meeting starts are measured against this instant. A blocker dated day(5) has waited 5
// days, while one dated day(10, 8) falls earlier on the same day and has waited under a day.
const Instant now = day(10);

// Downstream ids are appended as d0, d1 and so on, while the affected people replace whatever the
// item had. The tests add no tasks under those ids, so the count comes from the item's own list:
// two links read "Blocks 2 downstream tasks" with neither target in the snapshot.
WorkItem withLinks(WorkItem item, int downstream, std::vector<PersonID> affected = {}) {
    for (int index = 0; index < downstream; ++index) item.downstreamIDs.push_back(WorkItemID("d" + std::to_string(index)));
    item.affectedPersonIDs = std::move(affected);
    return item;
}

// The result points into the caller's vector, which must outlive it and stay unchanged. An id with
// no row gives nullptr, which is how a test shows that a task was left out.
const MomentumBlockerRow* rowOf(const std::vector<MomentumBlockerRow>& rows, const std::string& id) {
    for (const auto& row : rows) {
        if (row.id == WorkItemID(id)) return &row;
    }
    return nullptr;
}

// The tasks differ by a few inputs each, so a score can be traced to its cause: a bare dependency
// blocker gives 0.2, one downstream link lifts that to 0.5, and a stalled status with no blocker
// record gives 0.15.
TEST(MomentumBlockerRowsTest, LocalImpactScoresAndWording) {
    auto snapshot = SnapshotBuilder()
                        .add(person("p1", "Ana Lima"))
                        .add(person("p2", "Bea"))
                        .add(task("plain", WorkStatus::inMotion))
                        .add(withLinks(task("one-down", WorkStatus::inMotion), 1))
                        .add(withLinks(task("heavy", WorkStatus::inMotion), 2, {PersonID("p1"), PersonID("p2"), PersonID("ghost")}))
                        .add(task("status", WorkStatus::needsDecision))
                        .add(task("done", WorkStatus::complete))
                        .build();
    snapshot.blockers[WorkItemID("plain")] = blocker(BlockerKind::dependency, "r");
    snapshot.blockers[WorkItemID("one-down")] = blocker(BlockerKind::dependency, "r");
    snapshot.blockers[WorkItemID("heavy")] = blocker(BlockerKind::decision, "Sign-off", PersonID("p1"), day(5));
    // A blocker record can outlast the work it held up. The task is complete, so this entry must
    // yield no row.
    snapshot.blockers[WorkItemID("done")] = blocker(BlockerKind::review, "r");
    // Reason and title are both blank and no task is stored under the id used below, so the row
    // has no text of its own and must fall back to the private wording.
    auto hidden = blocker(BlockerKind::review, "  ");
    hidden.title = "  ";
    snapshot.blockers[WorkItemID("private")] = hidden;
    // The link runs from the follow-up to the task it serves: plain is the key, and heavy, the
    // value, is the row that gains "Follow-up task exists".
    snapshot.unblockingLinks[WorkItemID("plain")] = WorkItemID("heavy");

    // Without a viewer no blocker can count as the viewer's own, so the whole list lands in
    // tasksBlockingYou.
    const auto local = F::localMomentum(snapshot, now, utc, std::nullopt);
    EXPECT_TRUE(local.tasksYoureBlocking.empty());
    const auto& rows = local.tasksBlockingYou;
    // Four blockers on unfinished or unknown tasks (plain, one-down, heavy, private) and the
    // status task make five rows. The assertion ends the test on a wrong count, before the lookups
    // below are dereferenced.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rowOf(rows, "done"), nullptr);
    EXPECT_DOUBLE_EQ(rowOf(rows, "plain")->impactScore, 0.2);
    EXPECT_EQ(rowOf(rows, "plain")->impactBand, MomentumImpactBand::low);
    EXPECT_DOUBLE_EQ(rowOf(rows, "one-down")->impactScore, 0.5);
    EXPECT_EQ(rowOf(rows, "one-down")->impactBand, MomentumImpactBand::medium);
    const auto* heavy = rowOf(rows, "heavy");
    EXPECT_NEAR(heavy->impactScore, 0.98, 1e-9);
    EXPECT_EQ(heavy->impactBand, MomentumImpactBand::high);
    // Three people are affected, but ghost is not in the snapshot, so the label counts two. The
    // wait runs from day 5 to day 10. The order of the labels is part of what is checked.
    EXPECT_EQ(heavy->reasonLabels, (std::vector<std::string>{"Blocks 2 downstream tasks", "Affects 2 visible people",
                                                             "Decision needed", "Waiting 5 days",
                                                             "Follow-up task exists"}));
    EXPECT_EQ(heavy->ownerName, "Ana Lima");
    EXPECT_EQ(heavy->waitingLabel, "5 days");
    EXPECT_EQ(heavy->nextActionTitle, "Get the decision path clear");
    // This row exists because of the task's status alone. There is no blocker record behind it,
    // hence no kind to report and nothing to clear.
    const auto* status = rowOf(rows, "status");
    EXPECT_DOUBLE_EQ(status->impactScore, 0.15);
    EXPECT_EQ(status->reasonLabels, (std::vector<std::string>{"Visible stalled work"}));
    EXPECT_EQ(status->nextActionTitle, "Clarify the decision");
    EXPECT_FALSE(status->canClearBlocker);
    EXPECT_EQ(status->blockerKind, std::nullopt);
    const auto* privateRow = rowOf(rows, "private");
    EXPECT_EQ(privateRow->title, "Private linked task");
    EXPECT_FALSE(privateRow->hasVisibleTask);
    EXPECT_EQ(privateRow->downstreamCount, 0);
    // Highest impact first.
    EXPECT_EQ(rows.front().id, WorkItemID("heavy"));
    // The private row counts here too. Categories are gathered across the rows: the review
    // category comes from the private blocker, and the long wait from heavy's five days.
    EXPECT_EQ(local.teamPressure.stalledVisibleCount, 5);
    EXPECT_EQ(local.teamPressure.reasonCategories,
              (std::vector<std::string>{"Decision waits", "Review queue", "Dependency waits", "Downstream work at risk",
                                        "Long waits"}));
    // The viewer's own blockers move to the other tab.
    const auto mine = F::localMomentum(snapshot, now, utc, PersonID("p1"));
    // Ana owns the blocker on heavy, so with her as viewer that row changes lists and the five
    // rows split into 1 and 4.
    ASSERT_EQ(mine.tasksYoureBlocking.size(), 1u);
    EXPECT_EQ(mine.teamPressure.tasksYoureBlockingCount, 1);
    EXPECT_EQ(mine.teamPressure.tasksBlockingYouCount, 4);
}

TEST(MomentumBlockerRowsTest, LocalMeetingsWaitsAndTitleOrder) {
    // Beta is added before alpha, so the order expected at the end cannot come from the order of
    // insertion.
    auto snapshot = SnapshotBuilder()
                        .add(task("b", WorkStatus::inMotion, now, "Beta"))
                        .add(task("a", WorkStatus::inMotion, now, "alpha"))
                        .add(task("m", WorkStatus::inMotion, now, "Meet"))
                        .add(task("n", WorkStatus::inMotion, now, "Meet later"))
                        .build();
    snapshot.blockers[WorkItemID("a")] = blocker(BlockerKind::review, "r");
    snapshot.blockers[WorkItemID("b")] = blocker(BlockerKind::review, "r");
    snapshot.blockers[WorkItemID("m")] = blocker(BlockerKind::meeting, "r", std::nullopt, day(10, 8));
    snapshot.blockers[WorkItemID("n")] = blocker(BlockerKind::meeting, "r");
    // A meeting bears on a blocked task when its effect is resolvingBlocker and the task is among
    // its related items. This one starts exactly at now, the earliest start shown to count as
    // still ahead.
    auto starting = testing::snapshots::meeting("now", "Sync", now);
    starting.effect = MeetingMomentumEffect::resolvingBlocker;
    starting.relatedItemIDs = {WorkItemID("m")};
    // One minute before now is already too late: this meeting has the same effect and link as the
    // other, but it must not lower the score of its task.
    auto started = testing::snapshots::meeting("past", "Old", day(10, 11, 59));
    started.effect = MeetingMomentumEffect::resolvingBlocker;
    started.relatedItemIDs = {WorkItemID("n")};
    snapshot.meetings[starting.id] = starting;
    snapshot.meetings[started.id] = started;
    const auto rows = F::localMomentum(snapshot, now, utc, std::nullopt).tasksBlockingYou;
    const auto* meeting = rowOf(rows, "m");
    // The coming meeting lowers the score: m gets 0.08, while n, also held by a meeting blocker
    // but linked to the meeting already begun, keeps 0.18.
    EXPECT_NEAR(meeting->impactScore, 0.08, 1e-9);
    EXPECT_EQ(meeting->reasonLabels, (std::vector<std::string>{"Conversation needed", "Waiting under a day",
                                                               "Meeting may release this"}));
    EXPECT_EQ(meeting->waitingLabel, "Under a day");
    EXPECT_NEAR(rowOf(rows, "n")->impactScore, 0.18, 1e-9);
    // Equal score and wait: by title whatever the case, alpha before Beta.
    std::vector<std::string> order;
    // A plain byte comparison would put "Beta" before "alpha", since capitals sort first. The two
    // meeting rows follow by falling score, 0.18 and then 0.08.
    for (const auto& row : rows) order.push_back(row.id.rawValue);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "n", "m"}));
}

// Only the id is set, so the row stands for a server answer with its other fields left at their
// defaults. Tests then fill in just the fields they are about.
DovedeMomentumTaskRow serverRow(std::string id) {
    DovedeMomentumTaskRow row;
    row.workItemID = WorkItemID(std::move(id));
    return row;
}

TEST(MomentumBlockerRowsTest, WorldModelRowsTakeTheServersFiguresAndTheSnapshotsNames) {
    auto snapshot = SnapshotBuilder().add(person("p1", "Ana")).add(task("seen", WorkStatus::waiting)).build();
    // The snapshot supplies what the server row lacks: the owner's name, the blocker's kind and
    // the day the wait began.
    snapshot.blockers[WorkItemID("seen")] = blocker(BlockerKind::review, "Needs a look", PersonID("p1"), day(7));

    DovedeMomentumFacadeResponse response;
    response.asOf = now;
    auto high = serverRow("seen");
    // Server scores are held to the range 0 to 1: this 1.7 becomes 1.0, and the -0.2 below becomes
    // 0.0.
    high.impactScore = 1.7;
    high.blockerKind = "Decision";
    high.reasonCodes = {"aging_blockers", "slowly_rising"};
    high.ageBucket = "days_3_to_7";
    auto low = serverRow("hidden");
    low.impactScore = -0.2;
    auto banded = serverRow("banded");
    // The score and the band disagree on purpose. The server's band wins, so a score as low as 0.1
    // still shows as high.
    banded.impactScore = 0.1;
    banded.impactBand = "high";
    auto bare = serverRow("bare");
    response.tasksBlockingYou = {high, low, banded, bare};

    DovedeMomentumTeamMemberRow member;
    member.personID = PersonID("p1");
    member.pressureBand = "high";
    member.trend = "slowly_rising";
    member.activeBlockerCountBucket = "2_to_4";
    // An unlisted bucket is still shown, with its underscore turned into a space: "weird bucket".
    member.criticalBlockerCountBucket = "weird_bucket";
    DovedeMomentumTeamMemberRow stranger;
    stranger.personID = PersonID("p9");
    // Neither the person nor the band is known here. The row is kept with the name "Team member"
    // and the band unknown, rather than being dropped.
    stranger.pressureBand = "extreme";
    response.teamMembers = {member, stranger};
    DovedeMomentumTeamSummary team;
    team.activeBlockerCountBucket = "10_plus";
    team.topReasonCodes = {"review_queue"};
    response.teamSummary = team;
    // Both team views give cohort_below_k, yet its label must appear once in the aggregate labels.
    // The refusal in self_or_task_view adds no label there.
    response.privacy["team_pressure_view"] = {200, 5, 5, true, {"cohort_below_k"}};
    response.privacy["team_summary_view"] = {200, 5, 5, true, {"cohort_below_k", "odd_reason"}};
    response.privacy["self_or_task_view"] = {200, 0, 0, false, {"subject_read_denied"}};

    // No analysis time is passed, so the wait is measured from the answer's asOf: day 7 to day 10
    // gives 3 days.
    const auto momentum = F::worldModelMomentum(response, snapshot, std::nullopt, utc);
    // Rows keep the server's order and are not sorted again by score: hidden, at 0.0, stays ahead
    // of banded, at 0.1. The indexes below rely on that.
    ASSERT_EQ(momentum.tasksBlockingYou.size(), 4u);
    const auto& seen = momentum.tasksBlockingYou[0];
    EXPECT_EQ(seen.impactScore, 1.0);
    EXPECT_EQ(seen.blockerKind, BlockerKind::review);
    EXPECT_EQ(seen.ownerName, "Ana");
    EXPECT_EQ(seen.waitingDays, 3);
    EXPECT_EQ(seen.detail, "Summary of seen");
    // Known codes get their own wording, an unlisted code is split into capitalised words, and the
    // age bucket comes last.
    EXPECT_EQ(seen.reasonLabels, (std::vector<std::string>{"Long wait", "Slowly Rising", "3-7 days"}));
    EXPECT_EQ(seen.source, MomentumBlockerSource::worldModel);
    const auto& hidden = momentum.tasksBlockingYou[1];
    EXPECT_EQ(hidden.impactScore, 0.0);
    EXPECT_EQ(hidden.title, "Private linked task");
    EXPECT_FALSE(hidden.hasVisibleTask);
    EXPECT_FALSE(hidden.canClearBlocker);
    EXPECT_EQ(hidden.nextActionTitle, "Inspect the stalled work");
    EXPECT_EQ(hidden.waitingDays, std::nullopt);
    // A row with no reason codes and no age bucket still gets one label, so it is not left without
    // an explanation.
    EXPECT_EQ(hidden.reasonLabels, (std::vector<std::string>{"Privacy-filtered momentum signal"}));
    EXPECT_EQ(momentum.tasksBlockingYou[2].impactBand, MomentumImpactBand::high);
    EXPECT_EQ(momentum.tasksBlockingYou[3].impactBand, MomentumImpactBand::low);

    const auto& pressure = momentum.teamPressure;
    EXPECT_FALSE(pressure.visibleOnly);
    // This figure does not count the task rows: it is 2 while four tasks are listed.
    EXPECT_EQ(pressure.stalledVisibleCount, 2);
    EXPECT_EQ(pressure.tasksBlockingYouCount, 4);
    ASSERT_EQ(pressure.personRows.size(), 2u);
    EXPECT_EQ(pressure.personRows[0].name, "Ana");
    EXPECT_EQ(pressure.personRows[0].trendLabel, "Slowly Rising");
    EXPECT_EQ(pressure.personRows[0].bucketLabels,
              (std::vector<std::string>{"Active blockers: 2-4", "Critical blockers: weird bucket"}));
    EXPECT_EQ(pressure.personRows[1].name, "Team member");
    EXPECT_EQ(pressure.personRows[1].pressureBand, MomentumPressureBand::unknown);
    EXPECT_EQ(pressure.reasonCategories, (std::vector<std::string>{"Review queue"}));
    EXPECT_EQ(pressure.aggregateLabels, (std::vector<std::string>{"Active blockers: 10+", "Suppressed by privacy minimum",
                                                                  "Odd Reason"}));
    // Nothing local is added when the server lists no rows.
    response.tasksBlockingYou.clear();
    // The snapshot still holds the blocker on seen, so a fall back to the local estimate would
    // show up here as a row.
    EXPECT_TRUE(F::worldModelMomentum(response, snapshot, now, utc).tasksBlockingYou.empty());
}

// A member "Ana" and a person of no account of her name: the server's team names the
// member with her address beside her name, by the one rule.
TEST(MomentumBlockerRowsTest, WorldModelTeamNamesAMemberApartFromAnotherOfHerName) {
    // The names differ only by case, which is enough for them to count as the same name and need
    // telling apart.
    const auto snapshot = SnapshotBuilder().add(person("p1", "Ana")).add(person("p2", "ana")).build();
    SharedWorkspaceMember ana;
    ana.email = "ana@example.com";
    ana.displayName = "Ana";
    ana.personID = PersonID("p1");
    DovedeMomentumFacadeResponse response;
    response.asOf = now;
    DovedeMomentumTeamMemberRow member;
    member.personID = PersonID("p1");
    response.teamMembers = {member};
    const auto apart = PersonNamePresentation::Names(snapshot.people, {ana}).toldApartTexts();
    // The told-apart texts are an optional last argument. Without them, as in the final check, the
    // member is shown by the plain name.
    const auto named = F::worldModelMomentum(response, snapshot, now, utc, apart);
    ASSERT_EQ(named.teamPressure.personRows.size(), 1u);
    EXPECT_EQ(named.teamPressure.personRows[0].name, "Ana (ana@example.com)");
    EXPECT_EQ(F::worldModelMomentum(response, snapshot, now, utc).teamPressure.personRows[0].name, "Ana");
}

}  // namespace momentum_blocker_rows_tests
}  // namespace dovede
