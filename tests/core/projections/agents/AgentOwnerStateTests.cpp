/*
 * Checks how a task's lane, work state, owner prompts, blockage and last known update are reduced
 * to one owner-facing state, and how that state and its times are put into words. The early tests
 * build states through a local derive wrapper and compare them whole, payload included; later ones
 * construct states directly and check word, tone, referent and detail note. The rest pin the time
 * helpers at their boundaries: spans, day words, relative ages and the instant at which an age
 * next needs redrawing. Instants are passed in explicitly, so no result depends on the clock or
 * zone of the machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AgentBoardFixtures.hpp"
#include "core/models/agents/AgentOwnerState.hpp"
#include "core/projections/agents/AgentRelativeTime.hpp"
#include "core/projections/agents/AgentTaskText.hpp"
#include "core/support/time/CivilDate.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede {
namespace agent_owner_state_tests {

using namespace testing::agents;
using State = AgentOwnerState;
using Blockage = AgentOwnerState::Blockage;

// Builds an instant from UTC calendar fields, with no time zone lookup. Whole seconds are summed
// as integers, in 64 bits because of the day count, and only then turned into a double, so a
// fractional second is added last.
Instant utc(int year, int month, int day, int hour, int minute, double second = 0) {
    const std::int64_t days = civil::daysFromCivil(year, month, day);
    return Instant::fromUnixSeconds(static_cast<double>(days * 86400 + hour * 3600 + minute * 60) + second);
}

// The defaults stand for a task with no prompts, no blockage, no known update and nothing it waits
// on, so a test names only the facts it varies. Leaving known empty also switches staleness off: a
// running attempt is judged overdue only against the instant of a known update.
State derive(WorkLane lane, const AgentWorkState& w, std::vector<std::string> prompts = {},
             Blockage blockage = Blockage::clear(), std::optional<Instant> known = std::nullopt,
             std::optional<AgentWaitingTarget> waitingOn = std::nullopt) {
    return State::derive(lane, w, prompts, blockage, known, waitingOn);
}

// Each row holds one state against the one below it: the inputs of the lower state plus
// the one fact that lifts the task to the higher one.
TEST(AgentOwnerStateTests, PrecedenceEachStateAgainstTheOneBelow) {
    // These work states are shared by several rows below. A row that needs one more fact changes a
    // copy inside a lambda, so the shared state still serves as the lower side of the comparison.
    AgentWorkState unclaimed = work();
    unclaimed.unclaimed = AgentUnclaimed::from(AgentUnclaimed::How::agentReleased);
    // The attempt opens at t(-120) and closes at t(-100), before the reopen at t(-80). That order
    // matters, because a reopen counts as pending only when it is later than the attempt's
    // opening.
    AgentWorkState reopened = finished(work(), AgentAttemptOutcome::succeeded, std::nullopt, t(-120), t(-100));
    reopened.reopened = AgentReopened{t(-80), std::nullopt};
    AgentWorkState failed = finished(work(), AgentAttemptOutcome::failed, std::string("Tests broke"));
    AgentWorkState staleRunning = running(work());
    // With the last report at t(-60) and t counting minutes, a check at t(0) finds 60 minutes of
    // silence against the promised 30, so this is stale. The activity is set as well, so that
    // staleness has something to override.
    staleRunning.reportWithinMinutes = 30;
    staleRunning.activity = "working";
    AgentWorkState waiting = running(work());
    waiting.activity = "waiting";

    struct Case {
        const char* name;
        State higher;
        // Not compared with an exact value, only required to differ from the higher state.
        State lower;
        State expectedHigher;
    };
    // In the first row the blank prompt is skipped and the next one is carried over untrimmed,
    // trailing newline included. Some rows change the lane and not the work: the same unclaimed
    // task is done in the done lane and available in the backlog, and plain work is queued in the
    // backlog but idle in progress.
    const std::vector<Case> cases{
        {"needsYou over blocked", derive(WorkLane::done, work(), {"  ", "Decide\n"}, Blockage::blocked("x")),
         derive(WorkLane::done, work(), {}, Blockage::blocked("x")), State{State::NeedsYou{"Decide\n"}}},
        {"blocked over done", derive(WorkLane::done, done(work(), t(-30)), {}, Blockage::blocked(std::nullopt)),
         derive(WorkLane::done, done(work(), t(-30))), State{State::Blocked{std::nullopt}}},
        {"done over available", derive(WorkLane::done, unclaimed), derive(WorkLane::backlog, unclaimed),
         State{State::Done{std::nullopt}}},
        {"available over reopened", derive(WorkLane::inProgress, [&] {
             auto w = reopened;
             w.unclaimed = AgentUnclaimed::from(AgentUnclaimed::How::ownerStopped);
             return w;
         }()),
         derive(WorkLane::inProgress, reopened), State{State::Available{AgentUnclaimed::How::ownerStopped, "Codex", {}}}},
        {"reopened over failed", derive(WorkLane::inProgress, [&] {
             auto w = failed;
             w.reopened = AgentReopened{t(-80), std::nullopt};
             return w;
         }()),
         derive(WorkLane::inProgress, failed), State{State::Reopened{}}},
        {"failed over stale activity", derive(WorkLane::inProgress, failed),
         derive(WorkLane::inProgress, staleRunning, {}, Blockage::clear(), t(0)), State{State::Failed{"Tests broke"}}},
        {"stale over activity", derive(WorkLane::inProgress, staleRunning, {}, Blockage::clear(), t(0)),
         derive(WorkLane::inProgress, staleRunning), State{State::Stale{t(-60), 30}}},
        {"activity over started", derive(WorkLane::inProgress, waiting, {}, Blockage::clear(), std::nullopt,
                                         AgentWaitingTarget{AgentWaitingTarget::HiddenTask{}}),
         derive(WorkLane::inProgress, running(work())),
         State{State::Waiting{AgentWaitingTarget{AgentWaitingTarget::HiddenTask{}}}}},
        {"started over idle", derive(WorkLane::inProgress, running(work())), derive(WorkLane::inProgress, work()),
         State{State::Started{}}},
        {"queued in backlog", derive(WorkLane::backlog, work()), derive(WorkLane::inProgress, work()),
         State{State::Queued{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.higher, c.expectedHigher);
        // Shows that the added fact is what lifts the task. Without this check a row would also
        // pass if the lower inputs already gave the higher state.
        EXPECT_NE(c.higher, c.lower);
    }
    // Idle is the fallback when no other fact applies, so it has nothing beneath it to be paired
    // with and is checked alone.
    EXPECT_EQ(derive(WorkLane::inProgress, work()), State{State::Idle{}});
}

TEST(AgentOwnerStateTests, DerivationEdges) {
    // Blank prompts still need the owner, with no prompt to show.
    const State blank = derive(WorkLane::backlog, work(), {" \n", "\t"});
    // A list of blank prompts is not the same as an empty list: it still yields NeedsYou, but the
    // payload is empty and so there is no referent.
    EXPECT_EQ(blank, State{State::NeedsYou{std::nullopt}});
    EXPECT_EQ(blank.word(), "Needs you");
    EXPECT_FALSE(blank.referent());

    // A reopen opened at exactly the attempt's opening instant is not awaiting pick-up.
    AgentWorkState sameInstant = finished(work(), AgentAttemptOutcome::succeeded, std::nullopt, t(-80), t(-70));
    // The comparison is strict. Opening and reopen both fall at t(-80), so the attempt counts as
    // having picked the task up, and its success leaves the task idle.
    sameInstant.reopened = AgentReopened{t(-80), std::nullopt};
    EXPECT_EQ(derive(WorkLane::inProgress, sameInstant), State{State::Idle{}});
    AgentWorkState notStarted = work();
    // With no attempt to compare against, the reopen alone is enough.
    notStarted.reopened = AgentReopened{t(-80), std::nullopt};
    EXPECT_EQ(derive(WorkLane::inProgress, notStarted), State{State::Reopened{}});

    // Staleness: the promised window, exactly, measured from the session's later report.
    AgentWorkState promised = running(work());
    // The limit is inclusive: 30 minutes are 1800 seconds, so silence of 1800 seconds is stale and
    // 1799 is not. The payload keeps the instant of the last report and the promised window for
    // the detail sentence.
    promised.reportWithinMinutes = 30;
    EXPECT_EQ(derive(WorkLane::inProgress, promised, {}, Blockage::clear(), t(-60).addingSeconds(1800)),
              (State{State::Stale{t(-60), 30}}));
    EXPECT_EQ(derive(WorkLane::inProgress, promised, {}, Blockage::clear(), t(-60).addingSeconds(1799)),
              State{State::Started{}});
    // Without a promised window the limit is 21600 seconds, or six hours. The state then carries
    // no window, so the text can't claim a promise the agent never made.
    AgentWorkState defaulted = running(work());
    EXPECT_EQ(derive(WorkLane::inProgress, defaulted, {}, Blockage::clear(), t(-60).addingSeconds(21600)),
              (State{State::Stale{t(-60), std::nullopt}}));
    EXPECT_EQ(derive(WorkLane::inProgress, defaulted, {}, Blockage::clear(), t(-60).addingSeconds(21599)),
              State{State::Started{}});
    AgentWorkState later = promised;
    // The session's report at t(-10) replaces the one at t(-60) as the starting point, so the 30
    // minutes run out at t(20) and not at t(-30).
    later.session = session(sessionA, t(-10));
    EXPECT_EQ(derive(WorkLane::inProgress, later, {}, Blockage::clear(), t(-10).addingSeconds(1800)),
              (State{State::Stale{t(-10), 30}}));
    // With no known update there is no instant to measure silence against, so the state falls
    // through to Started however old the report is.
    EXPECT_EQ(derive(WorkLane::inProgress, later), State{State::Started{}});

    // Activity words.
    EXPECT_EQ(State::activityState("WaItInG"), State{State::Waiting{}});
    EXPECT_EQ(State::activityState(" working"), State{State::OtherActivity{" working"}});
    EXPECT_EQ(State::activityState(" working").word(), " working");
    EXPECT_EQ(State::activityState("reviewing code").word(), "Reviewing code");
    EXPECT_EQ(State::activityState("").word(), "");
}

TEST(AgentOwnerStateTests, WordsTonesHeadingsAndCards) {
    struct Case {
        // Payloads are left at their defaults except for OtherActivity, whose word comes from its
        // payload. Word, tone and card visibility must not need the other details.
        State state;
        const char* word;
        AgentOwnerTone tone;
        bool showsOnCard;
    };
    const std::vector<Case> cases{
        {{State::NeedsYou{}}, "Needs you", AgentOwnerTone::attention, true},
        {{State::Blocked{}}, "Blocked", AgentOwnerTone::critical, true},
        {{State::Done{}}, "Done", AgentOwnerTone::positive, false},
        {{State::Available{}}, "Available", AgentOwnerTone::neutral, true},
        {{State::Reopened{}}, "Reopened", AgentOwnerTone::neutral, true},
        {{State::Failed{}}, "Failed", AgentOwnerTone::critical, true},
        {{State::Cancelled{}}, "Cancelled", AgentOwnerTone::critical, true},
        {{State::Stale{}}, "Stale", AgentOwnerTone::attention, true},
        {{State::Waiting{}}, "Waiting", AgentOwnerTone::waiting, true},
        {{State::Working{}}, "Working", AgentOwnerTone::active, true},
        {{State::Testing{}}, "Testing", AgentOwnerTone::active, true},
        {{State::Deploying{}}, "Deploying", AgentOwnerTone::active, true},
        {{State::Planning{}}, "Planning", AgentOwnerTone::active, true},
        {{State::OtherActivity{"linting"}}, "Linting", AgentOwnerTone::neutral, true},
        {{State::Started{}}, "Started", AgentOwnerTone::active, true},
        {{State::Queued{}}, "Queued", AgentOwnerTone::quiet, false},
        {{State::Idle{}}, "Idle", AgentOwnerTone::quiet, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(c.state.word(), c.word);
        EXPECT_EQ(c.state.tone(), c.tone);
        EXPECT_EQ(c.state.showsOnCard(), c.showsOnCard);
        // The heading word follows card visibility: it equals the word where the state shows on a
        // card and is absent for Done and Queued, which do not.
        EXPECT_EQ(c.state.headingWord(), c.showsOnCard ? std::optional<std::string>(c.word) : std::nullopt);
    }
}

TEST(AgentOwnerStateTests, ReferentsAndDetailNotes) {
    const ZonedCalendar calendar(TimeZone::utc(), "en_US");
    // Passes no known update and a fixed now, which is enough here because none of the expected
    // notes mentions a time.
    const auto note = [&](const State& s) { return s.detailNote(std::nullopt, t(0), calendar); };
    using How = AgentUnclaimed::How;
    struct Case {
        State state;
        std::optional<std::string> referent;
        std::optional<std::string> note;
    };
    // Referent and note vary independently. A task waited on by title gives a referent but no
    // note, a hidden task gives both without revealing a title, and a blocked or failed reason is
    // used word for word for both. A release adds its reason after a colon, or ends in a full stop
    // when there is none. An Available state with no recorded way of becoming so yields neither
    // text, even though it carries an agent name.
    const std::vector<Case> cases{
        {{State::Available{How::agentCreated, "Codex", {}}}, "Created by Codex",
         "Codex created this for whichever of your agents is free. It hasn\u2019t been started."},
        {{State::Available{How::ownerCreated, "Codex", {}}}, "Added by you",
         "You added this for whichever of your agents is free. It hasn\u2019t been started."},
        {{State::Available{How::agentReleased, "Nova", "Out of time"}}, "Released by Nova", "Nova let this go: Out of time"},
        {{State::Available{How::agentReleased, "Nova", {}}}, "Released by Nova", "Nova let this go."},
        {{State::Available{How::ownerStopped, "Claude", {}}}, "Stopped by you", "You stopped Claude\u2019s attempt."},
        {{State::Available{std::nullopt, "Claude", {}}}, std::nullopt, std::nullopt},
        {{State::Waiting{AgentWaitingTarget{AgentWaitingTarget::Task{WorkItemID("w.1"), "Ship it"}}}}, "On Ship it",
         std::nullopt},
        {{State::Waiting{AgentWaitingTarget{AgentWaitingTarget::Note{"the build"}}}}, "the build", "the build"},
        {{State::Waiting{AgentWaitingTarget{AgentWaitingTarget::HiddenTask{}}}}, "On another task",
         "Waiting on another task."},
        {{State::Waiting{}}, std::nullopt, std::nullopt},
        {{State::Blocked{"Needs keys"}}, "Needs keys", "Needs keys"},
        {{State::Failed{"Crashed"}}, "Crashed", "Crashed"},
        {{State::Done{std::nullopt}}, std::nullopt, std::nullopt},
        {{State::Reopened{}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Several rows share a state word, so the expected referent is added to tell them apart in
        // a failure message.
        SCOPED_TRACE(c.state.word() + " " + c.referent.value_or("-"));
        EXPECT_EQ(c.state.referent(), c.referent);
        EXPECT_EQ(note(c.state), c.note);
    }
}

TEST(AgentOwnerStateTests, StaleSentenceAroundTheUpdateLagAllowance) {
    const ZonedCalendar calendar(TimeZone::utc(), "en_US");
    // The window of 60 minutes must read as "1 hour" in the sentence.
    const State stale{State::Stale{t(0), 60}};
    // The last update comes 180 minutes after the report at t(0), which is where the "3 hours" in
    // the expected texts comes from.
    const Instant known = t(180);
    const std::string tail = "Dovede shows what the agent last reported. It can\u2019t tell whether the chat is still running.";
    struct Case {
        const char* name;
        std::optional<Instant> known;
        Instant now;
        std::string expected;
    };
    // Silence is measured from the report to the last update, not to now, so it stays at 3 hours
    // while now moves on. Up to and including 600 seconds after the update the sentence speaks of
    // the present; at 660 it adds "before the last update", since nothing is known of the time in
    // between. With no update, or one five minutes older than the report, there is no span to
    // state and the wording falls back to "No recent report".
    const std::vector<Case> cases{
        {"5 minutes after", known, known.addingSeconds(300),
         "No report for 3 hours. It said it would report within 1 hour. " + tail},
        {"exactly the allowance", known, known.addingSeconds(600),
         "No report for 3 hours. It said it would report within 1 hour. " + tail},
        {"11 minutes after", known, known.addingSeconds(660),
         "No report for 3 hours before the last update. It said it would report within 1 hour. " + tail},
        {"no update known", std::nullopt, known, "No recent report. It said it would report within 1 hour. " + tail},
        {"report after the update", t(-5), known, "No recent report. It said it would report within 1 hour. " + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stale.detailNote(c.known, c.now, calendar), c.expected);
    }
    // Without a promised window the middle sentence is dropped and the others stay as they are.
    EXPECT_EQ((State{State::Stale{t(0), std::nullopt}}).detailNote(known, known, calendar),
              "No report for 3 hours. " + tail);
}

TEST(AgentOwnerStateTests, SpanAndWindowAtTheirBoundaries) {
    // Spans round down: one second short of 48 hours is still 47 hours, and one second short of 72
    // hours is still 2 days. Hours are used until 48 are full, so "1 day" does not occur.
    // Negative, infinite and NaN inputs give no text, which callers must be ready for.
    const std::vector<std::pair<double, std::optional<std::string>>> spans{
        {0, "less than an hour"}, {3599, "less than an hour"}, {3600, "1 hour"},       {7200, "2 hours"},
        {48 * 3600 - 1, "47 hours"}, {48 * 3600, "2 days"},   {72 * 3600 - 1, "2 days"}, {-1, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt}, {std::nan(""), std::nullopt},
    };
    for (const auto& [seconds, text] : spans) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(State::span(seconds), text);
    }
    // Whole hours are told in hours and anything else in minutes, so 90 is not rounded. Unlike a
    // span, a window is not turned into days: 1440 minutes stay "24 hours".
    EXPECT_EQ(State::window(90), "90 minutes");
    EXPECT_EQ(State::window(60), "1 hour");
    EXPECT_EQ(State::window(120), "2 hours");
    EXPECT_EQ(State::window(1440), "24 hours");
}

TEST(AgentOwnerStateTests, DayWordsAndDayTextsInTheBoardsZone) {
    const ZonedCalendar berlin(TimeZone{"Europe/Berlin"}, "en_US");
    // 23:30 and 00:10 Berlin time (winter, UTC+1).
    EXPECT_EQ(State::dayWord(utc(2026, 1, 14, 22, 30), utc(2026, 1, 14, 23, 10), berlin), State::DayWord::yesterday);
    // Two instants one minute apart, 23:59 and 00:00 in Berlin, are already yesterday and today.
    // What decides is the calendar date in the given zone, not the time elapsed; in UTC both fall
    // on 14 January.
    EXPECT_EQ(State::dayWord(utc(2026, 1, 14, 22, 59), utc(2026, 1, 14, 23, 0), berlin), State::DayWord::yesterday);
    EXPECT_EQ(State::dayWord(utc(2026, 1, 14, 10, 0), utc(2026, 1, 14, 12, 0), berlin), State::DayWord::today);
    EXPECT_EQ(State::dayWord(utc(2026, 1, 12, 10, 0), utc(2026, 1, 14, 12, 0), berlin), State::DayWord::writtenOut);
    // A day in the future is written out too, so the wording depends on more than the date being
    // old.
    EXPECT_EQ(State::dayWord(utc(2026, 1, 16, 10, 0), utc(2026, 1, 14, 12, 0), berlin), State::DayWord::writtenOut);

    const ZonedCalendar us(TimeZone::utc(), "en_US");
    const ZonedCalendar de(TimeZone::utc(), "de_DE");
    // The first of March makes "yesterday" cross a month boundary, to 28 February, as 2026 is not
    // a leap year.
    const Instant now = utc(2026, 3, 1, 15, 0);
    // The locale sets only the clock and the written-out date; the words around them stay English.
    // The en_US time has a narrow no-break space (U+202F) before AM or PM, so an ordinary space in
    // the expected string would fail.
    EXPECT_EQ(State::day(utc(2026, 3, 1, 9, 5), now, us), "today at 9:05\u202fAM");
    EXPECT_EQ(State::day(utc(2026, 2, 28, 17, 30), now, de), "yesterday at 17:30");
    EXPECT_EQ(State::day(utc(2026, 2, 20, 17, 30), now, us), "Feb 20, 2026, 5:30\u202fPM");
    // The same morning time is padded to 09:05 in the German locale, where en_US gives 9:05.
    EXPECT_EQ(reopenedLine(AgentReopened{utc(2026, 3, 1, 9, 5), std::nullopt}, now, de), "Reopened today at 09:05.");
    EXPECT_EQ((State{State::Done{utc(2026, 3, 1, 9, 5)}}).detailNote(std::nullopt, now, de),
              "Marked done today at 09:05.");
}

TEST(AgentOwnerStateTests, RelativeTimeBuckets) {
    const ZonedCalendar utcCalendar(TimeZone::utc(), "en_US");
    const Instant asOf = utc(2026, 3, 18, 9, 30);
    using U = AgentRelativeTime::Unit;
    struct Case {
        const char* name;
        Instant instant;
        AgentRelativeTime::Bucket bucket;
        const char* text;
        const char* since;
    };
    // Units round down and days need a full 24 hours here, not just a change of date: 08:00 the
    // day before is 25.5 hours back and reads "yesterday", while 10:00 is 23.5 hours back and
    // reads "23 hours ago". Thirteen days are one full week, and a year and eleven months are
    // still "last year". An instant later than asOf counts as now, and since() folds everything
    // under 60 seconds into "just now".
    const std::vector<Case> cases{
        {"same instant", asOf, {U::now, 0}, "now", "just now"},
        {"0.4 s", asOf.addingSeconds(-0.4), {U::now, 0}, "now", "just now"},
        {"later than asOf", asOf.addingSeconds(30), {U::now, 0}, "now", "just now"},
        {"1 s", asOf.addingSeconds(-1), {U::second, 1}, "1 second ago", "just now"},
        {"30 s", asOf.addingSeconds(-30), {U::second, 30}, "30 seconds ago", "just now"},
        {"60 s", asOf.addingSeconds(-60), {U::minute, 1}, "1 minute ago", "1 minute ago"},
        {"90 s", asOf.addingSeconds(-90), {U::minute, 1}, "1 minute ago", "1 minute ago"},
        {"59:59", asOf.addingSeconds(-3599), {U::minute, 59}, "59 minutes ago", "59 minutes ago"},
        {"1 h 59", asOf.addingSeconds(-7140), {U::hour, 1}, "1 hour ago", "1 hour ago"},
        {"08:00 the day before", utc(2026, 3, 17, 8, 0), {U::day, 1}, "yesterday", "yesterday"},
        {"10:00 the day before", utc(2026, 3, 17, 10, 0), {U::hour, 23}, "23 hours ago", "23 hours ago"},
        {"two days", utc(2026, 3, 16, 9, 30), {U::day, 2}, "2 days ago", "2 days ago"},
        {"seven days", utc(2026, 3, 11, 9, 30), {U::week, 1}, "last week", "last week"},
        {"thirteen days", utc(2026, 3, 5, 9, 30), {U::week, 1}, "last week", "last week"},
        {"fourteen days", utc(2026, 3, 4, 9, 30), {U::week, 2}, "2 weeks ago", "2 weeks ago"},
        {"one month", utc(2026, 2, 18, 9, 30), {U::month, 1}, "last month", "last month"},
        {"eleven months", utc(2025, 4, 18, 9, 30), {U::month, 11}, "11 months ago", "11 months ago"},
        {"one year eleven months", utc(2024, 4, 18, 9, 30), {U::year, 1}, "last year", "last year"},
        {"two years three months", utc(2023, 12, 18, 9, 30), {U::year, 2}, "2 years ago", "2 years ago"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AgentRelativeTime::bucket(c.instant, asOf, utcCalendar), c.bucket);
        EXPECT_EQ(AgentRelativeTime::bucket(c.instant, asOf, utcCalendar).text(), c.text);
        EXPECT_EQ(AgentRelativeTime::since(c.instant, asOf, utcCalendar), c.since);
    }
    // A count of zero is still worded as a number and is not turned into "now".
    EXPECT_EQ((AgentRelativeTime::Bucket{U::minute, 0}).text(), "0 minutes ago");

    // Across the spring change in Berlin (29 March 2026) one day back is 23 hours.
    const ZonedCalendar berlin(TimeZone{"Europe/Berlin"}, "en_US");
    const Instant afterChange = utc(2026, 3, 29, 10, 0);  // 12:00 CEST
    const Instant dayBefore = utc(2026, 3, 28, 11, 0);    // 12:00 CET
    // Confirms the premise that only 23 hours separate the two noons, so the next two results can
    // differ only through the calendar.
    EXPECT_EQ(afterChange.secondsSince(dayBefore), 23 * 3600);
    EXPECT_EQ(AgentRelativeTime::since(dayBefore, afterChange, berlin), "yesterday");
    // The same pair read in UTC, which has no clock change, falls an hour short of a full day.
    EXPECT_EQ(AgentRelativeTime::since(dayBefore, afterChange, utcCalendar), "23 hours ago");
}

// A shown age is told again exactly when it would read otherwise: not before (a board
// redrawn for nothing), not after (an age that stands still).
TEST(AgentOwnerStateTests, RelativeTimeNextChange) {
    const ZonedCalendar utcCalendar(TimeZone::utc(), "en_US");
    const Instant asOf = utc(2026, 3, 18, 9, 30);
    struct Case {
        const char* name;
        Instant instant;
        Instant next;
    };
    // The expected instant is where the age reaches its next whole unit. At 59.5 seconds the
    // minute is half a second away; at 90 seconds the text holds until 120, so 30 more. An instant
    // 30 seconds ahead reads "now" until it is one second past, hence 31. The month row is the
    // exception: its text won't change until 18 April, yet the answer is one day ahead, so a
    // caller may redraw there and find the same words.
    const std::vector<Case> cases{
        {"now", asOf, asOf.addingSeconds(1)},
        {"0.4 s", asOf.addingSeconds(-0.4), asOf.addingSeconds(0.6)},
        {"later than asOf", asOf.addingSeconds(30), asOf.addingSeconds(31)},
        {"34 s", asOf.addingSeconds(-34), asOf.addingSeconds(1)},
        {"59 s", asOf.addingSeconds(-59.5), asOf.addingSeconds(0.5)},
        {"90 s", asOf.addingSeconds(-90), asOf.addingSeconds(30)},
        {"1 h 59", asOf.addingSeconds(-7140), asOf.addingSeconds(60)},
        {"23 hours", utc(2026, 3, 17, 10, 0), utc(2026, 3, 18, 10, 0)},
        {"yesterday", utc(2026, 3, 17, 8, 0), utc(2026, 3, 19, 8, 0)},
        {"last week", utc(2026, 3, 11, 9, 30), utc(2026, 3, 25, 9, 30)},
        {"months are looked at daily", utc(2025, 4, 18, 9, 30), utc(2026, 3, 19, 9, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Instant next = AgentRelativeTime::nextChange(c.instant, asOf, utcCalendar);
        EXPECT_EQ(next, c.next);
        // Must be strictly later, or a caller that steps from change to change, as the loop below
        // does, would never move on.
        EXPECT_TRUE(next > asOf);
    }
    // Walking a report's age along its changes reads every second of the first minute,
    // then each minute: no step is skipped or repeated.
    const Instant report = asOf.addingSeconds(-0.25);
    Instant at = asOf;
    std::vector<std::string> seen;
    // The 62 rounds fill indexes 0 to 61. The last step goes from 60 to 120 seconds, so index 61
    // already reads two minutes.
    for (int step = 0; step < 62; ++step) {
        seen.push_back(AgentRelativeTime::bucket(report, at, utcCalendar).text());
        at = AgentRelativeTime::nextChange(report, at, utcCalendar);
    }
    EXPECT_EQ(seen[1], "1 second ago");
    EXPECT_EQ(seen[34], "34 seconds ago");
    EXPECT_EQ(seen[60], "1 minute ago");
    EXPECT_EQ(seen[61], "2 minutes ago");
}

TEST(AgentOwnerStateTests, DayAndTimeAndLastReportTexts) {
    const Instant instant = utc(2026, 3, 5, 14, 7);
    // This form leaves the year out, while lastReport below includes it.
    EXPECT_EQ(AgentTaskText::dayAndTime(instant, ZonedCalendar(TimeZone::utc(), "en_US")), "Mar 5, 2:07\u202fPM");
    // Tokyo is nine hours ahead of UTC, so 14:07 becomes 23:07 on the same date.
    EXPECT_EQ(AgentTaskText::dayAndTime(instant, ZonedCalendar(TimeZone{"Asia/Tokyo"}, "en_US")), "Mar 5, 11:07\u202fPM");
    EXPECT_EQ(AgentTaskText::dayAndTime(instant, ZonedCalendar(TimeZone::utc(), "de_DE")), "5. M\u00e4rz, 14:07");
    EXPECT_EQ(AgentTaskText::lastReport(instant, ZonedCalendar(TimeZone::utc(), "en_US")),
              "Last report Mar 5, 2026, 2:07\u202fPM");
    // Zone and locale act separately: Berlin is at UTC+1 on 5 March, before the clock change,
    // which moves 14:07 to 15:07, and the German locale gives the numeric date and the 24-hour
    // clock. The words "Last report" are not translated.
    const std::string german = AgentTaskText::lastReport(instant, ZonedCalendar(TimeZone{"Europe/Berlin"}, "de_DE"));
    EXPECT_EQ(german, "Last report 05.03.2026, 15:07");
    EXPECT_EQ(german.find("PM"), std::string::npos);
}

}  // namespace agent_owner_state_tests
}  // namespace dovede
