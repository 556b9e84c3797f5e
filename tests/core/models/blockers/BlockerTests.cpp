/*
 * Checks blocker kinds, the person or text a blocker waits on, and the blocker record itself, both
 * as values and as JSON. The kind tests follow a reason in both directions: reasonForWho and
 * composedReason build it from the editor's fields, and whoFromReason takes it apart again. The
 * record tests cover writing, reading of older records, refused input, equality and the reason
 * shown next to a given text. Expected JSON and error messages are compared as exact text, so a
 * renamed key or a new wording breaks them. The last test covers the defaults of some related
 * records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/blockers/BlockerJson.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/blockers/BlockerWhoJson.hpp"
#include "core/models/board/CompletedDeletionTracker.hpp"
#include "core/models/board/DoneClearPendingRemovalState.hpp"
#include "core/models/responsibility/TaskSurfaceInput.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace blocker_tests {

constexpr auto dependency = BlockerKind::dependency;
constexpr auto decision = BlockerKind::decision;
constexpr auto meeting = BlockerKind::meeting;
constexpr auto review = BlockerKind::review;

TEST(BlockerKind, RawValuesAreTheCaseNamesExactly) {
    // The order is compared too, so adding or moving a kind means changing this list.
    EXPECT_EQ(allCases<BlockerKind>(), (std::vector<BlockerKind>{dependency, decision, meeting, review}));
    for (auto kind : allCases<BlockerKind>()) {
        SCOPED_TRACE(std::string(rawValue(kind)));
        EXPECT_EQ(fromRawValue<BlockerKind>(rawValue(kind)), kind);
        EXPECT_EQ(testing::canonicalJSON(kind), "\"" + std::string(rawValue(kind)) + "\"");
    }
    EXPECT_EQ(rawValue(decision), "decision");
    // The lookup is exact: neither a capital letter nor a leading space is forgiven.
    EXPECT_EQ(fromRawValue<BlockerKind>("Meeting"), std::nullopt);
    EXPECT_EQ(fromRawValue<BlockerKind>(" review"), std::nullopt);
    // The refused value stands between U+2068 and U+2069, invisible characters that isolate text
    // direction. A message without them looks the same when printed but does not match.
    EXPECT_EQ(testing::decodingFailure<BlockerKind>(R"("blocker")"),
              "Cannot initialize BlockerKind from invalid String value \u2068blocker\u2069");
}

TEST(BlockerKind, TitlesPrefixesAndWhichFieldMakesTheReason) {
    struct Case {
        BlockerKind kind;
        std::string_view title;
        // Set only for kinds whose reason is built from a name. The trailing space belongs to the
        // prefix, because the name is appended directly to it.
        std::optional<std::string_view> prefix;
        bool takesWhat;
    };
    // The title "Meeting Required" and the prefix "Meeting required with " differ in the case of
    // one letter, so neither can be derived from the other by adding or cutting text.
    const Case cases[] = {
        {dependency, "Dependency", std::nullopt, true},
        {decision, "Decision Needed", std::nullopt, true},
        {meeting, "Meeting Required", "Meeting required with ", false},
        {review, "Review", "Review needed from ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)));
        EXPECT_EQ(title(c.kind), c.title);
        EXPECT_EQ(whoReasonPrefix(c.kind), c.prefix);
        EXPECT_EQ(takesWhat(c.kind), c.takesWhat);
    }
}

// Used in both directions: input is a name for reasonForWho and a stored reason for whoFromReason.
struct TextCase {
    BlockerKind kind;
    std::string input;
    std::string expected;
};

TEST(BlockerKind, ReasonForWhoTrimsAndFallsBackToTheTitle) {
    // Trimming comes before the test for emptiness, so a name made of spaces gives the bare title
    // and not a prefix with nothing after it. Kinds without a prefix give the trimmed name itself,
    // and the space inside "Ann Lee" stays.
    const TextCase cases[] = {
        {meeting, "  \n ", "Meeting Required"},
        {review, "  \n ", "Review"},
        {dependency, "  \n ", "Dependency"},
        {decision, "  \n ", "Decision Needed"},
        {meeting, "", "Meeting Required"},
        {meeting, " Ann ", "Meeting required with Ann"},
        {review, " Ann ", "Review needed from Ann"},
        {dependency, " Ann ", "Ann"},
        {decision, "\tAnn Lee\r\n", "Ann Lee"},
        // Unicode white space (no-break space, ideographic space) is trimmed too.
        {review, "\u00A0Zoë\u3000", "Review needed from Zoë"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + " who='" + c.input + "'");
        EXPECT_EQ(reasonForWho(c.kind, c.input), c.expected);
    }
}

TEST(BlockerKind, WhoFromReasonUndoesThePrefixOrGivesTheReasonBack) {
    // Meeting and review have three outcomes: the exact title gives an empty name, the exact
    // prefix is cut off, and any other text comes back whole. "Meeting required with" lacks the
    // final space of the prefix and so counts as other text. For dependency and decision the
    // result is empty whatever the reason says.
    const TextCase cases[] = {
        {meeting, "Meeting required with Ann", "Ann"},
        {meeting, "Meeting Required", ""},
        {meeting, "Meeting required with ", ""},
        {meeting, "meeting required with Ann", "meeting required with Ann"},
        {meeting, "Review needed from Bo", "Review needed from Bo"},
        // The rest after the prefix is not trimmed.
        {meeting, "Meeting required with  Ann ", " Ann "},
        {meeting, "Meeting required with", "Meeting required with"},
        {meeting, "", ""},
        {review, "Review needed from Bo", "Bo"},
        {review, "Review", ""},
        {review, "Review ", "Review "},
        {review, "Meeting Required", "Meeting Required"},
        {dependency, "Dependency", ""},
        {dependency, "Waiting on legal", ""},
        {decision, "Meeting required with Ann", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + " reason='" + c.input + "'");
        EXPECT_EQ(whoFromReason(c.kind, c.input), c.expected);
    }
}

TEST(BlockerKind, ComposedReasonUsesWhatOrWhoByKind) {
    struct Case {
        BlockerKind kind;
        std::string who;
        std::string what;
        std::string expected;
    };
    // Each kind looks at one field only. A dependency with who "Ann" and a blank what therefore
    // gives "Dependency" and not "Ann", although reasonForWho would give "Ann" for the same kind
    // and name. In the same way a review ignores "Check the numbers".
    const Case cases[] = {
        {dependency, "Ann", "   ", "Dependency"},
        {meeting, "Ann", "   ", "Meeting required with Ann"},
        {decision, "", " Pick a vendor ", "Pick a vendor"},
        {dependency, "Ann", "\nShip API\n", "Ship API"},
        {review, " Bo ", "Check the numbers", "Review needed from Bo"},
        {review, "", "Check the numbers", "Review"},
        {decision, "", "", "Decision Needed"},
        {meeting, "", "", "Meeting Required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + " who='" + c.who + "' what='" + c.what + "'");
        EXPECT_EQ(composedReason(c.kind, c.who, c.what), c.expected);
    }
    // A reason composed for a person reads back as that person.
    for (auto kind : {meeting, review}) {
        // This works only for the two kinds with a prefix. The spaces around Ann are gone because
        // composing trims them.
        EXPECT_EQ(whoFromReason(kind, composedReason(kind, " Ann ", "x")), "Ann");
    }
}

TEST(BlockerWho, DerivedValuesFollowTheCase) {
    const auto ann = BlockerWho::person(PersonID("person.ann"), "Ann Lee");
    EXPECT_EQ(ann.displayText(), "Ann Lee");
    EXPECT_EQ(ann.personID(), PersonID("person.ann"));
    const auto legal = BlockerWho::text("Legal team");
    EXPECT_EQ(legal.displayText(), "Legal team");
    EXPECT_EQ(legal.personID(), std::nullopt);

    // A person and a text differ even when they display the same, and a person also differs from
    // one with the same id but another display name.
    EXPECT_NE(BlockerWho::person(PersonID("Ann"), "Ann"), BlockerWho::text("Ann"));
    EXPECT_NE(ann, BlockerWho::person(PersonID("person.ann"), "Ann"));
    // Equal values must hash equally, or a lookup in an unordered container could miss them.
    EXPECT_EQ(std::hash<BlockerWho>{}(ann), std::hash<BlockerWho>{}(BlockerWho(ann)));
}

TEST(BlockerWho, JSONIsOneKeyNamedAfterTheCase) {
    const auto ann = BlockerWho::person(PersonID("person.ann"), "Ann");
    EXPECT_EQ(testing::canonicalJSON(ann), R"({"person":{"displayName":"Ann","id":"person.ann"}})");
    EXPECT_EQ(testing::roundTrip(ann), ann);
    const auto legal = BlockerWho::text("");
    // The text sits in a nested object under "_0". A plain string directly under "text" is
    // refused, as a case of ReadingFailures shows.
    EXPECT_EQ(testing::canonicalJSON(legal), R"({"text":{"_0":""}})");
    EXPECT_EQ(testing::roundTrip(legal), legal);

    // Only known case names count towards the one key allowed, so "note" does no harm, and "_1" is
    // ignored beside "_0".
    auto withExtras = json::decodeText<BlockerWho>(R"({"note":1,"text":{"_0":"Legal","_1":"x"}})");
    ASSERT_TRUE(withExtras);
    EXPECT_EQ(*withExtras, BlockerWho::text("Legal"));
}

TEST(BlockerWho, ReadingFailures) {
    using Kind = json::DecodingError::Kind;
    struct Case {
        const char* text;
        Kind kind;
        std::string description;
    };
    const std::string framing = "Invalid number of keys found, expected one.";
    // The known case names are counted first: two of them, none, or "Text" with a capital all fail
    // with the same message. Next the value under the case name must itself be an object, and
    // after that its own keys must be present and of the right type.
    const Case cases[] = {
        {R"({"text":{"_0":"a"},"person":{"id":"p","displayName":"P"}})", Kind::typeMismatch, framing},
        {R"({})", Kind::typeMismatch, framing},
        {R"({"Text":{"_0":"a"}})", Kind::typeMismatch, framing},
        {R"({"text":"Legal"})", Kind::typeMismatch, "Expected to decode Dictionary<String, Any> but found a string instead."},
        {R"({"text":{}})", Kind::keyNotFound, R"(No value associated with key "_0".)"},
        {R"({"text":{"value":"a"}})", Kind::keyNotFound, R"(No value associated with key "_0".)"},
        {R"({"person":{"id":"p"}})", Kind::keyNotFound, R"(No value associated with key "displayName".)"},
        {R"({"person":{"displayName":"P"}})", Kind::keyNotFound, R"(No value associated with key "id".)"},
        {R"({"person":{"id":7,"displayName":"P"}})", Kind::typeMismatch,
         "Expected to decode String but found a number instead."},
        {R"("Legal")", Kind::typeMismatch, "Expected to decode Dictionary<String, Any> but found a string instead."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<BlockerWho>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().description, c.description);
    }
    auto nestedFailure = json::decodeText<BlockerWho>(R"({"person":{"id":"p"}})");
    ASSERT_FALSE(nestedFailure);
    // The path leads to the object that lacks the key and does not include the missing
    // "displayName".
    EXPECT_EQ(nestedFailure.error().codingPath, "person");
}

// Gives each optional field a value and mentions two different entries, which the equality test
// relies on. The times are seconds since the start of 2001 in UTC: 801144000 is 9272.5 days, which
// is noon on 22 May 2026, and the episode opens 60 seconds later.
Blocker fullBlocker() {
    return Blocker{
        .kind = meeting,
        .reason = "Meeting required with Ann",
        .ownerID = PersonID("person.ann"),
        .waitingSince = Instant::fromReferenceSeconds(801144000),
        .title = "Choose printer",
        .snippet = "Compare two quotes",
        .episodeID = BlockerEpisodeID("blocker-episode.1"),
        .episodeOpenedAt = Instant::fromReferenceSeconds(801144060),
        .lifecycleSchemaVersion = 2,
        .mentions = std::vector<AgentMention>{AgentMention::task("work.b"), AgentMention::agent("agent.x")},
    };
}

TEST(Blocker, WritesEveryPresentFieldUnderItsName) {
    const Blocker blocker = fullBlocker();
    // Keys are written in alphabetical order, not in the order in which the record holds them.
    EXPECT_EQ(testing::canonicalJSON(blocker),
              R"({"episodeID":"blocker-episode.1","episodeOpenedAt":"2026-05-22T12:01:00Z","kind":"meeting",)"
              R"("lifecycleSchemaVersion":2,"mentions":[{"taskID":"work.b"},{"agentID":"agent.x"}],)"
              R"("ownerID":"person.ann","reason":"Meeting required with Ann","snippet":"Compare two quotes",)"
              R"("title":"Choose printer","waitingSince":"2026-05-22T12:00:00Z"})");
    EXPECT_EQ(testing::roundTrip(blocker), blocker);

    // Unset optional fields are left out, whereas reason, snippet and title are written even when
    // they are empty.
    const Blocker bare{.kind = dependency, .reason = "", .title = "", .snippet = ""};
    EXPECT_EQ(testing::canonicalJSON(bare), R"({"kind":"dependency","reason":"","snippet":"","title":""})");
    Blocker emptyMentions = bare;
    // An empty list is not the same as no list: it is written as [] and must come back as an empty
    // list, since the two compare as different.
    emptyMentions.mentions = std::vector<AgentMention>{};
    EXPECT_EQ(testing::canonicalJSON(emptyMentions),
              R"({"kind":"dependency","mentions":[],"reason":"","snippet":"","title":""})");
    EXPECT_EQ(testing::roundTrip(emptyMentions), emptyMentions);
}

TEST(Blocker, ReaderOfOlderRecordsNeedsOnlyKindAndReason) {
    const Blocker expected{.kind = review, .reason = "Review needed from Bo", .title = "", .snippet = ""};
    // Older data may lack keys, hold null or carry unknown keys. A missing or null title or
    // snippet reads as an empty string, and the unknown "owner" is dropped, not taken for ownerID.
    const char* readable[] = {
        R"({"kind":"review","reason":"Review needed from Bo"})",
        R"({"kind":"review","reason":"Review needed from Bo","title":null,"snippet":null,"ownerID":null,)"
        R"("waitingSince":null,"episodeID":null,"episodeOpenedAt":null,"lifecycleSchemaVersion":null,"mentions":null})",
        R"({"kind":"review","reason":"Review needed from Bo","owner":"person.bo","blocked":true})",
    };
    for (const char* text : readable) {
        SCOPED_TRACE(text);
        auto decoded = json::decodeText<Blocker>(text);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, expected);
        // Writing the record again adds the empty snippet and title, so all three inputs end up in
        // the same form.
        EXPECT_EQ(testing::canonicalJSON(*decoded),
                  R"({"kind":"review","reason":"Review needed from Bo","snippet":"","title":""})");
    }
}

TEST(Blocker, ReadingFailures) {
    struct Case {
        const char* text;
        std::string description;
        std::string codingPath;
    };
    // A missing key is reported at the object that lacks it, here the root with its empty path,
    // while a wrong value is reported at its own key. Null is refused for reason although title
    // and snippet accept it. Values are not converted, so the string "2" does not pass as a
    // number.
    const Case cases[] = {
        {R"({"reason":"x"})", R"(No value associated with key "kind".)", ""},
        {R"({"kind":"review"})", R"(No value associated with key "reason".)", ""},
        {R"({"kind":"Review","reason":"x"})", "Cannot initialize BlockerKind from invalid String value \u2068Review\u2069", "kind"},
        {R"({"kind":"review","reason":null})", "Expected value but found null instead.", "reason"},
        {R"({"kind":"review","reason":"x","title":5})", "Expected to decode String but found a number instead.",
         "title"},
        {R"({"kind":"review","reason":"x","ownerID":["p"]})", "Expected to decode String but found an array instead.",
         "ownerID"},
        {R"({"kind":"review","reason":"x","lifecycleSchemaVersion":"2"})",
         "Expected to decode Int but found a string instead.", "lifecycleSchemaVersion"},
        {R"({"kind":"review","reason":"x","mentions":{"taskID":"t"}})",
         "Expected to decode Array but found a dictionary instead.", "mentions"},
        {R"({"kind":"review","reason":"x","waitingSince":"yesterday"})", "Expected date string to be ISO8601-formatted.",
         "waitingSince"},
        {R"(["review","x"])", "Expected to decode Dictionary<String, Any> but found an array instead.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<Blocker>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().description, c.description);
        EXPECT_EQ(decoded.error().codingPath, c.codingPath);
    }
}

TEST(Blocker, ReasonBeyondHidesBlankReasonsAndOnesThatRepeatTheText) {
    struct Case {
        std::string reason;
        std::string text;
        std::optional<std::string> expected;
    };
    // The reason is trimmed only for the comparison and is returned as stored: " Waiting on legal
    // " keeps its spaces. Upper and lower case count as different, and a blank reason gives
    // nothing whatever the text is.
    const Case cases[] = {
        {" Ship it ", "Ship it", std::nullopt},
        {" Waiting on legal ", "Ship it", " Waiting on legal "},
        {"", "Ship it", std::nullopt},
        {"  \n ", "Ship it", std::nullopt},
        {"", "", std::nullopt},
        // The given text is compared as it is, untrimmed.
        {"Ship it", " Ship it", "Ship it"},
        {"Ship it", "ship it", "Ship it"},
        // The same text in another Unicode composition is the same text.
        {"Caf\u00E9", "Cafe\u0301", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("reason='" + c.reason + "' text='" + c.text + "'");
        const Blocker blocker{.kind = dependency, .reason = c.reason, .title = "", .snippet = ""};
        EXPECT_EQ(blocker.reasonBeyond(c.text), c.expected);
    }
}

TEST(Blocker, EveryFieldTakesPartInEquality) {
    const Blocker base = fullBlocker();
    // Some of these changes dereference waitingSince and mentions without a check, which is valid
    // only because fullBlocker sets them. Swapping the mentions shows a difference only because
    // the two are not equal. A field added to Blocker is not covered until it has a row here.
    const std::vector<std::pair<const char*, std::function<void(Blocker&)>>> changes = {
        {"kind", [](Blocker& b) { b.kind = review; }},
        {"reason", [](Blocker& b) { b.reason += " "; }},
        {"ownerID", [](Blocker& b) { b.ownerID.reset(); }},
        {"waitingSince", [](Blocker& b) { b.waitingSince = b.waitingSince->addingMicroseconds(1); }},
        {"title", [](Blocker& b) { b.title.clear(); }},
        {"snippet", [](Blocker& b) { b.snippet = "Compare three quotes"; }},
        {"episodeID", [](Blocker& b) { b.episodeID = BlockerEpisodeID("blocker-episode.2"); }},
        {"episodeOpenedAt", [](Blocker& b) { b.episodeOpenedAt.reset(); }},
        {"lifecycleSchemaVersion", [](Blocker& b) { b.lifecycleSchemaVersion.reset(); }},
        {"mentions order", [](Blocker& b) { std::swap(b.mentions->front(), b.mentions->back()); }},
        {"mentions empty", [](Blocker& b) { b.mentions->clear(); }},
        {"mentions absent", [](Blocker& b) { b.mentions.reset(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Each change starts from a fresh copy, so a difference can only come from the field named
        // in the trace.
        Blocker changed = base;
        change(changed);
        EXPECT_NE(changed, base);
    }
    // The two records are built separately, so the hash has to depend on their contents and not on
    // where they are stored.
    EXPECT_EQ(std::hash<Blocker>{}(base), std::hash<Blocker>{}(fullBlocker()));
}

// The builders' optional fields start unset, so a record built without them says nothing.
TEST(CoreRecordDefaults, BuildersLeaveOptionalFieldsUnset) {
    // The values are positional, and the two {} stand for ownerID and waitingSince. Reordering the
    // fields of Blocker would change what they fill.
    Blocker blocker{BlockerKind::review, "Needs review", {}, {}, "Review", "Check"};
    // The optional fields are tested for holding a value, not for what it is, so a mentions list
    // that is present but empty would fail here as well.
    EXPECT_FALSE(blocker.ownerID || blocker.waitingSince || blocker.episodeID || blocker.episodeOpenedAt ||
                 blocker.lifecycleSchemaVersion || blocker.mentions);
    EXPECT_TRUE(CompletedDeletionTracker{}.lastUndoableDeletedItems.empty());
    EXPECT_FALSE(CompletedDeletionTracker{}.undoDeleteExpiresAt);
    EXPECT_EQ(CompletedDeletionTracker{}.sharedRunID, 0);
    EXPECT_TRUE(DoneClearPendingRemovalState{}.itemIDs.empty());
    EXPECT_FALSE(TaskSurfaceInput{}.boardMode || TaskSurfaceInput{}.currentAuthUserID);
}

}  // namespace blocker_tests
}  // namespace dovede
