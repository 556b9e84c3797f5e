/*
 * Checks the two ways a calendar day is written: a short one for notes, and a longer one for
 * fields that adds the weekday and the year.
 */
#include <gtest/gtest.h>

#include "core/projections/text/AvailabilityCopy.hpp"

namespace dovede {
namespace availability_copy_tests {

TEST(AvailabilityCopy, DayLabels) {
    struct Case {
        CalendarDay day;
        const char* note;
        const char* field;
    };
    // The short label drops the year, so equal notes can stand for different years. A month of 0
    // is shown as January and 14 as December.
    const Case cases[] = {
        {{2026, 1, 5}, "5 Jan", "Mon 5 Jan 2026"},
        {{2026, 12, 31}, "31 Dec", "Thu 31 Dec 2026"},
        {{2028, 2, 29}, "29 Feb", "Tue 29 Feb 2028"},
        {{2026, 3, 1}, "1 Mar", "Sun 1 Mar 2026"},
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

}  // namespace availability_copy_tests
}  // namespace dovede
