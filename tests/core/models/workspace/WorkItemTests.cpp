/*
 * Pins the JSON form of a work item and what its equality and hash take into account. A full item
 * and a minimal text are the two starting points: tests encode the first, or alter the second, and
 * then decode. Reading is lenient about absent later fields but strict about wrong values, and
 * writing puts the defaults back in. The episode map gets tests of its own because it is stored as
 * a flat array and compares without regard to insertion order.
 */
#include <gtest/gtest.h>

#include "core/models/workspace/WorkItemJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace work_item_tests {

using Kind = json::DecodingError::Kind;

const Instant kNoon = Instant::fromReferenceSeconds(801'144'000);  // 2026-05-22T12:00:00Z

// Fills each field with a non-empty value, so that a field dropped in encoding, equality or
// hashing shows. The initialiser goes by position and must follow the order of the fields in
// WorkItem.
WorkItem fullItem() {
    return WorkItem{
        WorkItemID("work.b"),
        "Ship the printer",
        "Order, unpack, test.",
        WorkStatus::blocked,
        {WorkItemID("work.a"), WorkItemID("work.c")},
        {WorkItemID("work.d")},
        {PersonID("person.x")},
        MeetingID("meeting.1"),
        "Ask facilities.",
        kNoon,
        {{WorkItemID("work.a"), RelianceEpisodeID("episode.a")}},
    };
}

// The five keys without defaults, and nothing else.
constexpr const char* kMinimalText =
    R"({"id":"work.m","title":"T","summary":"","status":"inMotion","updatedAt":"2026-05-22T12:00:00Z"})";

TEST(WorkItem, WritesEveryKeyAndReadsBack) {
    const WorkItem item = fullItem();
    // The canonical form sorts keys by name, so the expected text does not follow the order of the
    // fields.
    EXPECT_EQ(testing::canonicalJSON(item),
              R"({"affectedPersonIDs":["person.x"],"dependencyEpisodeIDsV2":["work.a","episode.a"],)"
              R"("dependencyIDs":["work.a","work.c"],"downstreamIDs":["work.d"],"id":"work.b",)"
              R"("meetingID":"meeting.1","status":"blocked","suggestedRecovery":"Ask facilities.",)"
              R"("summary":"Order, unpack, test.","title":"Ship the printer","updatedAt":"2026-05-22T12:00:00Z"})");
    EXPECT_EQ(testing::roundTrip(item), item);
}

TEST(WorkItem, MissingOrNullLaterFieldsReadAsEmptyAndAreWrittenBackInFull) {
    const WorkItem expected{WorkItemID("work.m"), "T", "", WorkStatus::inMotion, {}, {}, {}, std::nullopt, "", kNoon, {}};

    // Each later key is present but null, which must read the same as a missing key.
    // somethingNewer is a key the item does not know, and it is ignored, not rejected.
    const std::string withNulls =
        R"({"id":"work.m","title":"T","summary":"","status":"inMotion","updatedAt":"2026-05-22T12:00:00Z",)"
        R"("dependencyIDs":null,"downstreamIDs":null,"affectedPersonIDs":null,"meetingID":null,)"
        R"("suggestedRecovery":null,"dependencyEpisodeIDsV2":null,"somethingNewer":{"x":1}})";
    for (const std::string& text : {std::string(kMinimalText), withNulls}) {
        SCOPED_TRACE(text);
        auto decoded = json::decodeText<WorkItem>(text);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, expected);
    }

    // Empty lists and texts are written; only the absent meeting is left out.
    EXPECT_EQ(testing::canonicalJSON(expected),
              R"({"affectedPersonIDs":[],"dependencyEpisodeIDsV2":[],"dependencyIDs":[],"downstreamIDs":[],)"
              R"("id":"work.m","status":"inMotion","suggestedRecovery":"","summary":"","title":"T",)"
              R"("updatedAt":"2026-05-22T12:00:00Z"})");
}

