/*
 * Checks how a JSON input document becomes fact bodies, and the canonical JSON form that such
 * documents must have. Builders write the inputs by hand, C::evaluate turns each into facts, an
 * unavailable result or a rejection, and outcome flattens that into one string to compare with a
 * table. Further tables hold the canonical check against nlohmann's writer and cover the enum and
 * identifier texts, the legal transitions and the strict body reader. Builders and expected bodies
 * rely on keys in ascending byte order without spaces, so a new key has to go in its sorted place.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/models/worldmodel/YondelSourceFactInputKind.hpp"
#include "core/models/worldmodel/YondelSourceFactJson.hpp"
#include "core/projections/worldmodel/YondelSourceFactBodyContract.hpp"

namespace dovede {
namespace yondel_source_fact_contract_tests {

namespace C = YondelSourceFactBodyContract;
using Code = YondelSourceFactFailureCode;
using R = YondelSourceFactResult;
using S = YondelSourceTaskState;
using B = YondelTaskTransitionBasis;

// The last digits matter. The final letter lets a test make an upper-case variant by replacing
// offset 35, and a before b is what the identifier ordering check relies on.
const std::string task = "00000000-0000-0000-0000-00000000000a";
const std::string episode = "00000000-0000-0000-0000-00000000000b";
const std::string relation = "00000000-0000-0000-0000-00000000000c";

std::string taskState(std::string_view basis, std::string_view prior, bool available, std::string_view next) {
    // The prior and next states are pasted in as raw JSON, so a caller passes either null or a
    // name with its own quotes. The basis is a bare name and gets its quotes here.
    return R"({"event_kind":")" + std::string(basis) + R"(","input_kind":"task_state","next_state":)" +
           std::string(next) + R"(,"prior_state":)" + std::string(prior) +
           R"(,"prior_state_available":)" + (available ? "true" : "false") + R"(,"task_id":")" + task + R"("})";
}

std::string blocker(std::string_view event, bool active) {
    // The event is a bare name that is quoted here. The flag says whether the episode in the
    // document is the active one, which decides between a fact, a conflict and an unavailable
    // result.
    return R"({"blocker_episode_id":")" + episode + R"(","blocker_relation_id":")" + relation + R"(","event_kind":")" +
           std::string(event) + R"(","input_kind":"blocker_lifecycle","matches_active_episode":)" +
           (active ? "true" : "false") + R"(,"task_id":")" + task + R"("})";
}

std::string consequence(std::string_view event, bool authenticated, bool active, std::string_view endReason) {
    // The end reason is raw JSON, null or a quoted name, while the event is quoted here.
    // end_reason stands before event_kind because n sorts before v.
    return R"({"actor_authenticated":)" + std::string(authenticated ? "true" : "false") +
           R"(,"classification_episode_id":")" + episode +
           R"(","classification_policy_version":"consequence.v1","end_reason":)" + std::string(endReason) +
           R"(,"event_kind":")" + std::string(event) + R"(","input_kind":"consequence_classification",)" +
           R"("matches_active_episode":)" + (active ? "true" : "false") + R"(,"task_id":")" + task + R"("})";
}

std::string release(bool available) {
    // The event kind is fixed, so the availability flag is the one thing that varies between a
    // fact and an unavailable result.
    return R"({"blocker_episode_id":")" + episode + R"(","blocker_relation_id":")" + relation +
           R"(","event_kind":"task_wait_released","input_kind":"task_release","source_semantic_available":)" +
           (available ? "true" : "false") + R"(,"task_id":")" + task + R"("})";
}

// The one body's canonical bytes, or the failure's case and code.
std::string outcome(const R& result) {
    // An empty list of facts is a success with nothing to report, so it gets its own text and
    // cannot be confused with a refusal. With more than one body the check below fails, and just
    // the first is returned.
    if (const auto* facts = std::get_if<R::Facts>(&result.value)) {
        if (facts->bodies.empty()) return "no facts";
        EXPECT_EQ(facts->bodies.size(), 1u);
        return C::canonicalJSONData(facts->bodies.front());
    }
    // The word in front keeps the two failure cases apart, so a right code in the wrong case still
    // fails the comparison.
    if (const auto* unavailable = std::get_if<R::Unavailable>(&result.value)) {
        return "unavailable " + std::string(rawValue(unavailable->code));
    }
    // std::get throws if the result holds some other alternative, so a new kind of result would
    // show up as a failing test.
    return "rejected " + std::string(rawValue(std::get<R::Rejected>(result.value).code));
}

TEST(YondelSourceFactBodyContract, EvaluatesEachKindOfInput) {
    const std::string subjectTask = R"("subject":{"subject_id":")" + task + R"(","subject_type":"task"})";
    // The expected text uses the format of outcome: a whole body, "no facts", or the failure case
    // followed by its code.
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // Several rows carry two problems at once and fix which one is reported. A create into absent
    // with no prior state gives illegal_transition, not prior_state_unavailable, and an
    // unauthenticated assert for the active episode gives unauthenticated_actor, not
    // active_episode_conflict. Staying in the same state gives no facts for a move or a decision
    // request. A delete carries null as its next state, and the body then says deleted.
    const std::vector<Case> cases = {
        {"create", taskState("create", R"("absent")", true, R"("backlog")"),
         R"({"fact_kind":"task.state.transitioned","payload":{"codes":{"from_state":"absent","to_state":"backlog",)"
         R"("transition_basis":"create"}},)" + subjectTask + "}"},
        {"create into absent, even unavailable", taskState("create", "null", false, R"("absent")"),
         "rejected illegal_transition"},
        {"prior state unavailable", taskState("details_updated", "null", false, R"("blocked")"),
         "unavailable prior_state_unavailable"},
        {"moved in place", taskState("item_moved", R"("in_motion")", true, R"("in_motion")"), "no facts"},
        {"decision already needed", taskState("decision_requested", R"("needs_decision")", true, R"("needs_decision")"),
         "no facts"},
        {"decision into backlog", taskState("decision_requested", R"("waiting")", true, R"("backlog")"),
         "rejected illegal_transition"},
        {"delete from complete", taskState("delete", R"("complete")", true, "null"),
         R"({"fact_kind":"task.state.transitioned","payload":{"codes":{"from_state":"complete","to_state":"deleted",)"
         R"("transition_basis":"delete"}},)" + subjectTask + "}"},
        {"delete from deleted", taskState("delete", R"("deleted")", true, "null"), "rejected illegal_transition"},
        {"restore from backlog", taskState("restore", R"("backlog")", true, R"("waiting")"), "rejected illegal_transition"},
        {"create from backlog", taskState("create", R"("backlog")", true, R"("waiting")"), "rejected illegal_transition"},
        {"blocker update, active", blocker("update", true), "no facts"},
        {"blocker open, active", blocker("open", true), "rejected active_episode_conflict"},
        {"blocker close, other episode", blocker("close", false), "unavailable active_blocker_episode_unavailable"},
        {"blocker open",
         blocker("open", false),
         R"({"fact_kind":"task.blocker.causality.asserted","payload":{"codes":{"causal_role":"blocked_by",)"
         R"("lifecycle_event":"asserted"},"entity_refs":{"blocker_episode":[")" + episode + R"("],"task":[")" + task +
             R"("]}},"subject":{"subject_id":")" + relation + R"(","subject_type":"task_blocker_relation"}})"},
        {"release", release(true),
         R"({"fact_kind":"task.wait.released","payload":{"codes":{"release_basis":"blocker_episode_closed"},)"
         R"("entity_refs":{"blocker_episode":[")" + episode + R"("],"blocker_relation":[")" + relation + R"("]}},)" +
             subjectTask + "}"},
        {"release unavailable", release(false), "unavailable task_release_unavailable"},
        {"unauthenticated assert for the active episode", consequence("assert", false, true, "null"),
         "rejected unauthenticated_actor"},
        {"end of another episode", consequence("end", true, false, R"("withdrawn")"),
         "unavailable active_classification_episode_unavailable"},
        {"assert",
         consequence("assert", true, false, "null"),
         R"({"fact_kind":"task.consequence.classification.asserted","payload":{"codes":{"authority_basis":)"
         R"("explicit_company_policy","classification":"consequential","classification_policy_version":)"
         R"("consequence.v1","lifecycle_event":"asserted"},"entity_refs":{"classification_episode":[")" + episode +
             R"("]}},)" + subjectTask + "}"},
        {"assert for the active episode", consequence("assert", true, true, "null"), "rejected active_episode_conflict"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Stops at a slip in a builder, such as a key out of order, which would otherwise surface
        // as a puzzling invalid_contract further down.
        ASSERT_TRUE(C::isCanonicalJSON(testCase.input)) << testCase.input;
        const R result = C::evaluate(testCase.input);
        EXPECT_EQ(outcome(result), testCase.expected);
        // Every body made here reads back with the strict body reader.
        if (const auto* facts = std::get_if<R::Facts>(&result.value); facts && !facts->bodies.empty()) {
            // The expected text is decoded instead of the written one, so reader and evaluator are
            // compared as values and not just as bytes.
            EXPECT_EQ(YondelSourceFactJson::decodeBody(testCase.expected).value(), facts->bodies.front());
        }
    }
}

TEST(YondelSourceFactBodyContract, RejectsDocumentsThatAreNotCanonicalOrNotReadable) {
    const std::string good = taskState("create", R"("absent")", true, R"("backlog")");
    // An opening brace means that outcome returned a body, since its other texts start with a
    // letter. The unchanged document is therefore accepted, and a refusal of a variant built from
    // it below comes from the change made to it.
    ASSERT_EQ(outcome(C::evaluate(good)).substr(0, 1), "{");
    std::string spaced = good;
    // The first colon follows the first key, outside any string, so the added space changes the
    // layout and not the data.
    spaced.insert(spaced.find(':') + 1, " ");
    std::string reordered = good;
    // The 22 characters are the event_kind member with its trailing comma. It is put back before
    // the closing brace with a leading comma, so the document holds the same members in another
    // order.
    reordered.replace(reordered.find(R"("event_kind":"create",)"), 22, "");
    reordered.insert(reordered.size() - 1, R"(,"event_kind":"create")");
    std::string escaped = good;
    // The escape decodes to the same b, so the value is unchanged and just the spelling differs
    // from what the writer produces.
    escaped.replace(escaped.find("backlog"), 1, "\\u0062");
    std::string upperID = good;
    // Offset 35 is the last of the 36 characters of the identifier. The JSON stays canonical, so
    // here it is the reading of the identifier that must refuse it.
    upperID.replace(upperID.find(task) + 35, 1, "A");
    // The rows fail at two stages. Some are not canonical text, such as the line break or the
    // repeated key. Others are canonical but do not fit their kind: zz sorts after task_id and is
    // refused as an unknown key, and a prior state has to be present as null even when it is
    // unavailable. Both stages report the same code.
    const std::vector<std::pair<const char*, std::string>> documents = {
        {"a space after a colon", spaced},
        {"a final line break", good + "\n"},
        {"members out of order", reordered},
        {"a key twice", good.substr(0, good.size() - 1) + R"(,"task_id":")" + task + R"("})"},
        {"a needless escape", escaped},
        {"an extra key", good.substr(0, good.size() - 1) + R"(,"zz":true})"},
        {"an upper-case identifier", upperID},
        {"a top-level array", "[]"},
        {"a top-level string", R"("task_state")"},
        {"a number for a boolean", taskState("create", R"("absent")", true, R"("backlog")").replace(good.find("true"), 4, "1")},
        {"prior state missing though unavailable", R"({"event_kind":"create","input_kind":"task_state",)"
                                                    R"("next_state":"backlog","prior_state_available":false,"task_id":")" +
                                                        task + R"("})"},
        {"a null prior state though available", taskState("create", "null", true, R"("backlog")")},
        {"a delete with a next state", taskState("delete", R"("complete")", true, R"("backlog")")},
        {"a move without a next state", taskState("item_moved", R"("complete")", true, "null")},
        {"an assert with an end reason", consequence("assert", true, false, R"("withdrawn")")},
        {"one kind's keys under another kind", blocker("open", false).replace(blocker("open", false).find("blocker_lifecycle"), 17, "task_release")},
    };
    for (const auto& [name, document] : documents) {
        SCOPED_TRACE(name);
        EXPECT_EQ(outcome(C::evaluate(document)), "rejected invalid_contract");
    }
    // A null prior state with the state unavailable reads.
    EXPECT_EQ(outcome(C::evaluate(taskState("create", "null", false, R"("backlog")"))),
              "unavailable prior_state_unavailable");
}

TEST(YondelSourceFactBodyContract, ChecksTheSizeBeforeParsing) {
    // A canonical array padded to the limit: exactly 262144 bytes passes, one more does not.
    const auto padded = [](std::size_t size) { return "[\"" + std::string(size - 4, 'a') + "\"]"; };
    EXPECT_TRUE(C::isCanonicalJSON(padded(262'144)));
    EXPECT_FALSE(C::isCanonicalJSON(padded(262'145)));
    // Not even parsed: broken text above the limit is refused the same way.
    EXPECT_FALSE(C::isCanonicalJSON(std::string(262'145, '{')));
}

// What the canonical writer makes of the document, compared with the document: the
// definition the contract's check must agree with, however it is computed.
bool writtenBackUnchanged(std::string_view bytes) {
    try {
        // By default nlohmann keeps object members in a sorted map, so keys out of order or given
        // twice come back as different text. Malformed text and numbers too large for a double
        // throw and end in the handler below.
        const auto parsed = nlohmann::json::parse(bytes);
        // A scalar alone would be written back unchanged, so it has to be refused here: the
        // contract wants an object or an array at the top.
        if (!parsed.is_object() && !parsed.is_array()) return false;
        // An indent of -1 writes no spaces, false leaves non-ASCII characters unescaped, and the
        // strict handler throws on invalid UTF-8 instead of replacing it.
        return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict) == bytes;
    } catch (const std::exception&) {
        return false;
    }
}

TEST(YondelSourceFactBodyContract, AcceptsExactlyWhatTheCanonicalWriterWritesBack) {
    // Gives depth arrays inside one another with nothing in the innermost, so a depth of 2 is
    // [[]].
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        const char* name;
        std::string document;
        bool canonical;
    };
    // Keys are ordered by their decoded bytes, taken as unsigned. A quote (0x22) comes before #
    // (0x23), although its escaped form starts with a backslash (0x5C), and z (0x7A) comes before
    // the lead byte 0xC3. Numbers must match the writer's spelling: -0 is read as an integer and
    // written as 0, while -0.0 stays a fraction; 1e3 becomes 1000.0; and 18446744073709551616 no
    // longer fits 64 bits, so it turns into a double and is written with an exponent.
    const std::vector<Case> cases = {
        {"empty object", "{}", true},
        {"empty array", "[]", true},
        {"nothing", "", false},
        {"a number alone", "1", false},
        {"a literal alone", "null", false},
        {"literals", "[true,false,null]", true},
        {"a cut literal", "[tru]", false},
        {"a capital literal", "[True]", false},
        {"a space inside", "[ 1]", false},
        {"a space after", "[1] ", false},
        {"a byte-order mark", "\xEF\xBB\xBF[]", false},
        {"two documents", "[1][2]", false},
        {"a trailing comma", "[1,]", false},
        {"a leading comma", "[,1]", false},
        {"a key without a value", R"({"a"})", false},
        {"a colon without a value", R"({"a":})", false},
        {"a number as a key", "{1:2}", false},
        {"a key missing its opening quote", R"({a":1})", false},
        {"unclosed", "[", false},
        {"an unclosed string", R"(["abc)", false},
        {"an escape at the end", R"(["\)", false},
        {"keys ascending", R"({"":0,"a":1,"b":{"a":2,"b":3},"c":{"a":4}})", true},
        {"keys descending", R"({"b":1,"a":2})", false},
        {"the empty key after another", R"({"a":1,"":2})", false},
        {"a key twice", R"({"a":1,"a":1})", false},
        {"a sibling object starts its keys afresh", R"({"a":{"z":1},"b":{"a":1}})", true},
        {"an outer key after an inner one", R"({"m":{"z":1},"n":1})", true},
        {"escaped keys ordered by what they decode to", R"({"a\"":1,"a#":2})", true},
        {"escaped keys ordered by their escaped text", R"({"a#":1,"a\"":2})", false},
        {"control keys", R"({"\u0000":1,"\n":2,"\u001f":3})", true},
        {"control keys out of order", R"({"\u001f":1,"\n":2})", false},
        {"a key above a lead byte", "{\"\xC3\xA9\":1,\"z\":2}", false},
        {"a key below a lead byte", "{\"z\":1,\"\xC3\xA9\":2}", true},
        {"short escapes", R"(["\"\\\b\f\n\r\t"])", true},
        {"a control escape", R"(["\u001f\u0000"])", true},
        {"an upper-case control escape", R"(["\u001F"])", false},
        {"a long form where a short one exists", R"(["\u000a"])", false},
        {"an escaped slash", R"(["\/"])", false},
        {"a slash", R"(["/"])", true},
        {"an escaped letter", R"(["\u0062"])", false},
        {"an escaped accent", R"(["\u00e9"])", false},
        {"an escaped pair", R"(["\ud83d\ude00"])", false},
        {"an unknown escape", R"(["\x"])", false},
        {"a raw control character", "[\"\x01\"]", false},
        {"a raw tab", "[\"\t\"]", false},
        {"a raw delete", "[\"\x7F\"]", true},
        {"two-byte UTF-8", "[\"\xC3\xA9\"]", true},
        {"four-byte UTF-8", "[\"\xF0\x9F\x98\x80\"]", true},
        {"an overlong form", "[\"\xC0\x80\"]", false},
        {"an overlong three-byte form", "[\"\xE0\x80\x80\"]", false},
        {"a surrogate", "[\"\xED\xA0\x80\"]", false},
        {"above the last code point", "[\"\xF4\x90\x80\x80\"]", false},
        {"a cut sequence", "[\"\xE2\x82\"]", false},
        {"a lone continuation byte", "[\"\x80\"]", false},
        {"zero", "[0]", true},
        {"negative zero", "[-0]", false},
        {"a leading zero", "[01]", false},
        {"integers", "[1,-1,42,-9223372036854775808,18446744073709551615]", true},
        {"above the largest unsigned", "[18446744073709551616]", false},
        {"below the smallest signed", "[-9223372036854775809]", false},
        {"a plus sign", "[+1]", false},
        {"a bare minus", "[-]", false},
        {"a fraction", "[1.5,0.1,-0.0,1.0,1000.0]", true},
        {"a trailing fraction zero", "[1.50]", false},
        {"a point without digits", "[1.]", false},
        {"a point first", "[.5]", false},
        {"an exponent for a whole number", "[1e3]", false},
        {"the writer's exponent form", "[1e+16,1.5e-05]", true},
        {"a capital exponent", "[1E+16]", false},
        {"an exponent without digits", "[1e]", false},
        {"too large for a double", "[1e400]", false},
        {"nested to the limit", nested(256), true},
        {"nested past the limit", nested(257), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The expected flag is checked apart from the comparison with the writer, so a mistake
        // shared by both would still show.
        EXPECT_EQ(C::isCanonicalJSON(testCase.document), testCase.canonical);
        // The limit on nesting is the check's own; below it the writer is the definition.
        if (testCase.document != nested(257)) {
            // At depth 257 the writer returns the text unchanged while the check refuses it, so
            // that one document is left out of the comparison.
            EXPECT_EQ(C::isCanonicalJSON(testCase.document), writtenBackUnchanged(testCase.document));
        }
    }
}

TEST(YondelSourceFactVocabulary, ReadsWireTextsExactlyAndValidatesIdentifiers) {
    EXPECT_EQ(fromRawValue<YondelSourceFactInputKind>("task_state"), YondelSourceFactInputKind::taskState);
    EXPECT_FALSE(fromRawValue<YondelSourceFactInputKind>("Task_state"));
    EXPECT_FALSE(fromRawValue<YondelSourceFactInputKind>("task_state "));
    // The wire text and the enumerator differ here because delete is a reserved word in C++.
    EXPECT_EQ(fromRawValue<B>("delete"), B::deletion);
    // A state added or removed changes this count, a reminder to look at the transition rules as
    // well.
    EXPECT_EQ(allCases<S>().size(), 10u);

    EXPECT_TRUE(YondelCanonicalUUID::make("00000000-0000-0000-0000-000000000000"));
    // Upper case, braces, missing hyphens and a leading space are other ways to write an
    // identifier. Accepting one spelling alone means that equal identifiers have equal text.
    for (const char* refused : {"00000000-0000-0000-0000-00000000000A", "{00000000-0000-0000-0000-000000000000}",
                                "00000000000000000000000000000000", " 00000000-0000-0000-0000-000000000000", ""}) {
        EXPECT_FALSE(YondelCanonicalUUID::make(refused)) << refused;
    }
    // The two differ in their last digit alone, a against b. Dereferencing is fine because both
    // constants have the accepted form.
    EXPECT_LT(*YondelCanonicalUUID::make(task), *YondelCanonicalUUID::make(episode));

    // The prefix has 12 characters, so 52 more make 64, the longest accepted text; one more letter
    // makes 65 and is refused.
    const std::string longest = "consequence." + std::string(52, 'a');
    struct Version {
        std::string text;
        bool valid;
    };
    // At least two characters must follow the prefix, so a fails and ab passes. The first of them
    // may not be a hyphen or a dot, though both may come later, as in a- and a.b. The row with a
    // line break shows that the whole text has to match, up to its very end.
    const std::vector<Version> versions = {
        {"consequence.a", false}, {"consequence.ab", true},     {"consequence.a-", true},
        {"consequence.a.b", true}, {"consequence.-a", false},   {"consequence..a", false},
        {"consequence.aB", false}, {"consequence_ab", false},   {"consequence.ab\n", false},
        {longest, true},           {longest + "a", false},
    };
    for (const auto& version : versions) {
        EXPECT_EQ(YondelConsequencePolicyVersion::isValid(std::string_view(version.text)), version.valid) << version.text;
    }
    EXPECT_FALSE(YondelConsequencePolicyVersion::isValid(std::nullopt));
}

TEST(YondelSourceFactVocabulary, AllowsOnlyTheLegalTransitions) {
    // Holds one step from a state to another and whether its basis allows it.
    struct Case {
        B basis;
        S from;
        S to;
        bool legal;
    };
    // A create starts from absent, a delete needs a task that exists, and a restore starts from
    // deleted but may not end in absent. A step that stays in place is not legal here, as with
    // needsDecision to needsDecision, yet C::evaluate answers the same step with no facts instead
    // of a rejection.
    const std::vector<Case> cases = {
        {B::create, S::absent, S::backlog, true},           {B::create, S::absent, S::deleted, false},
        {B::detailsUpdated, S::backlog, S::backlog, false}, {B::itemMoved, S::complete, S::backlog, true},
        {B::blockerCleared, S::waiting, S::complete, true}, {B::decisionRequested, S::needsDecision, S::needsDecision, false},
        {B::decisionRequested, S::blocked, S::needsDecision, true}, {B::deletion, S::absent, S::deleted, false},
        {B::deletion, S::complete, S::deleted, true},       {B::restore, S::deleted, S::absent, false},
        {B::restore, S::deleted, S::waiting, true},         {B::itemMoved, S::deleted, S::backlog, false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(isLegalFactTransition(testCase.basis, testCase.from, testCase.to), testCase.legal)
            << rawValue(testCase.basis) << " " << rawValue(testCase.from) << " > " << rawValue(testCase.to);
    }
}

TEST(YondelSourceFactJson, ReadsBodiesOnlyWhenTheirPayloadFitsTheirKind) {
    const std::string subject = R"("subject":{"subject_id":")" + task + R"(","subject_type":"task"})";
    // The text ends after the codes, with the payload and the body still open. Each row can
    // therefore add more payload members before it closes the payload, appends the subject and
    // closes the body.
    const std::string transitioned = R"({"fact_kind":"task.state.transitioned","payload":{"codes":{"from_state":"absent",)"
                                     R"("to_state":"backlog","transition_basis":"create"})";
    struct Case {
        const char* name;
        std::string body;
        bool reads;
    };
    // A null entity_refs reads like a missing one, but real references on a transition are
    // refused. The release about a relation has the same payload shape as a proper release and
    // fails on its subject type, so the kind also decides what the subject may be.
    const std::vector<Case> cases = {
        {"plain", transitioned + "}," + subject + "}", true},
        {"null entity references", transitioned + R"(,"entity_refs":null},)" + subject + "}", true},
        {"entity references on a transition", transitioned + R"(,"entity_refs":{"task":[")" + task + R"("]}},)" + subject + "}", false},
        {"an extra payload key", transitioned + R"(,"more":{}},)" + subject + "}", false},
        {"empty codes", R"({"fact_kind":"task.wait.released","payload":{"codes":{}},)" + subject + "}", false},
        {"an identifier twice",
         R"({"fact_kind":"task.wait.released","payload":{"codes":{"release_basis":"blocker_episode_closed"},)"
         R"("entity_refs":{"blocker_episode":[")" + episode + R"(",")" + episode + R"("],"blocker_relation":[")" + relation +
             R"("]}},)" + subject + "}",
         false},
        {"a release about a relation",
         R"({"fact_kind":"task.wait.released","payload":{"codes":{"release_basis":"blocker_episode_closed"},)"
         R"("entity_refs":{"blocker_episode":[")" + episode + R"("],"blocker_relation":[")" + relation +
             R"("]}},"subject":{"subject_id":")" + task + R"(","subject_type":"task_blocker_relation"}})",
         false},
        {"two tasks behind a blocker",
         R"({"fact_kind":"task.blocker.causality.asserted","payload":{"codes":{"causal_role":"blocked_by",)"
         R"("lifecycle_event":"asserted"},"entity_refs":{"blocker_episode":[")" + episode + R"("],"task":[")" + episode +
             R"(",")" + task + R"("]}},"subject":{"subject_id":")" + relation + R"(","subject_type":"task_blocker_relation"}})",
         false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(YondelSourceFactJson::decodeBody(testCase.body).has_value(), testCase.reads);
    }
    // Takes the first row by position, so the plain body has to stay at the front of the table.
    // Writing it must leave entity_refs out altogether, not write it as null.
    const auto plain = YondelSourceFactJson::decodeBody(cases[0].body).value();
    EXPECT_EQ(C::canonicalJSONData(plain).find("entity_refs"), std::string::npos);
}

}  // namespace yondel_source_fact_contract_tests
}  // namespace dovede
