/*
 * Checks the JSON forms of calendar days and of the availability records that contain them.
 * Failures spread outwards: an impossible day fails its record, and a bad record fails the list
 * that holds it. The record tests take one valid object, change or remove a key, see whether it
 * still reads and compare what is written back. The last test pins the texts and rules attached to
 * each reason.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/models/timeaway/AvailabilityDeclarationRequestJson.hpp"
#include "core/models/availability/CalendarDayJson.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclarationJson.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntryJson.hpp"

namespace dovede {
namespace availability_records_tests {

using Json = nlohmann::json;

// The form counts as much as the calendar. The last case looks ten characters long but takes
// eleven bytes, because its final digit needs two in UTF-8, and only ASCII digits are accepted.
TEST(CalendarDayText, OnlyRealDaysInTheDashedFormRead) {
    struct Case {
        std::string text;
        std::optional<CalendarDay> day;
    };
    // 2028 divides by 4 and 2000 by 400, so both have a 29 February; 1900 divides by 100 but not
    // by 400, so it has none. Widths are fixed: year 7 is written 0007, and a month of one digit
    // or a year of two fails.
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
        // fromISO and the JSON reader must agree on every text. A day that reads is also written
        // back as the identical text, so year 7 gets its leading zeros again.
        EXPECT_EQ(CalendarDay::fromISO(c.text), c.day);
        auto decoded = json::decode<CalendarDay>(Json(c.text));
        EXPECT_EQ(decoded.has_value(), c.day.has_value());
        if (c.day) {
            EXPECT_EQ(json::encode(*c.day), Json(c.text));
        } else {
            // The rejected text stands between U+2068 and U+2069, the Unicode isolate marks, which
            // keep right-to-left characters in it from reordering the rest of the message. Empty
            // text gets no marks, so the message then ends after the colon and space.
            EXPECT_EQ(decoded.error().description,
                      "Not a yyyy-MM-dd day: " + (c.text.empty() ? std::string() : "\u2068" + c.text + "\u2069"));
        }
    }
}

TEST(AvailabilityRecords, RecordsReadTheirVocabulariesAndOptionalKeys) {
    // The template for the cases below. The email is required, while person_id and display_name
    // are optional. Vocabulary words use snake case, so work_travel reads and workTravel does not.
    const Json entry = {{"id", "CCCCCCCC-0000-4000-8000-00000000000C"}, {"user_id", "CCCCCCCC-0000-4000-8000-00000000000C"},
                        {"kind", "work_travel"}, {"availability", "limited"}, {"starts_on", "2026-03-02"},
                        {"ends_on", "2026-03-06"}, {"email", "bo@example.com"}};
    struct Case {
        std::string name;
        std::function<void(Json&)> change;
        bool reads;
    };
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
        // Each case changes its own copy, so no change carries over to the next one.
        Json value = entry;
        c.change(value);
        auto decoded = json::decode<WorkspaceAvailabilityEntry>(value);
        ASSERT_EQ(decoded.has_value(), c.reads);
        if (c.reads) {
            // Written back with exactly the keys that were present (null is absent).
            Json expected = value;
            if (expected.contains("person_id") && expected["person_id"].is_null()) expected.erase("person_id");
            // Comparing the whole object also catches a key that the writer adds, such as a null
            // display_name.
            EXPECT_EQ(json::encode(*decoded), expected);
        }
    }
    // The request is only written, never read back here. It carries no ID, user or time stamps,
    // and its range crosses the new year, so each day must keep its own year.
    const AvailabilityDeclarationRequest request{AvailabilityKind::holiday, AvailabilityMode::unavailable,
                                                 CalendarDay{2026, 12, 24}, CalendarDay{2027, 1, 1}};
    EXPECT_EQ(json::encode(request), Json({{"kind", "holiday"},
                                           {"availability", "unavailable"},
                                           {"starts_on", "2026-12-24"},
                                           {"ends_on", "2027-01-01"}}));
}

TEST(AvailabilityRecords, AnOwnDeclarationNeedsEveryKeyAndRoundTrips) {
    const Json declaration = {{"id", "aaaaaaaa-0000-4000-8000-00000000000a"},
                              {"user_id", "bbbbbbbb-0000-4000-8000-00000000000b"},
                              {"kind", "conference"},
                              {"availability", "limited"},
                              {"starts_on", "2026-03-02"},
                              {"ends_on", "2026-03-06"},
                              {"created_at", "2026-02-01T10:00:00Z"},
                              {"updated_at", "2026-02-01T10:05:00Z"}};
    const auto read = json::decode<PersonAvailabilityDeclaration>(declaration);
    ASSERT_TRUE(read.has_value()) << read.error().description;
    EXPECT_EQ(read->kind, AvailabilityKind::conference);
    EXPECT_EQ(read->endsOn, (CalendarDay{2026, 3, 6}));
    // Compares records and not JSON text. The IDs above are in lower case, so a text comparison
    // would also depend on the letter case the writer uses.
    const auto again = json::decode<PersonAvailabilityDeclaration>(json::encode(*read));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *read);
    // Removes one key at a time from a fresh copy, which shows that each of the eight is required
    // on its own.
    for (const char* key : {"id", "user_id", "kind", "availability", "starts_on", "ends_on", "created_at", "updated_at"}) {
        SCOPED_TRACE(key);
        Json missing = declaration;
        missing.erase(key);
        EXPECT_FALSE(json::decode<PersonAvailabilityDeclaration>(missing).has_value());
    }
    Json badInstant = declaration;
    badInstant["created_at"] = "yesterday";
    EXPECT_FALSE(json::decode<PersonAvailabilityDeclaration>(badInstant).has_value());
    Json badID = declaration;
    badID["id"] = "not-a-uuid";
    EXPECT_FALSE(json::decode<PersonAvailabilityDeclaration>(badID).has_value());
    // A list fails as a whole when one element does not read.
    EXPECT_FALSE(json::decode<std::vector<PersonAvailabilityDeclaration>>(Json::array({declaration, badID})).has_value());
}

TEST(AvailabilityRecords, ReasonsCarryTheirTitlesAndUsualReachability) {
    struct Case {
        AvailabilityKind kind;
        const char* raw;
        const char* title;
        AvailabilityMode mode;
        bool allowsLimited;
    };
    // The usual mode and the permitted modes are separate rules: a holiday starts as unavailable
    // but may be limited, while the reason unavailable does not allow limited at all. The rows
    // must stand in the order of allCases.
    const Case cases[] = {
        {AvailabilityKind::holiday, "holiday", "Holiday", AvailabilityMode::unavailable, true},
        {AvailabilityKind::conference, "conference", "Conference", AvailabilityMode::limited, true},
        {AvailabilityKind::workTravel, "work_travel", "Work travel", AvailabilityMode::limited, true},
        {AvailabilityKind::unavailable, "unavailable", "Unavailable", AvailabilityMode::unavailable, false},
    };
    // Stops the test when a reason has no row here, and keeps the index in the loop within the
    // list.
    ASSERT_EQ(allCases<AvailabilityKind>().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allCases<AvailabilityKind>()[i], c.kind);
        EXPECT_EQ(rawValue(c.kind), c.raw);
        EXPECT_EQ(title(c.kind), c.title);
        EXPECT_EQ(defaultMode(c.kind), c.mode);
        EXPECT_EQ(allowsLimited(c.kind), c.allowsLimited);
    }
    // title is overloaded for reasons and modes, and "Unavailable" is the title of one of each.
    EXPECT_EQ(title(AvailabilityMode::limited), "Limited availability");
    EXPECT_EQ(title(AvailabilityMode::unavailable), "Unavailable");
}

}  // namespace availability_records_tests
}  // namespace dovede