// A default stands in for a key that is missing or null, but a value of the wrong type is an
// error. Each case fixes both the kind of error and the path to it, so one failure cannot pass for
// another.
TEST(WorkItem, DefaultsReplaceOnlyMissingKeysNotWrongValues) {
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        std::string path;
    };
    // Swaps the closing brace for a comma, the member and a new brace. For a key the minimal text
    // already has, such as status, the object then holds it twice and the later value is the one
    // read, which is how "status":null gets tested.
    auto with = [](const char* member) {
        std::string text = kMinimalText;
        text.pop_back();
        return text + "," + member + "}";
    };
    // Goes through a parsed object because cutting a key out of the text would also mean handling
    // its comma.
    auto without = [](const char* key) {
        auto object = testing::parseJson(kMinimalText);
        object.erase(key);
        return object.dump();
    };
    // The path points at the value that failed, down to the element in affectedPersonIDs[0]. A
    // missing key is reported against the object that lacks it, so its path is empty. Three
    // entries in the episode array are valid strings but leave work.b without a partner, hence
    // dataCorrupted and not typeMismatch.
    const Case cases[] = {
        {"dependencyIDs holds a string", with(R"("dependencyIDs":"work.a")"), Kind::typeMismatch, "dependencyIDs"},
        {"downstreamIDs holds an object", with(R"("downstreamIDs":{})"), Kind::typeMismatch, "downstreamIDs"},
        {"affectedPersonIDs holds a number", with(R"("affectedPersonIDs":[1])"), Kind::typeMismatch,
         "affectedPersonIDs[0]"},
        {"meetingID holds a number", with(R"("meetingID":5)"), Kind::typeMismatch, "meetingID"},
        {"suggestedRecovery holds a bool", with(R"("suggestedRecovery":false)"), Kind::typeMismatch,
         "suggestedRecovery"},
        {"episode map is an object", with(R"("dependencyEpisodeIDsV2":{"work.a":"e"})"), Kind::typeMismatch,
         "dependencyEpisodeIDsV2"},
        {"episode map has an odd count", with(R"("dependencyEpisodeIDsV2":["work.a","e","work.b"])"),
         Kind::dataCorrupted, "dependencyEpisodeIDsV2"},
        {"status is unknown", with(R"("status":"InMotion")"), Kind::dataCorrupted, "status"},
        {"status is null", with(R"("status":null)"), Kind::valueNotFound, "status"},
        {"no id", without("id"), Kind::keyNotFound, ""},
        {"no title", without("title"), Kind::keyNotFound, ""},
        {"no summary", without("summary"), Kind::keyNotFound, ""},
        {"no status", without("status"), Kind::keyNotFound, ""},
        {"no updatedAt", without("updatedAt"), Kind::keyNotFound, ""},
        {"updatedAt is not a date", with(R"("updatedAt":"yesterday")"), Kind::dataCorrupted, "updatedAt"},
        {"not an object", R"(["work.m"])", Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = json::decodeText<WorkItem>(c.text);
        // The error is read next, and it exists only when decoding failed, so a success must end
        // the test here.
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().codingPath, c.path);
    }
}

TEST(WorkItem, EpisodeMapIsAFlatArrayOfPairs) {
    WorkItem item = fullItem();
    // work.c is given first, yet the written array starts with work.a: pairs are sorted by key, so
    // the output does not depend on the iteration order of an unordered map.
    item.dependencyEpisodeIDsV2 = {{WorkItemID("work.c"), RelianceEpisodeID("episode.c")},
                                   {WorkItemID("work.a"), RelianceEpisodeID("episode.a")}};
    const auto written = json::encode(item);
    EXPECT_EQ(json::canonical(written.at("dependencyEpisodeIDsV2")), R"(["work.a","episode.a","work.c","episode.c"])");
    EXPECT_EQ(testing::roundTrip(item), item);

    // A repeated key in the array is accepted, and the later pair wins: work.a ends with "last".
    auto repeated = testing::parseJson(kMinimalText);
    repeated["dependencyEpisodeIDsV2"] = testing::parseJson(R"(["work.a","first","work.a","last"])");
    auto decoded = json::decode<WorkItem>(repeated);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->dependencyEpisodeIDsV2,
              (std::unordered_map<WorkItemID, RelianceEpisodeID>{{WorkItemID("work.a"), RelianceEpisodeID("last")}}));
}

TEST(WorkItem, EqualityAndHashFollowEveryField) {
    const WorkItem base = fullItem();

    // The episode map compares as a set of pairs, whatever the insertion order.
    WorkItem forward = base;
    // The pair that came with the base is removed first, since emplace leaves an existing work.a
    // entry as it is and e1 would be lost.
    forward.dependencyEpisodeIDsV2.clear();
    forward.dependencyEpisodeIDsV2.emplace(WorkItemID("work.a"), RelianceEpisodeID("e1"));
    forward.dependencyEpisodeIDsV2.emplace(WorkItemID("work.c"), RelianceEpisodeID("e2"));
    WorkItem backward = base;
    backward.dependencyEpisodeIDsV2.clear();
    backward.dependencyEpisodeIDsV2.emplace(WorkItemID("work.c"), RelianceEpisodeID("e2"));
    backward.dependencyEpisodeIDsV2.emplace(WorkItemID("work.a"), RelianceEpisodeID("e1"));
    EXPECT_EQ(forward, backward);
    // Equal items must hash alike, so the hash cannot depend on the order in which the map happens
    // to iterate.
    EXPECT_EQ(std::hash<WorkItem>{}(forward), std::hash<WorkItem>{}(backward));

    struct Change {
        const char* name;
        void (*apply)(WorkItem&);
    };
    // Each entry alters one field of the full item. The episode change may take begin() because
    // the map holds a single pair, and the dependency swap needs the two entries that fullItem
    // provides.
    const Change changes[] = {
        {"dependency order", [](WorkItem& w) { std::swap(w.dependencyIDs[0], w.dependencyIDs[1]); }},
        {"episode value", [](WorkItem& w) { w.dependencyEpisodeIDsV2.begin()->second = RelianceEpisodeID("other"); }},
        {"no meeting", [](WorkItem& w) { w.meetingID.reset(); }},
        {"status", [](WorkItem& w) { w.status = WorkStatus::inMotion; }},
        {"updated a microsecond later", [](WorkItem& w) { w.updatedAt = w.updatedAt.addingMicroseconds(1); }},
        {"recovery", [](WorkItem& w) { w.suggestedRecovery.clear(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Starting again from the base keeps the changes from adding up, so each one has to be
        // noticed by itself.
        WorkItem changed = base;
        change.apply(changed);
        EXPECT_NE(changed, base);
        // Hashes of unequal values may collide in general; asking for a difference here shows that
        // the changed field feeds the hash.
        EXPECT_NE(std::hash<WorkItem>{}(changed), std::hash<WorkItem>{}(base));
    }
}

}  // namespace work_item_tests
}  // namespace dovede
