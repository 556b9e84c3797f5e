/*
 * Pins the assumption vocabulary, the state built on it and the whole Assumption record, from the
 * smallest part up. The vocabularies supply the raw words that appear inside the state's JSON, and
 * the state is in turn one field of the record. For state and record the tests cover writing,
 * reading, refusal of bad input and equality. One fully filled assumption and its JSON text serve
 * as the base for the record tests, which remove, replace or change one part of it at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/assumptions/AssumptionJson.hpp"
#include "core/models/assumptions/AssumptionStateJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace assumption_tests {

using Effect = AssumptionState::TaskEffect;
using Outcome = AssumptionResolutionOutcome;

// The raw words are what gets stored and the titles are what gets shown, so both are fixed here
// along with the order of the cases.
TEST(AssumptionVocabularies, CasesRawValuesAndTitles) {
    EXPECT_EQ(allCases<ChallengeType>(), (std::vector<ChallengeType>{ChallengeType::soft, ChallengeType::redirect,
                                                                      ChallengeType::hard, ChallengeType::coordination}));
    EXPECT_EQ(allCases<Outcome>(), (std::vector<Outcome>{Outcome::kept, Outcome::changed, Outcome::stopped}));
    EXPECT_EQ(allCases<Effect>(), (std::vector<Effect>{Effect::neutral, Effect::clear, Effect::blocking}));

    struct Case {
        std::string_view raw;
        std::string_view title;
    };
    const Case challenges[] = {
        {"soft", "Soft challenge"}, {"redirect", "Redirect"}, {"hard", "Hard challenge"}, {"coordination", "Coordination"}};
    // Row i is matched with the i-th entry of allCases, so the rows must stay in the order checked
    // above. Reordering one side alone would compare "soft" with another case's word.
    for (std::size_t i = 0; i < std::size(challenges); ++i) {
        const ChallengeType type = allCases<ChallengeType>()[i];
        EXPECT_EQ(rawValue(type), challenges[i].raw);
        EXPECT_EQ(title(type), challenges[i].title);
    }
    const Case outcomes[] = {{"kept", "Kept"}, {"changed", "Changed"}, {"stopped", "Stopped"}};
    for (std::size_t i = 0; i < std::size(outcomes); ++i) {
        const Outcome outcome = allCases<Outcome>()[i];
        EXPECT_EQ(rawValue(outcome), outcomes[i].raw);
        EXPECT_EQ(title(outcome), outcomes[i].title);
    }
    EXPECT_EQ(rawValue(Effect::blocking), "blocking");

    EXPECT_EQ(testing::canonicalJSON(ChallengeType::coordination), R"("coordination")");
    EXPECT_EQ(testing::canonicalJSON(Effect::clear), R"("clear")");
    // Raw words match by exact spelling and capitals; "Hard" is the start of a title, not the raw
    // word "hard".
    EXPECT_EQ(fromRawValue<ChallengeType>("Hard"), std::nullopt);
    // The message names the enumeration and puts the refused word between the isolate characters
    // U+2068 and U+2069, so both are part of the expected text.
    EXPECT_EQ(testing::decodingFailure<Outcome>(R"("dropped")"),
              "Cannot initialize AssumptionResolutionOutcome from invalid String value \u2068dropped\u2069");
    EXPECT_EQ(testing::decodingFailure<Effect>(R"("blocked")"),
              "Cannot initialize TaskEffect from invalid String value \u2068blocked\u2069");
}

// The three answers are independent of each other. Being closed does not mean that tasks are free:
// an assumption resolved as stopped is closed and still blocking, whereas an expired one is closed
// and neutral.
TEST(AssumptionState, TitleTaskEffectAndClosedness) {
    using S = AssumptionState;
    struct Case {
        AssumptionState state;
        std::string title;
        Effect effect;
        bool closed;
    };
    // The challenge type changes the title in one place only: a coordination challenge reads
    // "Coordination suggested", while the other types read "Challenged". After escalation the type
    // no longer shows in the title. For resolved states the outcome appears in the title and also
    // decides the effect, which is clear for kept and changed but blocking for stopped.
    const Case cases[] = {
        {S::operating(), "Operating", Effect::neutral, false},
        {S::challenged(ChallengeType::soft), "Challenged", Effect::blocking, false},
        {S::challenged(ChallengeType::redirect), "Challenged", Effect::blocking, false},
        {S::challenged(ChallengeType::hard), "Challenged", Effect::blocking, false},
        {S::challenged(ChallengeType::coordination), "Coordination suggested", Effect::blocking, false},
        {S::escalated(ChallengeType::soft), "Escalated", Effect::blocking, false},
        {S::escalated(ChallengeType::coordination), "Escalated", Effect::blocking, false},
        {S::expired(), "Expired", Effect::neutral, true},
        {S::resolved(Outcome::kept), "Resolved: Kept", Effect::clear, true},
        {S::resolved(Outcome::changed), "Resolved: Changed", Effect::clear, true},
        {S::resolved(Outcome::stopped), "Resolved: Stopped", Effect::blocking, true},
    };
    for (const auto& c : cases) {
        // The state's JSON labels the row, because titles repeat: three rows are called
        // "Challenged".
        SCOPED_TRACE(testing::canonicalJSON(c.state));
        EXPECT_EQ(c.state.title(), c.title);
        EXPECT_EQ(c.state.taskEffect(), c.effect);
        EXPECT_EQ(c.state.isClosed(), c.closed);
    }
}

TEST(AssumptionState, EqualityComparesCaseThenPayload) {
    using S = AssumptionState;
    // A default-constructed state is operating. The record test for absent keys relies on this
    // when it leaves state unset.
    EXPECT_EQ(S{}, S::operating());
    // The payload is the same on both sides, so just the case can make them differ; the next line
    // keeps the case and varies the payload.
    EXPECT_NE(S::challenged(ChallengeType::hard), S::escalated(ChallengeType::hard));
    EXPECT_NE(S::challenged(ChallengeType::hard), S::challenged(ChallengeType::soft));
    EXPECT_NE(S::operating(), S::expired());
    EXPECT_EQ(std::hash<S>{}(S::resolved(Outcome::changed)), std::hash<S>{}(S::resolved(Outcome::changed)));
}

// The case name is the single key of the object, and its payload sits inside under "type" or
// "outcome". Cases without a payload still carry an empty object, so the outer shape is the same
// for all of them.
TEST(AssumptionState, JSONOfEveryCase) {
    using S = AssumptionState;
    struct Case {
        AssumptionState state;
        const char* json;
    };
    const Case cases[] = {
        {S::operating(), R"({"operating":{}})"},
        {S::challenged(ChallengeType::redirect), R"({"challenged":{"type":"redirect"}})"},
        {S::escalated(ChallengeType::coordination), R"({"escalated":{"type":"coordination"}})"},
        {S::expired(), R"({"expired":{}})"},
        {S::resolved(Outcome::stopped), R"({"resolved":{"outcome":"stopped"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(testing::canonicalJSON(c.state), c.json);
        auto decoded = json::decodeText<AssumptionState>(c.json);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, c.state);
    }

    // Members that name no case are ignored, outside and inside the case object.
    const Case lenient[] = {
        {S::operating(), R"({"operating":{"since":"2026-05-22T12:00:00Z"}})"},
        {S::expired(), R"({"expired":{"_0":1},"note":"x"})"},
        {S::challenged(ChallengeType::hard), R"({"challenged":{"type":"hard","by":"person.ann"}})"},
    };
    // Just reading is checked for these rows. The state has nowhere to keep the additional
    // members, so writing it again could not give the same text.
    for (const auto& c : lenient) {
        SCOPED_TRACE(c.json);
        auto decoded = json::decodeText<AssumptionState>(c.json);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, c.state);
    }
}

// Checks go from the outside in: first that the value is an object, then that it names exactly one
// known case, then that the case holds an object, and last its payload. The coding path shows how
// far reading got, from empty through "challenged" to "challenged.type".
TEST(AssumptionState, ReadingFailures) {
    using Kind = json::DecodingError::Kind;
    struct Case {
        const char* text;
        Kind kind;
        std::string description;
        std::string codingPath;
    };
    // Both texts are shared by several rows. The second is a prefix that each row completes with
    // the type actually found, such as "a boolean instead."
    const std::string framing = "Invalid number of keys found, expected one.";
    const std::string notObject = "Expected to decode Dictionary<String, Any> but found ";
    // Unknown names count as no case at all, so "open" and "Operating" give the same framing error
    // as an empty object. Even cases without a payload insist on an object, which is why true,
    // null and an empty list are refused for them. A payload key belonging to another case does
    // not help: escalated with an outcome still lacks its "type" and is reported at "escalated".
    const Case cases[] = {
        {R"({"operating":{},"expired":{}})", Kind::typeMismatch, framing, ""},
        {R"({"challenged":{"type":"soft"},"resolved":{"outcome":"kept"}})", Kind::typeMismatch, framing, ""},
        {R"({})", Kind::typeMismatch, framing, ""},
        {R"({"Operating":{}})", Kind::typeMismatch, framing, ""},
        {R"({"open":{}})", Kind::typeMismatch, framing, ""},
        {R"({"operating":true})", Kind::typeMismatch, notObject + "a boolean instead.", "operating"},
        {R"({"operating":null})", Kind::typeMismatch, notObject + "null instead.", "operating"},
        {R"({"expired":[]})", Kind::typeMismatch, notObject + "an array instead.", "expired"},
        {R"({"challenged":"soft"})", Kind::typeMismatch, notObject + "a string instead.", "challenged"},
        {R"({"resolved":{}})", Kind::keyNotFound, R"(No value associated with key "outcome".)", "resolved"},
        {R"({"escalated":{"outcome":"kept"}})", Kind::keyNotFound, R"(No value associated with key "type".)",
         "escalated"},
        {R"({"challenged":{"type":"Soft"}})", Kind::dataCorrupted,
         "Cannot initialize ChallengeType from invalid String value \u2068Soft\u2069", "challenged.type"},
        {R"({"resolved":{"outcome":"dropped"}})", Kind::dataCorrupted,
         "Cannot initialize AssumptionResolutionOutcome from invalid String value \u2068dropped\u2069", "resolved.outcome"},
        {R"("operating")", Kind::typeMismatch, notObject + "a string instead.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<AssumptionState>(c.text);
        // Stops the test when a row decodes by mistake, since the lines below need an error to
        // inspect.
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().description, c.description);
        EXPECT_EQ(decoded.error().codingPath, c.codingPath);
    }
}

// Sets every optional field, so that no key can go untested, and must stay in step with the JSON
// text below. The times count seconds from the start of 2001: 801144000 seconds are 9272.5 days,
// which lands on noon of 22 May 2026, and adding 86400 gives noon on the next day. The empty
// description is deliberate in effect: a required text may be empty and is still written.
Assumption fullAssumption() {
    return Assumption{
        .id = AssumptionID("assumption.vendor"),
        .title = "Vendor ships in May",
        .description = "",
        .createdBy = PersonID("person.ann"),
        .createdAt = Instant::fromReferenceSeconds(801144000),
        .linkedWorkItemIDs = {WorkItemID("work.a"), WorkItemID("work.b")},
        .linkedMeetingID = MeetingID("meeting.weekly"),
        .affectedPersonIDs = {PersonID("person.bo")},
        .expiresAt = Instant::fromReferenceSeconds(801144000 + 86400),
        .state = AssumptionState::challenged(ChallengeType::coordination),
        .mentions = std::vector<AgentMention>{AgentMention::task("work.c")},
    };
}

// The adjacent literals join into one line of text with its keys in alphabetical order. Besides
// being the expected output, it is parsed as the starting document for the tests that break one
// key, so it has to remain valid by itself.
constexpr const char* fullAssumptionJSON =
    R"({"affectedPersonIDs":["person.bo"],"createdAt":"2026-05-22T12:00:00Z","createdBy":"person.ann",)"
    R"("description":"","expiresAt":"2026-05-23T12:00:00Z","id":"assumption.vendor",)"
    R"("linkedMeetingID":"meeting.weekly","linkedWorkItemIDs":["work.a","work.b"],)"
    R"("mentions":[{"taskID":"work.c"}],"state":{"challenged":{"type":"coordination"}},)"
    R"("title":"Vendor ships in May"})";

TEST(Assumption, WritesEveryPresentFieldAndReadsItBack) {
    const Assumption assumption = fullAssumption();
    EXPECT_EQ(testing::canonicalJSON(assumption), fullAssumptionJSON);
    EXPECT_EQ(testing::roundTrip(assumption), assumption);
}

TEST(Assumption, OptionalKeysAreLeftOutWhenAbsentAndReadAbsentWhenMissingOrNull) {
    // Leaves createdBy, linkedMeetingID, expiresAt and mentions absent. The lists and the state
    // are not named either and take their defaults, an empty list and operating, which are written
    // out because their keys are required.
    const Assumption bare{
        .id = AssumptionID("assumption.x"),
        .title = "T",
        .description = "D",
        .createdAt = Instant::fromReferenceSeconds(801144000),
    };
    const std::string bareJSON =
        R"({"affectedPersonIDs":[],"createdAt":"2026-05-22T12:00:00Z","description":"D","id":"assumption.x",)"
        R"("linkedWorkItemIDs":[],"state":{"operating":{}},"title":"T"})";
    EXPECT_EQ(testing::canonicalJSON(bare), bareJSON);

    // The first text omits the optional keys and the second gives them as null, along with an
    // unknown "priority". Both must produce the same record, and the key order differs from the
    // written form to show that reading does not depend on it.
    const char* readable[] = {
        R"({"id":"assumption.x","title":"T","description":"D","createdAt":"2026-05-22T12:00:00Z",)"
        R"("linkedWorkItemIDs":[],"affectedPersonIDs":[],"state":{"operating":{}}})",
        R"({"id":"assumption.x","title":"T","description":"D","createdAt":"2026-05-22T12:00:00Z",)"
        R"("linkedWorkItemIDs":[],"affectedPersonIDs":[],"state":{"operating":{}},"createdBy":null,)"
        R"("linkedMeetingID":null,"expiresAt":null,"mentions":null,"priority":3})",
    };
    for (const char* text : readable) {
        SCOPED_TRACE(text);
        auto decoded = json::decodeText<Assumption>(text);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, bare);
        // Writing normalises the input: nulls, the unknown key and the original order are all
        // gone.
        EXPECT_EQ(testing::canonicalJSON(*decoded), bareJSON);
    }
}

// The C++ defaults for the lists and the state apply when a record is built in code, not when it
// is read. Each of these keys must therefore be in the document, even if its value is an empty
// list.
TEST(Assumption, EveryRequiredKeyMustBePresent) {
    for (const char* key : {"id", "title", "description", "createdAt", "linkedWorkItemIDs", "affectedPersonIDs",
                            "state"}) {
        SCOPED_TRACE(key);
        // Parsed anew for each key, so exactly one key is missing at a time. With a shared
        // document the erasures would add up and the error could name an earlier key.
        auto document = testing::parseJson(fullAssumptionJSON);
        document.erase(key);
        auto decoded = json::decode<Assumption>(document);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, json::DecodingError::Kind::keyNotFound);
        EXPECT_EQ(decoded.error().description, "No value associated with key \"" + std::string(key) + "\".");
    }
}

// One bad field refuses the whole record, with no fallback to a default, and the path leads to the
// innermost value that failed.
TEST(Assumption, WrongTypesAndBrokenStatesFailTheRecord) {
    struct Case {
        const char* key;
        const char* value;
        std::string codingPath;
    };
    // Being optional does not excuse a wrong type: createdBy as a list and expiresAt as a number
    // are refused, although null would be accepted for both. The required title is refused when
    // null. List positions count from zero, so the number 2 after "work.a" is reported at
    // linkedWorkItemIDs[1]. A state with two cases fails at "state" itself, while a resolved state
    // lacking its outcome fails one level deeper.
    const Case cases[] = {
        {"state", R"({"operating":{},"expired":{}})", "state"},
        {"state", R"({"resolved":{}})", "state.resolved"},
        {"state", R"("operating")", "state"},
        {"linkedWorkItemIDs", R"("work.a")", "linkedWorkItemIDs"},
        {"linkedWorkItemIDs", R"(["work.a",2])", "linkedWorkItemIDs[1]"},
        {"createdBy", R"(["person.ann"])", "createdBy"},
        {"expiresAt", R"(1747915200)", "expiresAt"},
        {"title", "null", "title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        auto document = testing::parseJson(fullAssumptionJSON);
        // Replaces the value under an existing key, so the other fields stay valid and the
        // reported path can only come from this one.
        document[c.key] = testing::parseJson(c.value);
        auto decoded = json::decode<Assumption>(document);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().codingPath, c.codingPath);
    }
}

// Guards against a field being left out of the comparison. The table is written by hand, so a new
// field of Assumption needs its own row here; nothing fails if the row is forgotten.
TEST(Assumption, EveryFieldTakesPartInEquality) {
    const Assumption base = fullAssumption();
    // Each function alters a single field, some by the smallest step that still counts. The
    // creation time moves by one microsecond, the description goes from empty to one space, and
    // swapping work.a with work.b shows that list order matters. The state has two rows, one
    // changing just its type and one just its case.
    const std::vector<std::pair<const char*, std::function<void(Assumption&)>>> changes = {
        {"id", [](Assumption& a) { a.id = AssumptionID("assumption.other"); }},
        {"title", [](Assumption& a) { a.title += "!"; }},
        {"description", [](Assumption& a) { a.description = " "; }},
        {"createdBy", [](Assumption& a) { a.createdBy.reset(); }},
        {"createdAt", [](Assumption& a) { a.createdAt = a.createdAt.addingMicroseconds(1); }},
        {"linkedWorkItemIDs order",
         [](Assumption& a) { std::swap(a.linkedWorkItemIDs.front(), a.linkedWorkItemIDs.back()); }},
        {"linkedMeetingID", [](Assumption& a) { a.linkedMeetingID.reset(); }},
        {"affectedPersonIDs", [](Assumption& a) { a.affectedPersonIDs.clear(); }},
        {"expiresAt", [](Assumption& a) { a.expiresAt.reset(); }},
        {"state type", [](Assumption& a) { a.state = AssumptionState::challenged(ChallengeType::hard); }},
        {"state case", [](Assumption& a) { a.state = AssumptionState::escalated(ChallengeType::coordination); }},
        {"mentions", [](Assumption& a) { a.mentions.reset(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A new copy for every row keeps the changes from piling up, which would hide a field that
        // equality ignores.
        Assumption changed = base;
        change(changed);
        EXPECT_NE(changed, base);
    }
    // The second operand is built separately, so equal hashes here come from equal content.
    EXPECT_EQ(std::hash<Assumption>{}(base), std::hash<Assumption>{}(fullAssumption()));
}

}  // namespace assumption_tests
}  // namespace dovede
