/*
 * Checks the text form of calendar days and the JSON records that carry them. A day is read both
 * directly and through JSON, and the two must agree on what is valid. The entry test changes one
 * valid object per row, decodes it and writes it back, which covers required keys, optional keys
 * and known words together. The last check covers the request, which is only encoded.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/models/availability/AvailabilityDeclarationRequestJson.hpp"
#include "core/models/availability/CalendarDayJson.hpp"
#include "core/models/availability/PersonAvailabilityDeclarationJson.hpp"
#include "core/models/availability/WorkspaceAvailabilityEntryJson.hpp"

namespace dovede {
namespace availability_records_tests {

using Json = nlohmann::json;

TEST(CalendarDayText, OnlyRealDaysInTheDashedFormRead) {
    struct Case {
        std::string text;
        std::optional<CalendarDay> day;
    };
    // Reading demands a day that exists: 1900 is divisible by 100 but not by 400, so it has no 29
    // February, while 2000 has one. Fields are fixed at four, two and two digits, so year 7 is
    // "0007" and "2026-3-05" fails. Trailing time text and a leading sign are refused as well.
    const std::vector<Case> cases = {
        {"2028-02-29", CalendarDay{2028, 2, 29}},
        {"2000-02-29", CalendarDay{2000, 2, 29}},
        {"0007-03-05", CalendarDay{7, 3, 5}},
        {"2026-12-31", CalendarDay{2026, 12, 31}},
        {"1900-02-29", std::nullopt},
        {"2026-02-29", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-01-00", std::nullopt},
        {"2026-3-05", std::nullopt},
        {"26-03-05", std::nullopt},
        {"2026-03-05T10:00", std::nullopt},
        {"2026-03", std::nullopt},
        {"2026--03-05", std::nullopt},
        {"-2026-03-05", std::nullopt},
        {"", std::nullopt},
        {"2026-03-0\xD9\xA5", std::nullopt},  // an Arabic-Indic digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CalendarDay::fromISO(c.text), c.day);
        auto decoded = json::decode<CalendarDay>(Json(c.text));
        EXPECT_EQ(decoded.has_value(), c.day.has_value());
        if (c.day) {
            EXPECT_EQ(json::encode(*c.day), Json(c.text));
        } else {
            // The message repeats the rejected text, so the faulty value can be seen from the
            // error alone.
            EXPECT_EQ(decoded.error().description, "Not a yyyy-MM-dd day: " + c.text);
        }
    }
}

TEST(AvailabilityRecords, RecordsReadTheirVocabulariesAndOptionalKeys) {
    // Sent in the server's snake case, with the UUIDs in upper case, because a decoded entry is
    // encoded again and compared with this object.
    const Json entry = {{"id", "CCCCCCCC-0000-4000-8000-00000000000C"}, {"user_id", "CCCCCCCC-0000-4000-8000-00000000000C"},
                        {"kind", "work_travel"}, {"availability", "limited"}, {"starts_on", "2026-03-02"},
                        {"ends_on", "2026-03-06"}, {"email", "bo@example.com"}};
    struct Case {
        std::string name;
        std::function<void(Json&)> change;
        bool reads;
    };
    // The optional keys are person_id and display_name; email must be there. "workTravel" fails
    // because just the written form "work_travel" is known, and "2026-02-30" shows that the day
    // rules above also hold inside a record.
    const std::vector<Case> cases = {
        {"as sent", [](Json&) {}, true},
        {"with person and name", [](Json& j) { j["person_id"] = "person.1"; j["display_name"] = "Bo"; }, true},
        {"person null", [](Json& j) { j["person_id"] = nullptr; }, true},
        {"without email", [](Json& j) { j.erase("email"); }, false},
        {"unknown kind", [](Json& j) { j["kind"] = "sabbatical"; }, false},
        {"kind in camel case", [](Json& j) { j["kind"] = "workTravel"; }, false},
        {"unknown mode", [](Json& j) { j["availability"] = "busy"; }, false},
        {"impossible day", [](Json& j) { j["ends_on"] = "2026-02-30"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per row keeps one row's change from reaching the next.
        Json value = entry;
        c.change(value);
        auto decoded = json::decode<WorkspaceAvailabilityEntry>(value);
        ASSERT_EQ(decoded.has_value(), c.reads);
        if (c.reads) {
            // Written back with exactly the keys that were present (null is absent).
            Json expected = value;
            // Encoding leaves out an empty optional, so a null that was read does not come back.
            // Without this step the "person null" row would compare a null key with a missing one
            // and fail.
            if (expected.contains("person_id") && expected["person_id"].is_null()) expected.erase("person_id");
            EXPECT_EQ(json::encode(*decoded), expected);
        }
    }
    // The range crosses the new year, so start and end differ in year, month and day, and swapping
    // the two fields would be noticed.
    const AvailabilityDeclarationRequest request{AvailabilityKind::holiday, AvailabilityMode::unavailable,
                                                 CalendarDay{2026, 12, 24}, CalendarDay{2027, 1, 1}};
    EXPECT_EQ(json::encode(request), Json({{"kind", "holiday"},
                                           {"availability", "unavailable"},
                                           {"starts_on", "2026-12-24"},
                                           {"ends_on", "2027-01-01"}}));
}

}  // namespace availability_records_tests
}  // namespace dovede
