#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/time/ZonedCalendar.hpp"

namespace dovede {
namespace zoned_calendar_tests {

// Calendars of one zone and locale on a thread share the texts they formatted and the
// patterns of their skeletons. Calendars of other zones or locales, made in between, must
// each get their own texts, and a calendar's text must be the one it formats on its own.
TEST(ZonedCalendar, SharedTextsFollowTheZoneAndLocaleOfEachCalendar) {
    const Instant instant = Instant::fromUnixSeconds(std::int64_t{1'700'000'000});  // 2023-11-14T22:13:20Z
    struct Case {
        const char* zone;
        const char* locale;
    };
    const std::vector<Case> cases = {
        {"UTC", "en_US"}, {"Europe/Berlin", "de_DE"}, {"UTC", "de_DE"}, {"Asia/Tokyo", "en_US"}};

    std::vector<std::string> first;
    for (const auto& c : cases) {
        const ZonedCalendar calendar(TimeZone{c.zone}, c.locale);
        first.push_back(calendar.formatShortTime(instant, ZonedCalendar::DateStyle::medium) + " | " +
                        calendar.formatShortTime(instant, ZonedCalendar::DateStyle::none) + " | " +
                        calendar.formatSkeleton(instant, "MMMdjm"));
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0], first[2]);
    EXPECT_NE(first[0], first[3]);
    EXPECT_NE(first[1], first[2]);
    // The day and hour move with the zone: 22:13 in UTC is 23:13 in Berlin, 07:13 the next
    // day in Tokyo.
    EXPECT_NE(first[0].find("Nov 14"), std::string::npos) << first[0];
    EXPECT_NE(first[1].find("23:13"), std::string::npos) << first[1];
    EXPECT_NE(first[3].find("Nov 15"), std::string::npos) << first[3];

    // Again, in the reverse order and with another instant between: the same texts.
    for (std::size_t index = cases.size(); index-- > 0;) {
        const ZonedCalendar calendar(TimeZone{cases[index].zone}, cases[index].locale);
        (void)calendar.formatShortTime(instant.addingSeconds(3600), ZonedCalendar::DateStyle::medium);
        EXPECT_EQ(calendar.formatShortTime(instant, ZonedCalendar::DateStyle::medium) + " | " +
                      calendar.formatShortTime(instant, ZonedCalendar::DateStyle::none) + " | " +
                      calendar.formatSkeleton(instant, "MMMdjm"),
                  first[index]);
    }
}

}  // namespace zoned_calendar_tests
}  // namespace dovede
