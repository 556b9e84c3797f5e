/*
 * Pins the JSON form, equality and hashing of a meeting value and of its effect enum. One JSON
 * text is the common starting point: the tests decode it as it stands, or parse it and erase or
 * replace a single key, then check the kind and path of the error. The equality test decodes the
 * same text for its base value, so an edit to that text reaches three of the tests.
 */
#include <gtest/gtest.h>

#include "core/models/blockers/MeetingJson.hpp"
#include "core/models/blockers/MeetingMomentumEffectJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace meeting_tests {

using testing::quoted;

using Kind = json::DecodingError::Kind;

// Reference seconds count from 2001-01-01T00:00:00Z: 9272 days of 86400 seconds, plus 43200 for
// noon, give 801144000.
const Instant kNoon = Instant::fromReferenceSeconds(801'144'000);  // 2026-05-22T12:00:00Z

// The related IDs are deliberately out of alphabetical order and the summary is empty, so the
// tests can tell that list order survives and that an empty string is a valid value.
constexpr const char* kMeetingText =
    R"({"id":"meeting.1","title":"Sync","effect":"causingDrag","relatedItemIDs":["work.b","work.a"],)"
    R"("startsAt":"2026-05-22T12:00:00Z","durationMinutes":30,"summary":""})";

TEST(Meeting, AllSevenKeysAreWrittenAndRequired) {
    const Meeting meeting{MeetingID("meeting.1"), "Sync", MeetingMomentumEffect::causingDrag,
                          {WorkItemID("work.b"), WorkItemID("work.a")}, kNoon, 30, ""};
    EXPECT_EQ(testing::canonicalJSON(meeting),
              R"({"durationMinutes":30,"effect":"causingDrag","id":"meeting.1","relatedItemIDs":["work.b","work.a"],)"
              R"("startsAt":"2026-05-22T12:00:00Z","summary":"","title":"Sync"})");
    EXPECT_EQ(testing::roundTrip(meeting), meeting);
    auto decoded = json::decodeText<Meeting>(kMeetingText);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, meeting);

    for (const char* key : {"id", "title", "effect", "relatedItemIDs", "startsAt", "durationMinutes", "summary"}) {
        SCOPED_TRACE(key);
        // Parsed afresh on each pass, so exactly one key is missing at a time.
        auto object = testing::parseJson(kMeetingText);
        object.erase(key);
        auto missing = json::decode<Meeting>(object);
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error().kind, Kind::keyNotFound);
    }
}

TEST(Meeting, ValuesOfTheWrongFormFail) {
    struct Case {
        const char* key;
        const char* value;
        Kind kind;
    };
    // Null under a present key gives valueNotFound, unlike the keyNotFound of an erased key.
    // "Neutral" has the right type but matches no raw text, hence dataCorrupted, while an object
    // in its place is a typeMismatch.
    const Case cases[] = {
        {"durationMinutes", R"("30")", Kind::typeMismatch},
        {"effect", R"("Neutral")", Kind::dataCorrupted},
        {"effect", R"({"neutral":{}})", Kind::typeMismatch},
        {"relatedItemIDs", R"("work.a")", Kind::typeMismatch},
        {"summary", "null", Kind::valueNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        auto object = testing::parseJson(kMeetingText);
        object[c.key] = testing::parseJson(c.value);
        auto decoded = json::decode<Meeting>(object);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().codingPath, c.key);
    }
}

TEST(MeetingMomentumEffect, RawTextsAreExact) {
    struct Row {
        MeetingMomentumEffect effect;
        const char* raw;
    };
    const Row rows[] = {
        {MeetingMomentumEffect::resolvingBlocker, "resolvingBlocker"},
        {MeetingMomentumEffect::causingDrag, "causingDrag"},
        {MeetingMomentumEffect::neutral, "neutral"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(fromRawValue<MeetingMomentumEffect>(row.raw), row.effect);
        EXPECT_EQ(testing::canonicalJSON(row.effect), quoted(row.raw));
        // The hash is that of the raw text, not of the enumerator's number, so reordering the
        // enumerators leaves it unchanged.
        EXPECT_EQ(std::hash<MeetingMomentumEffect>{}(row.effect), std::hash<std::string_view>{}(row.raw));
    }
    EXPECT_FALSE(fromRawValue<MeetingMomentumEffect>("Neutral"));
    EXPECT_FALSE(fromRawValue<MeetingMomentumEffect>("resolving_blocker"));
}

TEST(Meeting, EqualityIsFieldByField) {
    const Meeting meeting = *json::decodeText<Meeting>(kMeetingText);
    Meeting reordered = meeting;
    std::swap(reordered.relatedItemIDs[0], reordered.relatedItemIDs[1]);
    EXPECT_NE(reordered, meeting);
    Meeting longer = meeting;
    longer.durationMinutes = 31;
    EXPECT_NE(longer, meeting);
    // Unequal values may share a hash in general; this pair, 30 against 31 minutes, shows that the
    // duration feeds into it.
    EXPECT_NE(std::hash<Meeting>{}(longer), std::hash<Meeting>{}(meeting));
    EXPECT_EQ(std::hash<Meeting>{}(Meeting(meeting)), std::hash<Meeting>{}(meeting));
}

}  // namespace meeting_tests
}  // namespace dovede
