/*
 * Checks the wording of elapsed and coming times against a fixed present, so the results do not
 * depend on the day of the run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/support/time/RelativeTimeFormatter.hpp"

namespace dovede {
namespace relative_time_formatter_tests {

const Instant now = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z

TEST(RelativeTimeFormatter, NamesTheLargestWholeUnitInTheShortStyle) {
    RelativeTimeFormatter relative("en_US");
    struct Case {
        double secondsAgo;
        const char* expected;
    };
    // Units are cut down, not rounded up: 2 hours 59 seconds is 2 hr., 10 days are 1 wk. and 65
    // days are 2 mo. A negative secondsAgo lies in the future, as -3600 gives "in 1 hr."
    const std::vector<Case> cases{
        {0, "0 sec. ago"},   {42, "42 sec. ago"},       {5 * 60, "5 min. ago"},     {2 * 3600 + 59, "2 hr. ago"},
        {86'400, "1 day ago"}, {10 * 86'400, "1 wk. ago"}, {65 * 86'400, "2 mo. ago"}, {800 * 86'400, "2 yr. ago"},
        {-3600, "in 1 hr."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relative.format(now.addingSeconds(-c.secondsAgo), now), c.expected) << c.secondsAgo;
        // Asked again, from what it remembered.
        EXPECT_EQ(relative.format(now.addingSeconds(-c.secondsAgo), now), c.expected) << c.secondsAgo;
    }
    RelativeTimeFormatter german("de_DE");
    EXPECT_EQ(german.format(now.addingSeconds(-3 * 86'400), now), "vor 3 Tagen");
}

}  // namespace relative_time_formatter_tests
}  // namespace dovede
