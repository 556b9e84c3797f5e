/*
 * Pins the JSON form of AgentTaskChange in both directions, mostly through tables whose rows run
 * in a loop. The first table starts from values and goes to text and back; the later tables start
 * from text, so they can hold input that the writer would not produce. One table compares failures
 * by kind, description and coding path, which makes the error wording part of the contract. The
 * two tables of accepted input also give the text written back, because reading can drop or
 * normalise parts of it. Sample values come from shared fixtures, so changing a fixture's id, date
 * or title also changes the strings expected here.
 */
#include <gtest/gtest.h>

#include "core/models/agents/tasks/AgentTaskChangeJson.hpp"
#include "support/AgentFixtures.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace agent_task_change_tests {

namespace agent = testing::agent;
using Kind = json::DecodingError::Kind;

// Filled by position, so the field order of AgentHandoffReport matters here. The three fields left
// empty have no key in the expected JSON, which holds just branch, headSHA and nextSteps.
const AgentHandoffReport handoffReport{"feature/import", "abc123", std::nullopt, std::nullopt,
                                       std::vector<std::string>{"Run the tests"}, std::nullopt};

// The comparison is on exact text, so the expected strings list their keys alphabetically at every
// level. For attemptStarted that puts executor before id and id before reportWithinMinutes,
// whatever the order of the factory's arguments.
TEST(AgentTaskChangeJson, EveryCaseHasItsExactFormAndReadsBackEqual) {
    struct Case {
        AgentTaskChange change;
        const char* json;
    };
    // Factories with optional arguments appear both with and without them, because an absent value
    // must leave no key behind. An empty string is not absent: a handoff with empty notes is
    // written as {"notes":""}. A case with nothing to say still keeps its name and an empty
    // object, as activityChanged does, since the name is what identifies the case. The reopen note
    // " Needs docs " keeps its outer spaces.
    const Case cases[] = {
        {AgentTaskChange::providerReported("agent-1", "claude"),
         R"({"providerReported":{"id":"agent-1","provider":"claude"}})"},
        {AgentTaskChange::sessionReported(agent::session()),
         R"({"sessionReported":{"session":{"conversationID":"conversation-1","id":"6F1C2B3A-1111-4C2D-8E9F-0123456789AB","namespace":"codex","ownerID":"6F1C2B3A-2222-4C2D-8E9F-0123456789AB","reportedAt":"2026-05-22T12:00:00Z"}}})"},
        {AgentTaskChange::coordinationUpdated(agent::requestID, std::nullopt),
         R"({"coordinationUpdated":{"id":"6F1C2B3A-4444-4C2D-8E9F-0123456789AB"}})"},
        {AgentTaskChange::coordinationUpdated(agent::requestID, agent::request()),
         R"({"coordinationUpdated":{"id":"6F1C2B3A-4444-4C2D-8E9F-0123456789AB","request":{"createdAt":"2026-05-22T12:00:00Z","id":"6F1C2B3A-4444-4C2D-8E9F-0123456789AB","outputIDs":[],"prompt":"Can you review the schema?","revision":"rev-1","sourceSessionID":"6F1C2B3A-1111-4C2D-8E9F-0123456789AB","status":"pending","targetSessionID":"6F1C2B3A-3333-4C2D-8E9F-0123456789AB","targetTaskID":"work.target","updatedAt":"2026-05-22T12:00:00Z"}}})"},
        {AgentTaskChange::enrolled(agent::executor()),
         R"({"enrolled":{"executor":{"id":"agent-1","label":"Build agent"}}})"},
        {AgentTaskChange::enrolled(agent::executor("codex"), AgentUnclaimed::from(AgentUnclaimed::How::ownerCreated)),
         R"({"enrolled":{"executor":{"id":"agent-1","label":"Build agent","provider":"codex"},"unclaimed":{"how":"ownerCreated"}}})"},
        {AgentTaskChange::attemptStarted("attempt-1", agent::executor(), 30),
         R"({"attemptStarted":{"executor":{"id":"agent-1","label":"Build agent"},"id":"attempt-1","reportWithinMinutes":30}})"},
        {AgentTaskChange::attemptFinished("attempt-1", AgentAttemptOutcome::succeeded),
         R"({"attemptFinished":{"id":"attempt-1","outcome":"succeeded"}})"},
        {AgentTaskChange::attemptFinished("attempt-1", AgentAttemptOutcome::cancelled, "Stopped", handoffReport,
                                          AgentUnclaimed::from(AgentUnclaimed::How::ownerStopped)),
         R"({"attemptFinished":{"handoff":{"branch":"feature/import","headSHA":"abc123","nextSteps":["Run the tests"]},"id":"attempt-1","outcome":"cancelled","summary":"Stopped","unclaimed":{"how":"ownerStopped"}}})"},
        {AgentTaskChange::activityChanged(std::nullopt), R"({"activityChanged":{}})"},
        {AgentTaskChange::activityChanged("waiting", 60, AgentWaitingOn::task("work.other")),
         R"({"activityChanged":{"activity":"waiting","reportWithinMinutes":60,"waitingOn":{"taskID":"work.other"}}})"},
        {AgentTaskChange::planReplaced(agent::plan()),
         R"({"planReplaced":{"plan":{"checkpoints":[{"id":"c1","status":"completed","title":"Read the file"},{"id":"c2","status":"working","title":"Map the columns"}],"coverage":"complete","summary":"Ship the importer"}}})"},
        {AgentTaskChange::checkpointUpdated(AgentCheckpoint{"c2", "Map the columns", AgentCheckpointStatus::skipped}),
         R"({"checkpointUpdated":{"checkpoint":{"id":"c2","status":"skipped","title":"Map the columns"}}})"},
        {AgentTaskChange::progressReported("Half way", "c2", AgentHandoffReport{.notes = ""}),
         R"({"progressReported":{"checkpointID":"c2","handoff":{"notes":""},"summary":"Half way"}})"},
        {AgentTaskChange::outputRecorded(agent::webOutput()),
         R"({"outputRecorded":{"output":{"id":"o1","kind":"pull_request","locator":{"web":{"url":"https://example.com/pr/1"}},"title":"Pull request"}}})"},
        {AgentTaskChange::outputRecorded(
             AgentOutput{"o2", "Screenshot", "image", AgentOutputLocator::attachment("attachment-7")}),
         R"({"outputRecorded":{"output":{"id":"o2","kind":"image","locator":{"attachment":{"id":"attachment-7"}},"title":"Screenshot"}}})"},
        {AgentTaskChange::outputRemoved("o1"), R"({"outputRemoved":{"id":"o1"}})"},
        {AgentTaskChange::completionChanged(false), R"({"completionChanged":{"completed":false}})"},
        {AgentTaskChange::completionChanged(true, "Merged", AgentHandoffReport{.prURL = "https://example.com/pr/1"}),
         R"({"completionChanged":{"completed":true,"handoff":{"prURL":"https://example.com/pr/1"},"summary":"Merged"}})"},
        {AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt, AgentReopenNote::from(" Needs docs ")),
         R"({"completionChanged":{"completed":false,"reason":" Needs docs "}})"},
    };
    for (const auto& c : cases) {
        // Failures inside the loop would otherwise all point at the same source line; the trace
        // adds the row's text to the message.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(testing::canonicalJSON(c.change), c.json);
        // Equal text alone would not show that the reader understands what the writer produced, so
        // the value also goes through JSON and back.
        const AgentTaskChange back = testing::roundTrip(c.change);
        EXPECT_EQ(back, c.change);
        // The value read back is a separate object, so this checks that the hash depends on
        // content. Equal changes with different hashes would break lookups in unordered
        // containers.
        EXPECT_EQ(std::hash<AgentTaskChange>{}(back), std::hash<AgentTaskChange>{}(c.change));
    }
}

// A change must hold exactly one known case name at the top level. Two known names, no members, an
// unknown name and a name with the wrong capital letter all end in the same framing error, because
// just exact matches are counted. Once the case is chosen, errors come from its fields and the
// path starts with the case name.
TEST(AgentTaskChangeJson, FramingAndFieldErrorsAreExact) {
    // The path joins keys with dots and puts list positions in brackets, as in
    // planReplaced.plan.checkpoints[0].status. An empty path means the outermost value itself was
    // refused.
    struct Case {
        const char* text;
        Kind kind;
        const char* description;
        const char* path;
    };
    // Shared by the top level and by the nested output locator, which follows the same rule: a
    // locator with both web and attachment is refused with this text at its own path.
    const char* invalidKeys = "Invalid number of keys found, expected one.";
    // The path depends on what went wrong. A missing key is reported at the object that lacks it,
    // so a missing summary gives progressReported. A key that is there but null or of the wrong
    // type is reported at the key itself, so a null summary gives progressReported.summary.
    // Enumeration words must match exactly: "canceled" is refused where "cancelled" is the
    // accepted spelling. The refused word stands between the Unicode isolate characters U+2068 and
    // U+2069, which belong to the expected text.
    const Case cases[] = {
        {R"({"outputRemoved":{"id":"o1"},"planReplaced":{"plan":{}}})", Kind::typeMismatch, invalidKeys, ""},
        {R"({})", Kind::typeMismatch, invalidKeys, ""},
        {R"({"somethingElse":{}})", Kind::typeMismatch, invalidKeys, ""},
        {R"({"ProviderReported":{"id":"a","provider":"codex"}})", Kind::typeMismatch, invalidKeys, ""},
        {R"("outputRemoved")", Kind::typeMismatch,
         "Expected to decode Dictionary<String, Any> but found a string instead.", ""},
        {R"({"outputRemoved":"o1"})", Kind::typeMismatch,
         "Expected to decode Dictionary<String, Any> but found a string instead.", "outputRemoved"},
        {R"({"activityChanged":null})", Kind::typeMismatch,
         "Expected to decode Dictionary<String, Any> but found null instead.", "activityChanged"},
        {R"({"completionChanged":{"summary":"x"}})", Kind::keyNotFound, R"(No value associated with key "completed".)",
         "completionChanged"},
        {R"({"progressReported":{"checkpointID":"c1"}})", Kind::keyNotFound,
         R"(No value associated with key "summary".)", "progressReported"},
        {R"({"progressReported":{"summary":null}})", Kind::valueNotFound, "Expected value but found null instead.",
         "progressReported.summary"},
        {R"({"attemptStarted":{"id":"a","executor":{"id":"x","label":"y"},"reportWithinMinutes":"30"}})",
         Kind::typeMismatch, "Expected to decode Int but found a string instead.",
         "attemptStarted.reportWithinMinutes"},
        {R"({"attemptFinished":{"id":"a","outcome":"canceled"}})", Kind::dataCorrupted,
         "Cannot initialize AgentAttemptOutcome from invalid String value \u2068canceled\u2069", "attemptFinished.outcome"},
        {R"({"enrolled":{"executor":{"id":"x"}}})", Kind::keyNotFound, R"(No value associated with key "label".)",
         "enrolled.executor"},
        {R"({"activityChanged":{"activity":"waiting","waitingOn":{"taskID":7}}})", Kind::typeMismatch,
         "Expected to decode String but found a number instead.", "activityChanged.waitingOn.taskID"},
        {R"({"activityChanged":{"waitingOn":"work.other"}})", Kind::typeMismatch,
         "Expected to decode Dictionary<String, Any> but found a string instead.", "activityChanged.waitingOn"},
        {R"({"outputRecorded":{"output":{"id":"o","title":"t","kind":"k","locator":{"web":{"url":"u"},"attachment":{"id":"a"}}}}})",
         Kind::typeMismatch, invalidKeys, "outputRecorded.output.locator"},
        {R"({"planReplaced":{"plan":{"summary":"","checkpoints":[{"id":"c","title":"t","status":"done"}],"coverage":"complete"}}})",
         Kind::dataCorrupted, "Cannot initialize AgentCheckpointStatus from invalid String value \u2068done\u2069",
         "planReplaced.plan.checkpoints[0].status"},
        {R"({"coordinationUpdated":{"id":"x","request":{"id":"x"}}})", Kind::keyNotFound,
         R"(No value associated with key "sourceSessionID".)", "coordinationUpdated.request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<AgentTaskChange>(c.text);
        // An ASSERT leaves the test at once, so later rows do not run after a row that decodes.
        // That is needed because the lines below read the error, which exists only when decoding
        // failed.
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().description, c.description);
        EXPECT_EQ(decoded.error().codingPath, c.path);
    }
}

// Unknown members are ignored both beside the case and inside it, so they do not count towards the
// one allowed case name. They are not kept either: "extra" and "note" are gone from the text
// written back. For optional fields, null reads the same as a missing key.
TEST(AgentTaskChangeJson, ReadsOneCaseAmongStrangersAndDropsNulls) {
    // Holds the text written back separately from the input, because the two differ wherever a
    // stranger or a null was dropped or the keys came in another order.
    struct Case {
        const char* text;
        AgentTaskChange expected;
        const char* writtenBack;
    };
    // Null and an empty string stay apart: a null activity reads as no activity and its key
    // disappears, while "" is kept and written again.
    const Case cases[] = {
        {R"({"outputRemoved":{"id":"o1","extra":true},"note":"ignored"})", AgentTaskChange::outputRemoved("o1"),
         R"({"outputRemoved":{"id":"o1"}})"},
        {R"({"activityChanged":{"activity":null,"reportWithinMinutes":null,"waitingOn":null}})",
         AgentTaskChange::activityChanged(std::nullopt), R"({"activityChanged":{}})"},
        {R"({"activityChanged":{"activity":""}})", AgentTaskChange::activityChanged(""),
         R"({"activityChanged":{"activity":""}})"},
        {R"({"coordinationUpdated":{"id":"x","request":null}})", AgentTaskChange::coordinationUpdated("x", std::nullopt),
         R"({"coordinationUpdated":{"id":"x"}})"},
        // Values are not judged while reading: the fold refuses them later.
        {R"({"providerReported":{"id":"a","provider":"gemini"}})", AgentTaskChange::providerReported("a", "gemini"),
         R"({"providerReported":{"id":"a","provider":"gemini"}})"},
        {R"({"attemptStarted":{"id":"","executor":{"id":"x","label":""},"reportWithinMinutes":0}})",
         AgentTaskChange::attemptStarted("", AgentExecutor{"x", "", std::nullopt}, 0),
         R"({"attemptStarted":{"executor":{"id":"x","label":""},"id":"","reportWithinMinutes":0}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<AgentTaskChange>(c.text);
        // The message after << is evaluated only when the assertion fails, so error() is not
        // called on a successful decode.
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, c.expected);
        EXPECT_EQ(testing::canonicalJSON(*decoded), c.writtenBack);
    }
}

// Unlike waitingOn, where a wrong type fails the whole change, the unclaimed record and the reopen
// reason accept any of the malformed values below. What could not be understood is turned into a
// fallback value, so the rest of the change survives. A strict reader here would lose a whole
// enrolment or reopening over one side field.
TEST(AgentTaskChangeJson, LenientUnclaimedAndReopenNoteNeverFailTheChange) {
    struct Case {
        const char* text;
        AgentTaskChange expected;
        const char* writtenBack;
    };
    const AgentExecutor x{"x", "X", std::nullopt};
    const Case cases[] = {
        {R"({"enrolled":{"executor":{"id":"x","label":"X"},"unclaimed":"ownerStopped"}})",
         AgentTaskChange::enrolled(x, AgentUnclaimed{std::nullopt, true}),
         R"({"enrolled":{"executor":{"id":"x","label":"X"},"unclaimed":false}})"},
        {R"({"enrolled":{"executor":{"id":"x","label":"X"},"unclaimed":{"how":42}}})",
         AgentTaskChange::enrolled(x, AgentUnclaimed{}), R"({"enrolled":{"executor":{"id":"x","label":"X"},"unclaimed":{}}})"},
        {R"({"enrolled":{"executor":{"id":"x","label":"X"},"unclaimed":{"how":"borrowed"}}})",
         AgentTaskChange::enrolled(x, AgentUnclaimed{"borrowed", false}),
         R"({"enrolled":{"executor":{"id":"x","label":"X"},"unclaimed":{"how":"borrowed"}}})"},
        {R"({"enrolled":{"executor":{"id":"x","label":"X"},"unclaimed":null}})", AgentTaskChange::enrolled(x),
         R"({"enrolled":{"executor":{"id":"x","label":"X"}}})"},
        {R"({"completionChanged":{"completed":false,"reason":5}})",
         AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt, AgentReopenNote{}),
         R"({"completionChanged":{"completed":false,"reason":null}})"},
        {R"({"completionChanged":{"completed":false,"reason":" \t\u200B\u001F\n"}})",
         AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt, AgentReopenNote{}),
         R"({"completionChanged":{"completed":false,"reason":null}})"},
        {R"({"completionChanged":{"completed":false,"reason":null}})", AgentTaskChange::completionChanged(false),
         R"({"completionChanged":{"completed":false}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<AgentTaskChange>(c.text);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, c.expected);
        // The fallback has a written form of its own, so a malformed record stays distinguishable
        // from an absent one after it has been stored again.
        EXPECT_EQ(testing::canonicalJSON(*decoded), c.writtenBack);
    }
    // A note without text is written as null and so reads back as no note at all.
    const auto withEmptyNote = AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt, AgentReopenNote{});
    // This is therefore a value for which the round trip does not give back an equal change, in
    // contrast to the rows of the first table.
    EXPECT_EQ(testing::roundTrip(withEmptyNote), AgentTaskChange::completionChanged(false));
}

// Equality has to look at the case as well as the payload, and inside the payload at the
// difference between absent and empty.
TEST(AgentTaskChange, CasesWithLookAlikeFieldsDiffer) {
    // Both changes carry the id "a" and no other text, so just the case tells them apart.
    EXPECT_NE(AgentTaskChange::outputRemoved("a"), AgentTaskChange::providerReported("a", ""));
    EXPECT_NE(AgentTaskChange::activityChanged(std::nullopt), AgentTaskChange::activityChanged(""));
    // In memory a note without text differs from no note, even though the two become the same
    // after a trip through JSON.
    EXPECT_NE(AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt, AgentReopenNote{}),
              AgentTaskChange::completionChanged(false));
    EXPECT_EQ(AgentTaskChange::outputRemoved("a").caseName(), "outputRemoved");
}

}  // namespace agent_task_change_tests
}  // namespace dovede
