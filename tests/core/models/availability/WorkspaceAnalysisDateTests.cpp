/*
 * Checks the dates that the analysis of a workspace snapshot is anchored to, and the day
 * arithmetic around them. LatestDate grows one snapshot in steps and reads two variants of its
 * latest moment; the other tests cover evenly spaced buckets, calendar and elapsed day counts, and
 * short day labels. Moments are fixed and time zones are passed in, so the expected results do not
 * depend on the current time or on the machine's zone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/support/time/CivilDate.hpp"
#include "core/projections/SnapshotBuilder.hpp"

namespace dovede {
namespace workspace_analysis_date_tests {

using testing::snapshots::assumption;
using testing::snapshots::meeting;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

// 2026-05-22T12:00:00Z, a Friday.
const Instant friday = testing::snapshots::referenceNow;
const TimeZone utc = TimeZone::utc();
const TimeZone london{"Europe/London"};
const TimeZone tokyo{"Asia/Tokyo"};

// Turns the date into whole days since 1970-01-01 and adds the time of day, so no time zone rule
// can shift the result.
Instant utcTime(int year, int month, int day, int hour, int minute) {
    return Instant::fromUnixSeconds(civil::daysFromCivil(year, month, day) * 86'400 + hour * 3600 + minute * 60);
}

TEST(WorkspaceAnalysisDate, LatestDate) {
    // With nothing dated in the snapshot, the answer is the default Instant and not an error.
    EXPECT_EQ(WorkspaceAnalysisDate::latest(WorkspaceSnapshot::empty(), false), Instant{});
    EXPECT_EQ(momentumAnalysisDate(WorkspaceSnapshot::empty()), Instant{});

    SnapshotBuilder builder;
    builder.add(task("work.a", WorkStatus::inMotion, friday))
        .add(meeting("meeting.m", "Past", friday.addingSeconds(-3600)))
        .record(WorkspaceEvent::ItemMoved{WorkspaceEventID("event.1"), WorkspaceCommandID("command.1"),
                                          friday.addingSeconds(60), WorkItemID("work.a"), WorkStatus::inMotion});
    Assumption expiring = assumption("assumption.a", AssumptionState::operating(), {}, friday);
    expiring.expiresAt = friday.addingSeconds(86'400);
    builder.add(expiring);
    const auto snapshot = builder.build();
    // The task is dated friday, the meeting an hour earlier and the event 60 seconds later, so the
    // event wins. The assumption's expiry a day later counts only towards the momentum date, which
    // is why the two results differ.
    EXPECT_EQ(analysisDate(snapshot), friday.addingSeconds(60));
    EXPECT_EQ(momentumAnalysisDate(snapshot), friday.addingSeconds(86'400));

    // A future meeting lies after every event; an assumption without expiry adds its
    // creation only.
    builder.add(meeting("meeting.f", "Future", friday.addingSeconds(7200)));
    builder.snapshot().assumptions.at(AssumptionID("assumption.a")).expiresAt.reset();
    EXPECT_EQ(analysisDate(builder.build()), friday.addingSeconds(7200));
    EXPECT_EQ(momentumAnalysisDate(builder.build()), friday.addingSeconds(7200));
}

TEST(WorkspaceAnalysisDate, BucketDates) {
    // The last bucket is the given moment itself, so seven buckets reach back six days: 6 * 86'400
    // = 518'400 seconds. Thirty reach back 29 days, or 2'505'600 seconds.
    const auto week = WorkspaceAnalysisDate::bucketDates(friday, MomentumTimeRange::sevenDays);
    ASSERT_EQ(week.size(), 7u);
    EXPECT_EQ(week.front(), friday.addingSeconds(-518'400));
    EXPECT_EQ(week[1], friday.addingSeconds(-432'000));
    EXPECT_EQ(week.back(), friday);
    const auto month = WorkspaceAnalysisDate::bucketDates(friday, MomentumTimeRange::oneMonth);
    ASSERT_EQ(month.size(), 30u);
    EXPECT_EQ(month.front(), friday.addingSeconds(-2'505'600));
    EXPECT_EQ(month.back(), friday);
    // Fixed spans of seconds across the change to summer time.
    const auto acrossDST = WorkspaceAnalysisDate::bucketDates(utcTime(2026, 4, 1, 12, 0), MomentumTimeRange::sevenDays);
    for (std::size_t i = 1; i < acrossDST.size(); ++i) {
        EXPECT_EQ(acrossDST[i].secondsSince(acrossDST[i - 1]), 86'400.0);
    }
}

TEST(WorkspaceAnalysisDate, WholeCalendarDaysAndElapsedDays) {
    struct Case {
        const char* name;
        Instant from;
        Instant to;
        TimeZone zone;
        std::int64_t days;
    };
    // What counts is the change of date in the given zone, not spans of 24 hours: two minutes
    // across midnight make 1, and a week less an hour still makes 7. In Tokyo, nine hours ahead,
    // those two minutes fall at 08:59 and 09:01 on one date and make 0. Going backwards gives 0,
    // not a negative count.
    const Case cases[] = {
        {"23:59 to 00:01", utcTime(2026, 5, 21, 23, 59), utcTime(2026, 5, 22, 0, 1), utc, 1},
        {"same day", utcTime(2026, 5, 22, 0, 1), utcTime(2026, 5, 22, 23, 59), utc, 0},
        {"backwards", utcTime(2026, 5, 25, 0, 0), utcTime(2026, 5, 22, 0, 0), utc, 0},
        {"same moments in Tokyo", utcTime(2026, 5, 21, 23, 59), utcTime(2026, 5, 22, 0, 1), tokyo, 0},
        {"across the change to summer time", utcTime(2026, 3, 28, 12, 0), utcTime(2026, 3, 30, 12, 0), london, 2},
        {"a week", utcTime(2026, 5, 15, 8, 0), utcTime(2026, 5, 22, 7, 0), utc, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkspaceAnalysisDate::wholeCalendarDays(c.from, c.to, c.zone), c.days);
    }
    // Elapsed days are full spans of 86'400 seconds, rounded down and never below 0, without
    // regard to midnight.
    EXPECT_EQ(WorkspaceAnalysisDate::elapsedIntervalDays(friday, friday.addingSeconds(86'399)), 0);
    EXPECT_EQ(WorkspaceAnalysisDate::elapsedIntervalDays(friday, friday.addingSeconds(86'400)), 1);
    EXPECT_EQ(WorkspaceAnalysisDate::elapsedIntervalDays(friday, friday.addingSeconds(-86'400 * 3)), 0);
    // The extremes lie 2^64 - 1 microseconds apart, more than a signed 64-bit difference can hold.
    EXPECT_EQ(WorkspaceAnalysisDate::elapsedIntervalDays(Instant{INT64_MIN}, Instant{INT64_MAX}), 213'503'982);
}

TEST(WorkspaceAnalysisDate, RelativeDayLabels) {
    struct Case {
        int dayOffset;
        const char* label;
    };
    // Up to six days away the label is a weekday name; at seven days that name would be today's
    // own, so day and month take over. The year is not printed: 300 days ahead is 18 March 2027.
    const Case cases[] = {
        {0, "today"},     {-1, "yesterday"}, {1, "tomorrow"},  {-2, "Wednesday"}, {2, "Sunday"},
        {-6, "Saturday"}, {6, "Thursday"},   {-7, "15 May"},   {7, "29 May"},     {-21, "1 May"},
        {-82, "1 Mar"},   {300, "18 Mar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayOffset);
        const Instant moment = friday.addingSeconds(86'400.0 * c.dayOffset);
        EXPECT_EQ(WorkspaceAnalysisDate::relativeDayLabel(moment, friday, utc), c.label);
    }
    // Days follow the zone: 23:30 UTC on Friday is already Saturday in Tokyo.
    const Instant lateFriday = utcTime(2026, 5, 22, 23, 30);
    EXPECT_EQ(WorkspaceAnalysisDate::relativeDayLabel(lateFriday, friday, utc), "today");
    EXPECT_EQ(WorkspaceAnalysisDate::relativeDayLabel(lateFriday, friday, tokyo), "tomorrow");
}

}  // namespace workspace_analysis_date_tests
}  // namespace dovede
