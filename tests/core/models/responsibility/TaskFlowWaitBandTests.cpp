/*
 * Pins the rule that turns a waiting time into a band, from the day thresholds down to the exact
 * bytes of the rendered policy document. The tests fix the table in force, then classify by a
 * plain day count and by two moments in a time zone, so a failure in the moments alone points at
 * the day counting. Candidate tables go through the validity check and the renderer together,
 * since both must accept the same ones. The last test compares the default rendering with a
 * literal held at the top.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/responsibility/TaskFlowWaitBandPolicy.hpp"
#include "core/support/time/CivilDate.hpp"

namespace dovede {
namespace task_flow_wait_band_tests {

using Band = TaskFlowWaitBand;
using Row = TaskFlowWaitBands::PolicyBand;

// The keys stand in alphabetical order at both levels and there is no whitespace, because the
// comparison is made on raw text and not on parsed JSON. A change to a threshold, a version string
// or the zone list needs the same edit here.
constexpr std::string_view expectedDocument =
    R"({"bands":[{"id":"below_long","minimum_days":null},{"id":"long","minimum_days":3},)"
    R"({"id":"critical","minimum_days":7}],"calendar_identifier":"gregorian",)"
    R"("day_counting":"whole_local_calendar_days","invalid_temporal_order":"unavailable",)"
    R"("missing_waiting_since":"unavailable","rule_version":"dovede.task_flow_wait_band.v1",)"
    R"("schema_version":"yondel.wait_band_policy.v1","supported_timezones":["UTC","Europe/London"]})";

Instant utcTime(int year, int month, int day, int hour, int minute) {
    return Instant::fromUnixSeconds(civil::daysFromCivil(year, month, day) * 86'400 + hour * 3600 + minute * 60);
}

TEST(TaskFlowWaitBand, BandsAndRawValues) {
    EXPECT_EQ(TaskFlowWaitBands::policyBands(),
              (std::vector<Row>{{Band::belowLong, std::nullopt}, {Band::long_, 3}, {Band::critical, 7}}));
    EXPECT_EQ(rawValue(Band::belowLong), "below_long");
    EXPECT_EQ(rawValue(Band::long_), "long");
    EXPECT_FALSE(isLongOrWorse(Band::belowLong));
    EXPECT_TRUE(isLongOrWorse(Band::long_));
    EXPECT_TRUE(isLongOrWorse(Band::critical));
}

TEST(TaskFlowWaitBand, ClassifyByDays) {
    struct Case {
        std::optional<std::int64_t> days;
        std::optional<Band> band;
    };
    // Both edges of the long band are covered: 2 is still below it, 3 starts it, 6 ends it and 7
    // is critical. A negative count gives no band, just like a missing one, instead of falling
    // into the lowest band.
    const Case cases[] = {
        {std::nullopt, std::nullopt}, {-1, std::nullopt}, {0, Band::belowLong}, {1, Band::belowLong},
        {2, Band::belowLong},         {3, Band::long_},   {6, Band::long_},     {7, Band::critical},
        {400, Band::critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days ? std::to_string(*c.days) : "none");
        EXPECT_EQ(TaskFlowWaitBands::classify(c.days), c.band);
    }
}

TEST(TaskFlowWaitBand, ClassifyByMoments) {
    const Instant evaluated = utcTime(2026, 5, 22, 0, 10);
    const TimeZone utc = TimeZone::utc();
    EXPECT_EQ(TaskFlowWaitBands::classify(std::nullopt, evaluated, utc), std::nullopt);
    // A wait that starts 60 seconds after the evaluation falls on the same calendar day, so its
    // day count alone would be 0 and pass as below long. The moments themselves have to be
    // compared to get no band.
    EXPECT_EQ(TaskFlowWaitBands::classify(evaluated.addingSeconds(60), evaluated, utc), std::nullopt);
    EXPECT_EQ(TaskFlowWaitBands::classify(evaluated, evaluated, utc), Band::belowLong);
    // Only 48 hours and 40 minutes have passed, but the dates run from the 19th to the 22nd, so
    // the count is 3. Dividing the elapsed seconds by 86,400 would give 2 and miss the long band.
    EXPECT_EQ(TaskFlowWaitBands::classify(utcTime(2026, 5, 19, 23, 30), evaluated, utc), Band::long_);
    // From the 15th to the 22nd is 7 days in UTC, although just 6 days and 11 minutes have passed.
    EXPECT_EQ(TaskFlowWaitBands::classify(utcTime(2026, 5, 15, 23, 59), evaluated, utc), Band::critical);
    // Counted in the zone's calendar days: in Tokyo the same wait spans one day less.
    EXPECT_EQ(TaskFlowWaitBands::classify(utcTime(2026, 5, 15, 23, 59), evaluated, TimeZone{"Asia/Tokyo"}),
              Band::long_);
}

TEST(TaskFlowWaitBand, ValidityOfBandTables) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        bool valid;
    };
    // A valid table has three rows in the order below long, long, critical. The first has no
    // minimum, long starts at 1 or later, and critical starts above long; a long minimum of 0
    // would leave no day for the first band.
    const Case cases[] = {
        {"the table in force", {{Band::belowLong, std::nullopt}, {Band::long_, 3}, {Band::critical, 7}}, true},
        {"long from 1", {{Band::belowLong, std::nullopt}, {Band::long_, 1}, {Band::critical, 2}}, true},
        {"long minimum 0", {{Band::belowLong, std::nullopt}, {Band::long_, 0}, {Band::critical, 7}}, false},
        {"minimums equal", {{Band::belowLong, std::nullopt}, {Band::long_, 3}, {Band::critical, 3}}, false},
        {"minimums fall", {{Band::belowLong, std::nullopt}, {Band::long_, 7}, {Band::critical, 3}}, false},
        {"other order", {{Band::belowLong, std::nullopt}, {Band::critical, 3}, {Band::long_, 7}}, false},
        {"first row with minimum", {{Band::belowLong, 0}, {Band::long_, 3}, {Band::critical, 7}}, false},
        {"critical without minimum", {{Band::belowLong, std::nullopt}, {Band::long_, 3}, {Band::critical, std::nullopt}},
         false},
        {"four rows",
         {{Band::belowLong, std::nullopt}, {Band::long_, 3}, {Band::critical, 7}, {Band::critical, 9}},
         false},
        {"a band twice", {{Band::belowLong, std::nullopt}, {Band::long_, 3}, {Band::long_, 7}}, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskFlowWaitBands::isValidPolicyBands(c.rows), c.valid);
        const auto rendered = TaskFlowWaitBandPolicy::canonicalJSONData(c.rows);
        EXPECT_EQ(rendered.has_value(), c.valid);
        // The error can be read only when there is no value, so the check on its kind is limited
        // to the refused tables.
        if (!rendered) {
            EXPECT_EQ(rendered.error(), TaskFlowWaitBandPolicyError::invalidBandTable);
        }
    }
}

TEST(TaskFlowWaitBandPolicy, CanonicalBytes) {
    const auto first = TaskFlowWaitBandPolicy::canonicalJSONData();
    const auto second = TaskFlowWaitBandPolicy::canonicalJSONData();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, expectedDocument);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->find_first_of(" \n\r\t"), std::string::npos);
    EXPECT_EQ(TaskFlowWaitBandPolicy::schemaVersion, "yondel.wait_band_policy.v1");
    EXPECT_EQ(TaskFlowWaitBandPolicy::ruleVersion, "dovede.task_flow_wait_band.v1");
}

}  // namespace task_flow_wait_band_tests
}  // namespace dovede
