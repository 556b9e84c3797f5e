/*
 * Checks the wording for days, ranges of days and time away. Day and range labels leave the year
 * out when it is today's, so they take today as an argument. Notes combine a reason, a
 * reachability and one boundary day into a sentence, either about a colleague or addressed to the
 * viewer, and the banner builds on the second form.
 */
#include <gtest/gtest.h>

#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede {
namespace availability_copy_tests {

TEST(AvailabilityCopy, DayLabels) {
    struct Case {
        CalendarDay day;
        const char* note;
        const char* field;
    };
    const Case cases[] = {
        {{2026, 1, 5}, "5 Jan", "Mon 5 Jan 2026"},
        {{2026, 12, 31}, "31 Dec", "Thu 31 Dec 2026"},
        {{2028, 2, 29}, "29 Feb", "Tue 29 Feb 2028"},
        {{2026, 3, 1}, "1 Mar", "Sun 1 Mar 2026"},
        {{2026, 3, 3}, "3 Mar", "Tue 3 Mar 2026"},
        // Months outside the year are clamped for the label.
        {{2026, 0, 7}, "7 Jan", "Sun 7 Jan 2026"},
        {{2026, 14, 7}, "7 Dec", "Sun 7 Dec 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.iso());
        EXPECT_EQ(AvailabilityCopy::noteDayLabel(c.day), c.note);
        EXPECT_EQ(AvailabilityCopy::fieldDayLabel(c.day), c.field);
    }
}

TEST(AvailabilityCopy, RangesNameTheYearOnlyWhenItIsNotTodays) {
    struct Case {
        CalendarDay from;
        CalendarDay to;
        CalendarDay today;
        const char* range;
    };
    const CalendarDay in2026{2026, 6, 1};
    const CalendarDay in2027{2027, 6, 1};
    // The year is written once, at the end, and follows the last day: 28 Dec 2027 to 3 Jan 2028
    // seen from 2027 ends in 2028, although it starts in today's year. Days in one month share its
    // name and a tight dash, two months get a spaced dash, and a range of one day is written as
    // that day.
    const Case cases[] = {
        {{2026, 3, 5}, {2026, 3, 5}, in2026, "5 Mar"},
        {{2026, 3, 3}, {2026, 3, 7}, in2026, "3\u20137 Mar"},
        {{2028, 3, 3}, {2028, 3, 7}, in2027, "3\u20137 Mar 2028"},
        {{2027, 2, 28}, {2027, 3, 3}, in2027, "28 Feb \u2013 3 Mar"},
        {{2027, 12, 28}, {2028, 1, 3}, in2027, "28 Dec \u2013 3 Jan 2028"},
        {{2026, 12, 30}, {2027, 1, 2}, in2026, "30 Dec \u2013 2 Jan 2027"},
        {{2027, 1, 4}, {2027, 1, 8}, in2026, "4\u20138 Jan 2027"},
        {{2028, 5, 5}, {2028, 5, 5}, in2026, "5 May 2028"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.iso() + " to " + c.to.iso());
        EXPECT_EQ(AvailabilityCopy::rangeLabel(c.from, c.to, c.today), c.range);
    }
    EXPECT_EQ(AvailabilityCopy::dayLabel({2027, 1, 4}, in2026), "4 Jan 2027");
    EXPECT_EQ(AvailabilityCopy::dayLabel({2026, 1, 4}, in2026), "4 Jan");
}

TEST(AvailabilityCopy, NotesAndTitlesWordTheReasonAndReachability) {
    using K = AvailabilityKind;
    using M = AvailabilityMode;
    // The boundary changes meaning with current: it is the day after "until" when the absence is
    // under way, and the day after "from" when it is still ahead.
    struct Case {
        K kind;
        M mode;
        bool current;
        CalendarDay boundary;
        const char* third;
        const char* viewer;
        const char* title;
    };
    // Only the limited mode adds a suffix. The unavailable mode adds nothing, so a holiday reads
    // simply "On holiday until 12 Mar".
    const Case cases[] = {
        {K::holiday, M::unavailable, true, {2027, 3, 12}, "On holiday until 12 Mar", "You're on holiday until 12 Mar",
         "Holiday"},
        {K::workTravel, M::limited, false, {2027, 4, 3},
         "Travelling for work from 3 Apr \u00B7 limited availability",
         "You're travelling for work from 3 Apr \u00B7 limited availability", "Work travel \u00B7 limited availability"},
        {K::conference, M::limited, true, {2027, 5, 8}, "At a conference until 8 May \u00B7 limited availability",
         "You're at a conference until 8 May \u00B7 limited availability", "Conference \u00B7 limited availability"},
        {K::unavailable, M::unavailable, true, {2027, 3, 20}, "Unavailable until 20 Mar",
         "You're unavailable until 20 Mar", "Unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.third);
        const MomentumAwayNote note{c.kind, c.mode, c.current, c.boundary};
        EXPECT_EQ(AvailabilityCopy::noteLine(note), c.third);
        // The flag switches to the form that addresses the viewer; the date and the suffix stay
        // the same.
        EXPECT_EQ(AvailabilityCopy::noteLine(note, true), c.viewer);
        EXPECT_EQ(AvailabilityCopy::declarationTitle(c.kind, c.mode), c.title);
        // An absence that has not begun cannot account for a wait, so the work trip starting on 3
        // Apr gives false.
        EXPECT_EQ(note.explainsWait(), c.current);
    }
    // The banner is the viewer's form of the note closed with a full stop, followed by who can see
    // it.
    EXPECT_EQ(AvailabilityCopy::selfBannerLine({K::holiday, M::unavailable, true, {2027, 3, 12}}),
              "You're on holiday until 12 Mar. Colleagues on this project can see this.");
}

}  // namespace availability_copy_tests
}  // namespace dovede
