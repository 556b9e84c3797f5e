// What the Vizaduze screen decides beyond the momentum projections: whose team pressure
// it shows, its badges and status line, its width class, the ribbon's glyphs and axis,
// the waiting-on avatars and spoken labels, and the Meetings facts.
#include <gtest/gtest.h>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/vizaduze/MeetingsPresentation.hpp"
#include "core/projections/vizaduze/VizaduzePresentation.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede {
namespace vizaduze_presentation_tests {

namespace P = VizaduzePresentation;
using State = MomentumWorldModelLoadState;

// 2026-05-01T00:00:00Z, a Friday.
Instant day(std::int64_t number, std::int64_t hour = 12) {
    // Counts whole days from that Friday, then hours in UTC. The default of noon keeps an instant
    // away from midnight; day(0, 15) is 15:00 on 1 May.
    return Instant::fromUnixSeconds(1'777'593'600 + number * 86'400 + hour * 3'600);
}

// One cell per state on consecutive days from 1 May, so the number of states sets the length of
// the ribbon and the last state is its newest day.
TaskFlowRow row(std::vector<TaskFlowDayState> states, std::optional<TaskFlowStall> stall = std::nullopt) {
    TaskFlowRow result;
    result.id = WorkItemID("a");
    result.title = "Ship it";
    for (std::size_t index = 0; index < states.size(); ++index) {
        // Hour 0 replaces the helper's noon, so each cell starts at midnight UTC.
        const Instant date = day(static_cast<std::int64_t>(index), 0);
        result.cells.push_back({date, date, states[index]});
    }
    result.stall = std::move(stall);
    return result;
}

WaitingOnRow waiting(WaitingOnRow::Party party, std::int64_t count, std::optional<std::int64_t> days,
                     std::optional<BlockerKind> kind = std::nullopt) {
    // The row wants the kind before the days, while this helper takes it last so that most callers
    // can leave it out.
    return WaitingOnRow{std::move(party), count, kind, days};
}

TEST(VizaduzePresentationTest, TheServersFiguresAreUsedOnlyForALoadedAnswerOfTheOpenProject) {
    // The trailing underscore is there because using is a C++ keyword.
    const struct {
        State::Value state;
        bool holdsAnswer;
        bool using_;
    } cases[] = {
        {State::Loaded{}, true, true},           {State::Loaded{}, false, false},
        {State::Loading{}, true, false},         {State::Idle{}, true, false},
        {State::Failed{"Down."}, true, false},   {State::Unavailable{"Local."}, false, false},
    };
    // Both conditions have to hold. A loaded state without an answer for this project is not
    // enough, and neither is an answer still held while a new load is running or has failed.
    for (const auto& item : cases) {
        EXPECT_EQ(P::isUsingWorldModel(State{item.state}, item.holdsAnswer), item.using_);
    }
}

// Unavailable and failed show the sentence they carry, whereas the other lines are fixed. Loaded
// needs the second argument to tell its two lines apart: true gives the positive seal, false the
// neutral local one. Idle and loading read the same.
TEST(VizaduzePresentationTest, TheStatusLineSaysWhoseFiguresAreShownFirstMatchingRowWins) {
    const struct {
        State::Value state;
        bool using_;
        MomentumStatusLine line;
    } cases[] = {
        {State::Loaded{}, true, {"checkmark.seal", "Workspace momentum signals loaded", SignalTone::positive}},
        {State::Unavailable{"Workspace momentum signals require a shared project."},
         false,
         {"lock.shield", "Workspace momentum signals require a shared project.", SignalTone::neutral}},
        {State::Failed{"Zaved Urezu momentum could not be loaded."},
         false,
         {"exclamationmark.triangle", "Zaved Urezu momentum could not be loaded.", SignalTone::warning}},
        // An answer for another project: loaded, yet the local figures are shown.
        {State::Loaded{}, false, {"lock.shield", "Using visible local signals", SignalTone::neutral}},
        {State::Idle{}, false, {"hourglass", "Loading workspace momentum signals", SignalTone::info}},
        {State::Loading{}, false, {"hourglass", "Loading workspace momentum signals", SignalTone::info}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(P::statusLine(State{item.state}, item.using_), item.line) << item.line.text;
    }
}

// The two blocker counts come from the local projection, but the pressure count and its
// visible-only flag come from whichever summary is passed in. Local says 9 and the server says 3,
// so a mix-up would show in the number.
TEST(VizaduzePresentationTest, BadgesCountLocalBlockerRowsAndTheShownTeamPressure) {
    MomentumLocalProjection local;
    // Default rows are enough, since only the size of each list is counted.
    local.tasksBlockingYou.resize(2);
    local.tasksYoureBlocking.resize(1);
    local.teamPressure.stalledVisibleCount = 9;
    MomentumTeamPressureSummary server;
    server.visibleOnly = false;
    server.stalledVisibleCount = 3;

    const auto badges = P::badges(local, server);
    EXPECT_EQ(badges, (MomentumTabBadges{2, 1, 3, false}));
    EXPECT_EQ(badges.badge(MomentumTab::tasksBlockingYou),
              (MomentumTabBadge{2, "2 stalled tasks in this device's copy of the project."}));
    EXPECT_EQ(badges.badge(MomentumTab::tasksYoureBlocking),
              (MomentumTabBadge{1, "1 blocker you hold, counted on this device."}));
    EXPECT_EQ(badges.badge(MomentumTab::teamPressure),
              (MomentumTabBadge{3, "3 people with a pressure reading \u2014 workspace signals."}));
    // Handing over the local summary switches the number and the wording together: 9 stalled tasks
    // from visible signals, in place of 3 people from workspace signals.
    EXPECT_EQ(P::badges(local, local.teamPressure).badge(MomentumTab::teamPressure),
              (MomentumTabBadge{9, "9 stalled tasks \u2014 visible local signals only."}));
    // Zero counts give no badge, and the Away tab never has one.
    EXPECT_EQ((MomentumTabBadges{0, 0, 0, true}).badge(MomentumTab::tasksBlockingYou), std::nullopt);
    // A negative count is treated like zero and gives no badge.
    EXPECT_EQ((MomentumTabBadges{0, -1, 0, true}).badge(MomentumTab::tasksYoureBlocking), std::nullopt);
    EXPECT_EQ((MomentumTabBadges{5, 5, 5, true}).badge(MomentumTab::away), std::nullopt);
}

TEST(VizaduzePresentationTest, TabsKeepTheirOrderTitlesAndRawValues) {
    const std::vector<std::pair<MomentumTab, std::string_view>> titles{
        {MomentumTab::tasksBlockingYou, "Tasks blocking you"},
        {MomentumTab::tasksYoureBlocking, "Tasks you're blocking"},
        {MomentumTab::teamPressure, "Team pressure"},
        {MomentumTab::away, "Your availability"}};
    // The index ties each title to the enum's listed order, and the round trip through the raw
    // value shows that a tab can be found again from its stored text.
    for (std::size_t index = 0; index < titles.size(); ++index) {
        EXPECT_EQ(EnumTraits<MomentumTab>::cases[index].value, titles[index].first);
        EXPECT_EQ(title(titles[index].first), titles[index].second);
        EXPECT_EQ(fromRawValue<MomentumTab>(rawValue(titles[index].first)), titles[index].first);
    }
    // Text that matches no raw value gives an empty result, not a default tab.
    EXPECT_EQ(fromRawValue<MomentumTab>("Away"), std::nullopt);
}

// The width is compared as it is, without rounding: 759.5 is still compact although it would round
// up to 760.
TEST(VizaduzePresentationTest, SevenHundredSixtyPointsIsTheFirstWideWidth) {
    EXPECT_TRUE(P::isCompact(759));
    EXPECT_TRUE(P::isCompact(759.5));
    EXPECT_FALSE(P::isCompact(760));
    EXPECT_FALSE(P::isCompact(1200));
}

// Only the last cell counts: complete followed by moving shows the arrow, not the tick. A row
// without cells has no last state and gets the same arrow as a moving one.
TEST(VizaduzePresentationTest, TheGlyphFollowsTheRowsTerminalState) {
    using S = TaskFlowDayState;
    TaskFlowStall stall;
    stall.annotation = "Waiting on a review";
    EXPECT_EQ(P::statusGlyph(row({S::moving, S::stalled}, stall)),
              (P::FlowRowGlyph{"pause.circle.fill", DovedeColor::critical}));
    EXPECT_EQ(P::statusGlyph(row({S::moving, S::complete})),
              (P::FlowRowGlyph{"checkmark.circle.fill", DovedeColor::positive}));
    EXPECT_EQ(P::statusGlyph(row({S::complete, S::moving})),
              (P::FlowRowGlyph{"arrow.right.circle", DovedeColor::accent}));
    EXPECT_EQ(P::statusGlyph(row({})), (P::FlowRowGlyph{"arrow.right.circle", DovedeColor::accent}));
}

TEST(VizaduzePresentationTest, TheDayAxisNamesWeekdaysForAWeekAndTheEndsOfAMonth) {
    // A fixed zone and locale keep the labels the same on every machine.
    const ZonedCalendar calendar(TimeZone::utc(), "en_US");
    using S = TaskFlowDayState;
    // The seven cells run from Friday 1 May to Thursday 7 May, so the labels start at the first
    // cell's weekday and not at the start of a calendar week.
    const auto week = row(std::vector<S>(7, S::moving));
    const auto axis = P::dayAxis(week.cells, MomentumTimeRange::sevenDays, calendar);
    EXPECT_EQ(axis.weekdays, (std::vector<std::string>{"Fr", "Sa", "Su", "Mo", "Tu", "We", "Th"}));
    EXPECT_EQ(axis.first, std::nullopt);

    // Thirty cells end at index 29, which is 30 May. The two forms exclude each other: a month
    // fills first and last and leaves weekdays empty, a week does the opposite.
    const auto month = row(std::vector<S>(30, S::moving));
    const auto monthAxis = P::dayAxis(month.cells, MomentumTimeRange::oneMonth, calendar);
    EXPECT_TRUE(monthAxis.weekdays.empty());
    EXPECT_EQ(monthAxis.first, "May 1");
    EXPECT_EQ(monthAxis.last, "May 30");
    // One date stands at both ends; no cells, no labels.
    const auto single = P::dayAxis(row({S::moving}).cells, MomentumTimeRange::oneMonth, calendar);
    EXPECT_EQ(single.first, "May 1");
    EXPECT_EQ(single.last, "May 1");
    EXPECT_EQ(P::dayAxis({}, MomentumTimeRange::oneMonth, calendar), P::DayAxis{});
    EXPECT_EQ(P::dayAxis({}, MomentumTimeRange::sevenDays, calendar), P::DayAxis{});
}

// A character here is what a reader sees, not a byte or a code point: the two-byte É stays whole,
// and so does the emoji made of several joined code points. Runs of spaces separate words without
// adding empty ones, letters are upper-cased, and a name with no words gives a question mark.
TEST(VizaduzePresentationTest, InitialsTakeTheFirstCharacterOfTheFirstTwoWords) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"jane doe smith", "JD"}, {"ana", "A"},        {"  Émile   zola ", "ÉZ"}, {"", "?"},
        {"    ", "?"},            {"👩‍💻 dev", "👩‍💻D"}, {"Unassigned work", "UW"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(P::initials(name), expected) << name;
}

// Five days warn and one does not. A person known to be away is not flagged however long the wait,
// and a wait of unknown length gives no warning.
TEST(VizaduzePresentationTest, ALongWaitWarnsUnlessThePersonIsAwayToday) {
    const WaitingOnRow::Person ana{PersonID("ana"), "Ana"};
    EXPECT_TRUE(P::showsWaitWarning(waiting(ana, 1, 5), false));
    EXPECT_FALSE(P::showsWaitWarning(waiting(ana, 1, 5), true));
    EXPECT_FALSE(P::showsWaitWarning(waiting(ana, 1, 1), false));
    EXPECT_FALSE(P::showsWaitWarning(waiting(ana, 1, std::nullopt), false));
}

// The isolate marks surround a person's name only, because the unassigned label is the app's own
// wording. Without a kind the count is in blockers, and zero days are spoken as under a day.
TEST(VizaduzePresentationTest, AWaitingOnRowIsSpokenWithTheSectionItOpens) {
    EXPECT_EQ(P::waitingOnAccessibleName(waiting(WaitingOnRow::Person{PersonID("ana"), "Ana"}, 2, 5, BlockerKind::review)),
              "\u2068Ana\u2069, 2 reviews \u00b7 5 days. Opens Varid Ez.");
    EXPECT_EQ(P::waitingOnAccessibleName(waiting(WaitingOnRow::Unassigned{}, 1, 0)),
              "Unassigned work, 1 blocker \u00b7 under a day. Opens Varid Ez.");
    // An away note is read after the detail and before the hint.
    EXPECT_EQ(P::waitingOnAccessibleName(waiting(WaitingOnRow::Person{PersonID("ana"), "Ana"}, 2, 5, BlockerKind::review),
                                         std::string("On holiday until 4 Dec")),
              "\u2068Ana\u2069, 2 reviews \u00b7 5 days. On holiday until 4 Dec. Opens Varid Ez.");
}

TEST(VizaduzePresentationTest, EachPressureBandHasItsPill) {
    EXPECT_EQ(P::pressurePill(MomentumPressureBand::low), (P::PressurePill{"Low pressure", SignalTone::positive}));
    EXPECT_EQ(P::pressurePill(MomentumPressureBand::medium), (P::PressurePill{"Attention needed", SignalTone::warning}));
    EXPECT_EQ(P::pressurePill(MomentumPressureBand::high), (P::PressurePill{"High pressure", SignalTone::critical}));
    // An unknown band has a neutral pill of its own, so missing data is not shown as low pressure.
    EXPECT_EQ(P::pressurePill(MomentumPressureBand::unknown), (P::PressurePill{"Pressure pending", SignalTone::neutral}));
}

TEST(VizaduzePresentationTest, AMeetingsDurationStaysInMinutesAndItsStartIsInTheScreensZone) {
    EXPECT_EQ(MeetingsPresentation::durationLabel(0), "0 min");
    EXPECT_EQ(MeetingsPresentation::durationLabel(150), "150 min");
    // 15:00 UTC on Friday is midnight on Saturday in Tokyo, nine hours ahead, so the weekday has
    // to change along with the hour. A label that ignored the calendar's zone would fail on both.
    const auto start = day(0, 15);
    const std::string utc = MeetingsPresentation::startLabel(start, ZonedCalendar(TimeZone::utc(), "en_US"));
    // Only fragments are searched for, which leaves the order and punctuation of the formatted
    // date open.
    EXPECT_NE(utc.find("Fri"), std::string::npos) << utc;
    EXPECT_NE(utc.find("May 1"), std::string::npos) << utc;
    EXPECT_NE(utc.find("2026"), std::string::npos) << utc;
    EXPECT_NE(utc.find("3:00"), std::string::npos) << utc;
    const std::string later = MeetingsPresentation::startLabel(start, ZonedCalendar(TimeZone{"Asia/Tokyo"}, "en_US"));
    EXPECT_NE(later.find("Sat"), std::string::npos) << later;
    EXPECT_NE(later.find("12:00"), std::string::npos) << later;
}

}  // namespace vizaduze_presentation_tests
}  // namespace dovede
