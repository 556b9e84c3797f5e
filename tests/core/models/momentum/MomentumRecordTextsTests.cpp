// The wording of the momentum records: every derived text and plural rule, by tables.
#include <gtest/gtest.h>

#include "core/models/momentum/MomentumAnalyticsProjection.hpp"
#include "core/models/momentum/MomentumLocalProjection.hpp"
#include "core/models/momentum/MomentumPressureBand.hpp"
#include "core/models/momentum/TaskFlowDayState.hpp"

namespace dovede {
namespace momentum_record_texts_tests {

// Builds a stall caused by a blocker of the given kind. The owner's identifier is set only along
// with a name, so leaving the name out yields a stall with no owner at all. The viewer flag is
// independent of both, which lets a test claim the viewer's ownership without naming anyone.
TaskFlowStall blockerStall(BlockerKind kind, std::optional<std::string> ownerName = std::nullopt,
                           bool ownedByViewer = false, std::optional<std::int64_t> days = std::nullopt) {
    TaskFlowStall stall;
    stall.cause = TaskFlowStall::BlockerCause{kind};
    // The name has to be tested before the next statement moves it away.
    if (ownerName) stall.ownerID = PersonID("p");
    stall.ownerName = std::move(ownerName);
    stall.ownedByViewer = ownedByViewer;
    stall.waitingDays = days;
    // The annotation is fixed so that the spoken row summary can be compared with a literal text.
    stall.annotation = "Stalled today \u2014 review needed";
    return stall;
}

// Builds a stall known only from the task's status. It has no owner and no annotation, so phrases
// must come from the status alone.
TaskFlowStall statusStall(WorkStatus status, std::optional<std::int64_t> days = std::nullopt) {
    TaskFlowStall stall;
    stall.cause = TaskFlowStall::StatusCause{status};
    stall.waitingDays = days;
    return stall;
}

// Makes a row with a single day cell, whose state is therefore also the row's last one. The title
// is derived from the identifier, so row "a" is called "Task a" in the expected sentences.
TaskFlowRow row(std::string id, std::optional<TaskFlowStall> stall = std::nullopt,
                TaskFlowDayState last = TaskFlowDayState::moving) {
    TaskFlowRow r;
    r.id = WorkItemID(id);
    r.title = "Task " + id;
    r.cells = {TaskFlowDayCell{Instant{}, Instant{}, last}};
    r.stall = std::move(stall);
    return r;
}

TEST(MomentumRecordTextsTest, ScoreChipDeltaAndAssumptionLabels) {
    struct Chip {
        MomentumScoreProjection score;
        const char* text;
    };
    // The numbers are percentage, stalled tasks and total tasks, and the active count is the
    // difference. With 1 stalled of 3 the chip says 2 of 3. With 5 stalled of 3 the difference
    // would be -2, but the text must stop at 0. The percentage is shown as given, not recomputed
    // from the counts.
    for (const auto& [score, text] : std::vector<Chip>{
             {{100, 0, 1}, "100% active \u00B7 1 of 1 tasks"},
             {{67, 1, 3}, "67% active \u00B7 2 of 3 tasks"},
             {{0, 5, 3}, "0% active \u00B7 0 of 3 tasks"},
         }) {
        EXPECT_EQ(score.chipSummary(), text);
    }
    // The delta carries the earlier score and the argument supplies the current one, so
    // falling(75) with 62 reads as down from 75%. The period appears only in the steady sentence.
    EXPECT_EQ(MomentumDelta::falling(75).summary(62, "7 days"), "62% \u00B7 down from 75%");
    EXPECT_EQ(MomentumDelta::rising(50).summary(70, "1 month"), "70% \u00B7 up from 50%");
    EXPECT_EQ(MomentumDelta::steady().summary(80, "7 days"), "Steady at 80% all 7 days.");
    EXPECT_EQ(MomentumDelta::falling(1).tone(), SignalTone::warning);
    EXPECT_EQ(MomentumDelta::rising(1).tone(), SignalTone::positive);
    EXPECT_EQ(MomentumDelta::steady().tone(), SignalTone::neutral);

    MomentumAnalyticsProjection model;
    // Zero and negative counts give no label at all, so a caller has nothing to show. One takes
    // the singular noun.
    for (const auto& [count, label] : std::vector<std::pair<int, std::optional<std::string>>>{
             {0, std::nullopt}, {-1, std::nullopt}, {1, "1 assumption awaiting your call"},
             {2, "2 assumptions awaiting your call"}}) {
        model.assumptionsAwaitingCall = count;
        EXPECT_EQ(model.assumptionsAwaitingCallLabel(), label) << count;
    }
}

TEST(MomentumRecordTextsTest, HeadlineSituationsAndSpelledCounts) {
    using H = MomentumHeadline;
    struct Case {
        H headline;
        // Only the stuck headlines have an emphasised opening; in the others this stays empty and
        // the whole sentence is in the remainder.
        std::optional<std::string> emphasis;
        std::string remainder;
    };
    // Counts up to nine are spelled out and larger ones stay digits, so 3 gives "All three" but 14
    // gives "All 14". A single stuck task is "it", while several speak of "the oldest". Without a
    // day count the sentence says "is waiting on"; 0 becomes "less than a day", 1 is singular and
    // 4 plural. The invisible characters around the name are Unicode directional isolates, which
    // keep a right-to-left name from reordering the words beside it.
    const std::vector<Case> cases{
        {{H::AllMoving{1}}, std::nullopt, "Everything's active. Your only task is unblocked."},
        {{H::AllMoving{3}}, std::nullopt, "Everything's active. All three tasks are unblocked."},
        {{H::AllMoving{14}}, std::nullopt, "Everything's active. All 14 tasks are unblocked."},
        {{H::Stuck{1, 4, statusStall(WorkStatus::needsDecision)}}, "One task is stuck.",
         "It's waiting on an unassigned decision."},
        {{H::Stuck{2, 4, blockerStall(BlockerKind::review, std::nullopt, true, 4)}}, "Two tasks are stuck.",
         "The oldest has waited 4 days on your review."},
        {{H::Stuck{1, 4, blockerStall(BlockerKind::decision, std::nullopt, true, 0)}}, "One task is stuck.",
         "It's waited less than a day on your decision."},
        {{H::Stuck{3, 4, blockerStall(BlockerKind::review, "Ana", false, 1)}}, "Three tasks are stuck.",
         "The oldest has waited 1 day on a review by \u2068Ana\u2069."},
        {{H::Stuck{12, 14, statusStall(WorkStatus::waiting)}}, "12 tasks are stuck.",
         "The oldest is waiting on an unnamed blocker."},
        {{H::AllWaitingOnYou{1}}, std::nullopt, "One task is waiting on you."},
        {{H::AllWaitingOnYou{2}}, std::nullopt, "Two tasks are waiting on you."},
        {{H::AllWaitingOnYou{10}}, std::nullopt, "10 tasks are waiting on you."},
        {{H::NoActiveTasks{}}, std::nullopt, "No active tasks. Add work to start tracking momentum."},
    };
    for (const auto& [headline, emphasis, remainder] : cases) {
        const auto sentence = headline.sentence();
        EXPECT_EQ(sentence.emphasis, emphasis) << remainder;
        EXPECT_EQ(sentence.remainder, remainder);
    }
    // The flag asks for a capital first letter. Numbers outside one to nine, including zero and
    // negatives, come back as digits whatever the flag says.
    EXPECT_EQ(H::spelled(0, true), "0");
    EXPECT_EQ(H::spelled(-2, true), "-2");
    EXPECT_EQ(H::spelled(9, true), "Nine");
    EXPECT_EQ(H::spelled(10, false), "10");
}

TEST(MomentumRecordTextsTest, StallPhrasesNameTheHolderOrTheCause) {
    struct Case {
        TaskFlowStall stall;
        const char* phrase;
    };
    // The viewer's ownership is decided before the name, so the first case says "your meeting"
    // although Ana is given. Next comes the named owner, with a preposition chosen by the blocker
    // kind, and last the wording for nobody. A status without a blocker has its own phrases:
    // needing a decision reads like an unassigned one, and both waiting and blocked fall back to
    // "an unnamed blocker".
    const std::vector<Case> cases{
        {blockerStall(BlockerKind::meeting, "Ana", true), "your meeting"},
        {blockerStall(BlockerKind::dependency, "Ana"), "a dependency on \u2068Ana\u2069"},
        {blockerStall(BlockerKind::decision, "Ana"), "a decision from \u2068Ana\u2069"},
        {blockerStall(BlockerKind::meeting, "Ana"), "a meeting with \u2068Ana\u2069"},
        {blockerStall(BlockerKind::review, "Ana"), "a review by \u2068Ana\u2069"},
        {blockerStall(BlockerKind::dependency), "an unassigned dependency"},
        {blockerStall(BlockerKind::decision), "an unassigned decision"},
        {blockerStall(BlockerKind::meeting), "an unscheduled meeting"},
        {blockerStall(BlockerKind::review), "an unassigned review"},
        {statusStall(WorkStatus::needsDecision), "an unassigned decision"},
        {statusStall(WorkStatus::meetingRequired), "a meeting"},
        {statusStall(WorkStatus::waiting), "an unnamed blocker"},
        {statusStall(WorkStatus::blocked), "an unnamed blocker"},
    };
    for (const auto& [stall, phrase] : cases) EXPECT_EQ(stall.headlinePhrase(), phrase);

    // A wait counts as long from 3 days on. An unknown or negative number of days is not long. The
    // trailing underscore avoids the keyword long.
    for (const auto& [days, long_] : std::vector<std::pair<std::optional<std::int64_t>, bool>>{
             {std::nullopt, false}, {-1, false}, {2, false}, {3, true}, {7, true}}) {
        EXPECT_EQ(statusStall(WorkStatus::waiting, days).isLongWait(), long_);
    }
}

TEST(MomentumRecordTextsTest, FlowRowEndsDownstreamLabelsAndSpokenSummary) {
    // The stall and the completed last day contradict each other on purpose: the stall has to win
    // in both the terminal state and the summary.
    auto stalled = row("a", blockerStall(BlockerKind::review), TaskFlowDayState::complete);
    EXPECT_TRUE(std::holds_alternative<TaskFlowStall>(stalled.terminalState()));
    EXPECT_EQ(stalled.accessibilitySummary(), "Task a. Stalled today \u2014 review needed");
    // The note has no full stop of its own; the summary adds it as a further sentence and closes
    // it.
    stalled.stall->releaseNote = "Design review tomorrow should release this";
    EXPECT_EQ(stalled.accessibilitySummary(),
              "Task a. Stalled today \u2014 review needed. Design review tomorrow should release this.");
    EXPECT_EQ(row("b", std::nullopt, TaskFlowDayState::complete).accessibilitySummary(),
              "Task b. Completed this period.");
    TaskFlowRow empty = row("c");
    // The helper adds one cell to each row, so it must be cleared to reach the case without a last
    // day. Such a row counts as moving.
    empty.cells.clear();
    EXPECT_TRUE(std::holds_alternative<TaskFlowRow::Moving>(empty.terminalState()));
    EXPECT_EQ(empty.accessibilitySummary(), "Task c. Active.");

    for (const auto& [count, label] : std::vector<std::pair<int, std::optional<std::string>>>{
             {0, std::nullopt}, {1, "blocks 1 task"}, {3, "blocks 3 tasks"}}) {
        empty.downstreamCount = count;
        EXPECT_EQ(empty.downstreamLabel(), label);
    }
    EXPECT_EQ(fromRawValue<TaskFlowDayState>("stalled"), TaskFlowDayState::stalled);
    // Raw values are matched case-sensitively, so the capitalised spelling gives no state.
    EXPECT_EQ(fromRawValue<TaskFlowDayState>("Stalled"), std::nullopt);
}

TEST(MomentumRecordTextsTest, VisibleRowsKeepEveryStallAndFillUpToTwelve) {
    MomentumAnalyticsProjection model;
    // Fifteen stalls exceed the usual limit of twelve, yet all must stay visible. The five moving
    // rows then find no room: 20 rows less 15 visible leaves 5 collapsed.
    for (int index = 0; index < 15; ++index) model.flowRows.push_back(row("s" + std::to_string(index), statusStall(WorkStatus::waiting)));
    for (int index = 0; index < 5; ++index) model.flowRows.push_back(row("m" + std::to_string(index)));
    EXPECT_EQ(model.visibleFlowRows().size(), 15u);
    EXPECT_EQ(model.collapsedRowCount(), 5u);
    EXPECT_EQ(model.collapsedRowsLabel(), "+5 more active");

    model.flowRows.clear();
    // Here 3 stalls leave 9 of the twelve places for other rows, o0 to o8, which puts o8 at index
    // 11. Of the 23 rows, 11 are collapsed.
    for (int index = 0; index < 3; ++index) model.flowRows.push_back(row("s" + std::to_string(index), statusStall(WorkStatus::waiting)));
    for (int index = 0; index < 20; ++index) model.flowRows.push_back(row("o" + std::to_string(index)));
    auto visible = model.visibleFlowRows();
    ASSERT_EQ(visible.size(), 12u);
    EXPECT_EQ(visible[11].id, WorkItemID("o8"));
    EXPECT_EQ(model.collapsedRowsLabel(), "+11 more active");
    // The last row, o19, is among the collapsed ones. Once it is complete the hidden rows are no
    // longer all active, so the label drops that word but keeps the count.
    model.flowRows.back().cells.back().state = TaskFlowDayState::complete;
    EXPECT_EQ(model.collapsedRowsLabel(), "+11 more");

    // Cutting the list to twelve leaves the 3 stalls and o0 to o8, all of which fit, so the label
    // disappears instead of saying "+0".
    model.flowRows.resize(12);
    EXPECT_EQ(model.collapsedRowCount(), 0u);
    EXPECT_EQ(model.collapsedRowsLabel(), std::nullopt);
}

TEST(MomentumRecordTextsTest, DeltaCauseIsTheLatestDatedStallOnlyWhileFalling) {
    MomentumAnalyticsProjection model;
    // Two stalls share the later time of 2000 and one has 1000. The older row is placed first and
    // the tied pair next, so picking simply the first row would fail, and on a tie the earlier row
    // has to win. The last row has a stall without a date.
    auto first = blockerStall(BlockerKind::review);
    first.stalledOn = Instant::fromUnixSeconds(std::int64_t{2000});
    auto second = first;
    auto older = first;
    older.stalledOn = Instant::fromUnixSeconds(std::int64_t{1000});
    model.flowRows = {row("old", older), row("first", first), row("second", second), row("undated", statusStall(WorkStatus::waiting))};
    // A rising delta has no dip to explain, so no cause is given even though dated stalls exist.
    model.delta = MomentumDelta::rising(10);
    EXPECT_EQ(model.deltaCauseSummary(), std::nullopt);
    model.delta = MomentumDelta::falling(90);
    EXPECT_EQ(model.deltaCauseSummary(), "The dip is Task first stalling.");
    // The delta is still falling here, but an undated stall cannot be placed in time and is never
    // named as the cause.
    model.flowRows = {row("undated", statusStall(WorkStatus::waiting))};
    EXPECT_EQ(model.deltaCauseSummary(), std::nullopt);
}

TEST(MomentumRecordTextsTest, WaitingOnRowNounsDetailsAndLongWaits) {
    // One row is reused for all cases, so the loop must assign each of the three inputs, including
    // empty ones; otherwise a value from the previous case would remain. Inside this test the name
    // hides the helper function row.
    WaitingOnRow row;
    struct Case {
        std::optional<BlockerKind> kind;
        std::int64_t count;
        std::optional<std::int64_t> days;
        const char* detail;
        bool longWait;
    };
    // Without a common kind the noun is plain "blocker". An unknown average leaves out the wait,
    // and 0 reads "under a day". Only exactly 1 takes the singular, which is why -1 prints as "-1
    // days". The wait is long from 3 days on, so 2 is not.
    const std::vector<Case> cases{
        {std::nullopt, 3, std::nullopt, "3 blockers", false},
        {std::nullopt, 1, std::nullopt, "1 blocker", false},
        {BlockerKind::decision, 1, 0, "1 decision \u00B7 under a day", false},
        {BlockerKind::review, 2, 5, "2 reviews \u00B7 5 days", true},
        {BlockerKind::dependency, 2, 1, "2 dependencies \u00B7 1 day", false},
        {BlockerKind::dependency, 1, 2, "1 dependency \u00B7 2 days", false},
        {BlockerKind::meeting, 4, 3, "4 meetings \u00B7 3 days", true},
        {BlockerKind::meeting, 1, -1, "1 meeting \u00B7 -1 days", false},
    };
    for (const auto& [kind, count, days, detail, longWait] : cases) {
        row.commonKind = kind;
        row.blockerCount = count;
        row.averageWaitingDays = days;
        EXPECT_EQ(row.detail(), detail);
        EXPECT_EQ(row.isLongWait(), longWait) << detail;
    }
    // No party has been set yet, so these are the fallbacks for unassigned work. Setting a person
    // below replaces both the identifier and the name.
    EXPECT_EQ(row.id(), "unassigned");
    EXPECT_EQ(row.name(), "Unassigned work");
    EXPECT_TRUE(row.isUnassigned());
    row.party = WaitingOnRow::Person{PersonID("p-1"), "Ana"};
    EXPECT_EQ(row.id(), "p-1");
    EXPECT_EQ(row.name(), "Ana");
}

// The owner's identifier is always set, even when no name is passed. That gives an owner who is
// known but nameless; a test that wants no owner at all has to reset the identifier itself.
MomentumBlockerRow blockerRow(std::optional<std::string> ownerName, std::optional<std::int64_t> days,
                              std::optional<BlockerKind> kind = BlockerKind::review) {
    MomentumBlockerRow row;
    row.id = WorkItemID("t");
    row.title = "Launch plan";
    row.ownerID = PersonID("owner");
    row.ownerName = std::move(ownerName);
    row.waitingDays = days;
    row.blockerKind = kind;
    return row;
}

TEST(MomentumRecordTextsTest, BlockerRowChipsToneAndNudge) {
    // Labels depend on the name, but the nudge depends on the identifier. This row therefore reads
    // "Unassigned" and can still be nudged, with a generic title and a message that has no
    // greeting.
    auto nameless = blockerRow(std::nullopt, 3);
    EXPECT_EQ(nameless.ownerLabel(), "Unassigned");
    EXPECT_EQ(nameless.waitingPartyLabel(), "Waiting on Unassigned");
    EXPECT_EQ(nameless.nudgeActionTitle(), "Nudge owner");
    EXPECT_TRUE(nameless.hasNudgeTarget());
    EXPECT_EQ(MomentumNudgeMessage::shareText(nameless),
              "\u201CLaunch plan\u201D has been waiting 3 days on your review. Anything you need from me to move it?");

    // Leading and repeated spaces must not produce an empty first name, so " Ana  Lima" gives
    // "Ana". With a first name the message opens with a greeting.
    auto named = blockerRow(" Ana  Lima", 1, BlockerKind::dependency);
    EXPECT_EQ(named.ownerFirstName(), "Ana");
    EXPECT_EQ(named.nudgeActionTitle(), "Nudge Ana");
    EXPECT_EQ(MomentumNudgeMessage::shareText(named),
              "Hi Ana \u2014 \u201CLaunch plan\u201D has been waiting 1 day on a dependency on you. Anything you need "
              "from me to move it?");
    // Only the space separates names; a tab stays inside the first name. A name made of spaces
    // gives none.
    EXPECT_EQ(blockerRow("Ana\tLima", 0).ownerFirstName(), "Ana\tLima");
    EXPECT_EQ(blockerRow("   ", 0).ownerFirstName(), std::nullopt);

    struct Wait {
        std::optional<std::int64_t> days;
        const char* chip;
        SignalTone tone;
        std::optional<BlockerKind> kind;
        const char* clause;
    };
    // The chip shows anything below one day as "<1d", so 0 and -2 look alike, while the message
    // says "under a day" only for 0 and prints -2 as it is. The tone rises with the wait: neutral
    // at 0, warning at 3 and critical at 7. With no day count both texts leave the duration out.
    for (const auto& [days, chip, tone, kind, clause] : std::vector<Wait>{
             {std::nullopt, "Stalled", SignalTone::neutral, std::nullopt, "is waiting on this blocker"},
             {0, "Stalled \u00B7 <1d", SignalTone::neutral, BlockerKind::meeting,
              "has been waiting under a day on a conversation with you"},
             {-2, "Stalled \u00B7 <1d", SignalTone::neutral, BlockerKind::decision,
              "has been waiting -2 days on your decision"},
             {3, "Stalled \u00B7 3d", SignalTone::warning, BlockerKind::review, "has been waiting 3 days on your review"},
             {7, "Stalled \u00B7 7d", SignalTone::critical, BlockerKind::review, "has been waiting 7 days on your review"},
         }) {
        const auto row = blockerRow(std::nullopt, days, kind);
        EXPECT_EQ(row.waitingChipLabel(), chip);
        EXPECT_EQ(row.waitingTone(), tone) << chip;
        // Only the clause is searched for, because the title and closing question around it do not
        // vary between these cases.
        EXPECT_NE(MomentumNudgeMessage::shareText(row).find(clause), std::string::npos) << clause;
    }

    auto unowned = blockerRow(std::nullopt, std::nullopt, std::nullopt);
    // Now there is really no owner. The wording then turns on the blocker kind: without one the
    // row speaks only of a stalled status, and with one it becomes an unassigned blocker.
    unowned.ownerID.reset();
    EXPECT_EQ(unowned.waitingPartyLabel(), "Status is stalled");
    EXPECT_EQ(unowned.reasonOwnerLine(), "Visible stalled work \u00B7 Unassigned");
    unowned.blockerKind = BlockerKind::decision;
    EXPECT_EQ(unowned.waitingPartyLabel(), "Unassigned blocker");
    EXPECT_EQ(unowned.reasonOwnerLine(), "Decision needed \u00B7 Unassigned");
    // The row starts without downstream tasks, so neither the chip nor the risk is present until a
    // count is set.
    EXPECT_EQ(unowned.downstreamChipLabel(), std::nullopt);
    EXPECT_FALSE(unowned.hasDownstreamRisk());
    unowned.downstreamCount = 2;
    EXPECT_EQ(unowned.downstreamChipLabel(), "Blocks 2");
}

TEST(MomentumRecordTextsTest, BandsAndTheirWording) {
    // Each lower limit belongs to its band: 0.35 is already medium and 0.7 already high, while
    // values just below stay in the band beneath. NaN compares false with any number, and it has
    // to end in the low band.
    for (const auto& [score, band] : std::vector<std::pair<double, MomentumImpactBand>>{
             {0.3499, MomentumImpactBand::low}, {0.35, MomentumImpactBand::medium},
             {0.6999, MomentumImpactBand::medium}, {0.7, MomentumImpactBand::high},
             {std::nan(""), MomentumImpactBand::low}}) {
        EXPECT_EQ(impactBand(score), band) << score;
    }
    using P = MomentumPressureBand;
    // Codes are matched exactly, so "HIGH" is as unknown as an absent or empty code.
    for (const auto& [code, band] : std::vector<std::pair<std::optional<std::string>, P>>{
             {std::nullopt, P::unknown}, {"", P::unknown}, {"HIGH", P::unknown}, {"medium", P::medium}}) {
        EXPECT_EQ(MomentumPressureBands::band(code), band);
    }
    EXPECT_EQ(MomentumPressureBands::title(P::unknown), "Pressure pending");
    EXPECT_EQ(MomentumPressureBands::tone(P::high), SignalTone::critical);
    EXPECT_EQ(MomentumPressureBands::groupTitle(P::medium), "Medium");
    EXPECT_EQ(label(MomentumBlockerSource::worldModel), "Zaved Urezu");
}

TEST(MomentumRecordTextsTest, LocalProjectionHeadlineAndTeamSummary) {
    MomentumLocalProjection projection;
    EXPECT_EQ(projection.blockingYouHeadline(), std::nullopt);
    // Neither row has a day count, so the headline stops after the number of stalled tasks.
    projection.tasksBlockingYou = {blockerRow("A", std::nullopt), blockerRow("B", std::nullopt)};
    EXPECT_EQ(projection.blockingYouHeadline(), "2 stalled");
    // The oldest wait is the largest known one. Of 2, 9 and unknown it is 9, and the row without
    // days still counts among the 3 stalled.
    projection.tasksBlockingYou = {blockerRow("A", 2), blockerRow("B", 9), blockerRow("C", std::nullopt)};
    EXPECT_EQ(projection.blockingYouHeadline(), "3 stalled \u00B7 oldest 9d");
    projection.tasksBlockingYou = {blockerRow("A", 0)};
    EXPECT_EQ(projection.blockingYouHeadline(), "1 stalled \u00B7 oldest <1d");

    MomentumTeamPressureSummary summary;
    summary.tasksBlockingYouCount = 3;
    summary.tasksYoureBlockingCount = 1;
    // The two counts set above do not make the summary non-empty while it has no person rows.
    EXPECT_TRUE(summary.isEmpty());
    const auto person = [](std::string id, MomentumPressureBand band) {
        return MomentumTeamPressurePersonRow{PersonID(id), id, band, {}, {}, {}, {}};
    };
    // A low row comes first on purpose. The groups must be ordered by pressure, high before low,
    // and the medium band, having nobody, gets no group, which leaves two. Within the low group
    // the people keep their given order, l1 then l2.
    summary.personRows = {person("l1", MomentumPressureBand::low), person("h", MomentumPressureBand::high),
                          person("l2", MomentumPressureBand::low)};
    const auto groups = summary.pressureBandGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id(), "high");
    ASSERT_EQ(groups[1].people.size(), 2u);
    EXPECT_EQ(groups[1].people[0].id, PersonID("l1"));
    EXPECT_EQ(groups[1].people[1].id, PersonID("l2"));
    EXPECT_EQ(summary.scopeLabel(), "Visible local signals only");
    summary.visibleOnly = false;
    EXPECT_EQ(summary.stalledVisibleLabel(), "People with readings");
}

}  // namespace momentum_record_texts_tests
}  // namespace dovede
