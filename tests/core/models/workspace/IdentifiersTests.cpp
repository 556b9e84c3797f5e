/*
 * Pins how small workspace values compare and how they travel through JSON: task identifiers,
 * provenance and agent mentions. Values go out through testing::canonicalJSON and come back
 * through testing::roundTrip or json::decodeText, so a change in either direction shows.
 * Identifiers and provenance reject malformed text, while a mention falls back to a partial or
 * empty value, and AgentMention::targets then reduces such mentions to a list of distinct targets.
 * The tests share no state.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <unordered_set>

#include "core/models/agents/reports/AgentMentionJson.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/ProvenanceJson.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace identifiers_tests {

// These checks run at compile time, so breaking one stops the build: a task identifier cannot
// stand in for a person identifier, even through an explicit constructor.
static_assert(!std::is_convertible_v<WorkItemID, PersonID>);
static_assert(!std::is_constructible_v<PersonID, WorkItemID>);
static_assert(!std::is_convertible_v<std::string, WorkItemID>, "construction from text is explicit");

TEST(Identifiers, AreTheirTextExactlyAndBareJSONStrings) {
    EXPECT_EQ(testing::canonicalJSON(WorkItemID("work.introduction.choose-printer")),
              R"("work.introduction.choose-printer")");
    // The empty string is a legal identifier and survives the trip unchanged.
    EXPECT_EQ(testing::roundTrip(WorkItemID("")), WorkItemID(""));
    // Comparison is by exact characters, with no case folding and no trimming, so two spellings
    // name two tasks.
    EXPECT_NE(WorkItemID("Work.a"), WorkItemID("work.a"));
    EXPECT_NE(WorkItemID(" work.a"), WorkItemID("work.a"));
    // The inputs are the JSON number 1 and JSON null, not quoted strings, and neither is converted
    // into an identifier.
    EXPECT_FALSE(json::decodeText<WorkItemID>("1"));
    EXPECT_FALSE(json::decodeText<WorkItemID>("null"));
    std::unordered_set<WorkItemID> set{WorkItemID("x"), WorkItemID(std::string("x"))};
    EXPECT_EQ(set.size(), 1u);
}

TEST(Provenance, AllFourKeysAreAlwaysWrittenAndRequired) {
    const Provenance provenance{{}, {}, {}, "Derived from nothing."};
    EXPECT_EQ(testing::canonicalJSON(provenance),
              R"({"explanation":"Derived from nothing.","sourceEventIDs":[],"sourceItemIDs":[],"sourceMeetingIDs":[]})");
    EXPECT_EQ(testing::roundTrip(provenance), provenance);
    // An empty list has to be present as []; leaving the key out is an error that names the key.
    EXPECT_EQ(testing::decodingFailure<Provenance>(R"({"sourceItemIDs":[],"sourceMeetingIDs":[],"explanation":""})"),
              R"(No value associated with key "sourceEventIDs".)");

    // The lists compare in order, so [a, b] and [b, a] are different provenance.
    const Provenance ab{{WorkItemID("a"), WorkItemID("b")}, {}, {}, ""};
    const Provenance ba{{WorkItemID("b"), WorkItemID("a")}, {}, {}, ""};
    EXPECT_NE(ab, ba);
    EXPECT_EQ(std::hash<Provenance>{}(ab), std::hash<Provenance>{}(Provenance(ab)));
}

// A member of the wrong type is dropped by itself: with taskID 3 and agentID "x" the agent
// survives. A bare string or an array holds no members to read, so it gives the empty mention.
TEST(AgentMention, ReadingNeverFails) {
    struct Case {
        const char* text;
        AgentMention expected;
    };
    const Case cases[] = {
        {R"({"taskID":"work.b"})", AgentMention::task("work.b")},
        {R"({"agentID":"x","taskID":null})", AgentMention::agent("x")},
        {R"("work.b")", AgentMention{}},
        {R"({"taskID":3,"agentID":"x"})", AgentMention::agent("x")},
        {R"([1,2])", AgentMention{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<AgentMention>(c.text);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, c.expected);
    }
    EXPECT_EQ(testing::canonicalJSON(AgentMention::task("t")), R"({"taskID":"t"})");
    EXPECT_EQ(testing::canonicalJSON(AgentMention{}), "{}");
}

TEST(AgentMention, DistinctTargetsSkipTheMentioningTaskAndAgent) {
    using T = AgentMention::Target;
    // Besides the mentioning task and agent, four entries yield nothing: the empty mention, the
    // blank task "   ", and the two that set both sides, even where one side is blank as in {"  ",
    // "Z"}. The second "work.b" is a duplicate, but " work.b" with its leading space counts as
    // another task.
    const std::vector<AgentMention> mentions{
        AgentMention::task("work.self"), AgentMention::task("work.b"), AgentMention::agent("agent.me"),
        AgentMention::task("work.b"),    AgentMention::agent("X"),     AgentMention{"work.c", "Y"},
        AgentMention{},                  AgentMention::task("   "),    AgentMention{"  ", "Z"},
        AgentMention::task(" work.b"),
    };
    // Targets come out in order of first mention: work.b, X, then " work.b".
    const auto withAgent = AgentMention::targets(mentions, WorkItemID("work.self"), std::string("agent.me"));
    EXPECT_EQ(withAgent, (std::vector<T>{T{AgentMention::TaskTarget{WorkItemID("work.b")}},
                                         T{AgentMention::AgentTarget{"X"}},
                                         T{AgentMention::TaskTarget{WorkItemID(" work.b")}}}));

    // With no mentioning agent given there is no agent to skip, so agent.me now appears in its
    // place between work.b and X.
    const auto withoutAgent = AgentMention::targets(mentions, WorkItemID("work.self"), std::nullopt);
    EXPECT_EQ(withoutAgent, (std::vector<T>{T{AgentMention::TaskTarget{WorkItemID("work.b")}},
                                            T{AgentMention::AgentTarget{"agent.me"}},
                                            T{AgentMention::AgentTarget{"X"}},
                                            T{AgentMention::TaskTarget{WorkItemID(" work.b")}}}));
    EXPECT_TRUE(AgentMention::targets(std::nullopt, WorkItemID("a"), std::nullopt).empty());
}

}  // namespace identifiers_tests
}  // namespace dovede
