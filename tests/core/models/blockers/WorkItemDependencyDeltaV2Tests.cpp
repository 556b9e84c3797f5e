/*
 * Checks how a dependency delta orders, compares, writes and reads its added and removed
 * relationships. There are two ways to build one: the constructor sorts both lists and sets schema
 * version 2, while the stored factory keeps the version and order it is given. Decoding behaves
 * like the factory, so a delta read from JSON can differ from one constructed out of the same
 * relationships. The last test pins the lifecycle contract's identifier.
 */
#include <gtest/gtest.h>

#include "core/models/blockers/WorkItemDependencyDeltaV2.hpp"
#include "core/models/blockers/WorkItemDependencyDeltaV2Json.hpp"
#include "core/models/projects/WorkspaceLifecycleContractV2.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace work_item_dependency_delta_v2_tests {

using Relationship = DependencyRelationshipV2;
using json::DecodingError;

// Takes the target first so that the episode can be left out; the relationship's own constructor
// takes them the other way round.
Relationship to(const char* target, std::optional<const char*> episode = std::nullopt) {
    return Relationship(episode ? std::optional<RelianceEpisodeID>(RelianceEpisodeID(*episode)) : std::nullopt,
                        WorkItemID(target));
}

// Keeps just the target texts, so an assertion on the result checks order and spelling but says
// nothing about episodes.
std::vector<std::string> targets(const std::vector<Relationship>& relationships) {
    std::vector<std::string> out;
    for (const auto& relationship : relationships) out.push_back(relationship.targetWorkItemID().rawValue);
    return out;
}

TEST(WorkItemDependencyDeltaV2, ConstructionSortsBothListsStablyByTargetText) {
    const WorkItemDependencyDeltaV2 delta(WorkItemID("work.s"),
                                          {to("work.b"), to("work.a", "first"), to("work.a", "second")},
                                          {to("work.a"), to("work.B"), to("work.9"), to("work.10")});
    EXPECT_EQ(delta.schemaVersion(), 2);
    EXPECT_EQ(delta.sourceWorkItemID(), WorkItemID("work.s"));
    // "first" stays ahead of "second" because their targets are equal and the sort is stable; an
    // unstable sort could swap them.
    EXPECT_EQ(delta.added(), (std::vector<Relationship>{to("work.a", "first"), to("work.a", "second"), to("work.b")}));
    // Order goes by character code, not by number or by letter regardless of case: '1' < '9' < 'B'
    // < 'a', so work.10 comes before work.9 and work.B before work.a.
    EXPECT_EQ(targets(delta.removed()), (std::vector<std::string>{"work.10", "work.9", "work.B", "work.a"}));

    // Nothing is dropped: duplicates, a target in both lists and the source itself stay.
    const WorkItemDependencyDeltaV2 odd(WorkItemID("work.s"), {to("work.s"), to("work.x"), to("work.x")}, {to("work.x")});
    EXPECT_EQ(targets(odd.added()), (std::vector<std::string>{"work.s", "work.x", "work.x"}));
    EXPECT_EQ(targets(odd.removed()), (std::vector<std::string>{"work.x"}));
}

TEST(WorkItemDependencyDeltaV2, SortsByCanonicalComposition) {
    // "é" precomposed and decomposed are the same text; both sort after "f" by scalar value.
    const WorkItemDependencyDeltaV2 delta(WorkItemID("s"), {to("e\xCC\x81"), to("f"), to("\xC3\xA9")}, {});
    // Compared as raw bytes, the decomposed form would start with 'e' and sort before "f".
    // Composed, both forms are U+00E9, so they tie and keep their input order. The output still
    // holds the two original spellings: normalization serves the comparison and does not rewrite
    // the stored text.
    EXPECT_EQ(targets(delta.added()), (std::vector<std::string>{"f", "e\xCC\x81", "\xC3\xA9"}));
}

TEST(WorkItemDependencyDeltaV2, EqualityFollowsListOrder) {
    // The factory leaves the list as b, a while the constructor turns the same input into a, b, so
    // the two deltas are unequal although they hold the same relationships.
    const auto stored = WorkItemDependencyDeltaV2::stored(2, WorkItemID("s"), {to("work.b"), to("work.a")}, {});
    const WorkItemDependencyDeltaV2 built(WorkItemID("s"), {to("work.b"), to("work.a")}, {});
    EXPECT_NE(stored, built);
    EXPECT_EQ(built, WorkItemDependencyDeltaV2(WorkItemID("s"), {to("work.a"), to("work.b")}, {}));
    EXPECT_EQ(built.hashValue(), WorkItemDependencyDeltaV2(WorkItemID("s"), {to("work.a"), to("work.b")}, {}).hashValue());
    EXPECT_NE(to("work.a"), to("work.a", "e"));
}

TEST(WorkItemDependencyDeltaV2, WritesAllFourKeysAndOmitsAbsentEpisodes) {
    EXPECT_EQ(testing::canonicalJSON(WorkItemDependencyDeltaV2(WorkItemID("s"), {}, {})),
              R"({"added":[],"removed":[],"schemaVersion":2,"sourceWorkItemID":"s"})");
    // A relationship without an episode is written with no episodeID key at all, rather than with
    // a null.
    EXPECT_EQ(testing::canonicalJSON(WorkItemDependencyDeltaV2(WorkItemID("s"), {to("t", "e")}, {to("u")})),
              R"({"added":[{"episodeID":"e","targetWorkItemID":"t"}],"removed":[{"targetWorkItemID":"u"}],"schemaVersion":2,"sourceWorkItemID":"s"})");
    const WorkItemDependencyDeltaV2 empty(WorkItemID("s"), {}, {});
    EXPECT_EQ(testing::roundTrip(empty), empty);
}

TEST(WorkItemDependencyDeltaV2, ReadsBackExactlyWhatWasStored) {
    // Version 7 and the b, a order come back untouched, which shows that reading neither upgrades
    // nor sorts. Unknown keys, here extra and note, are ignored, and a null episodeID reads the
    // same as an absent one.
    const auto decoded = json::decodeText<WorkItemDependencyDeltaV2>(
        R"({"schemaVersion":7,"sourceWorkItemID":"s","added":[{"targetWorkItemID":"work.b","extra":1},{"episodeID":null,"targetWorkItemID":"work.a"}],"removed":[{"episodeID":"e","targetWorkItemID":"work.b"}],"note":"x"})");
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, WorkItemDependencyDeltaV2::stored(7, WorkItemID("s"), {to("work.b"), to("work.a")},
                                                          {to("work.b", "e")}));
}

TEST(WorkItemDependencyDeltaV2, ReadingStopsAtTheFirstMissingOrWrongKey) {
    struct Case {
        const char* text;
        DecodingError::Kind kind;
        const char* path;
        const char* description;
    };
    // A missing key is reported at its container, so the path is empty at the top level and
    // added[0] inside the list; a wrong value is reported at its own key. The row with two wrong
    // types names schemaVersion, which shows it is read before sourceWorkItemID. Key names are
    // case-sensitive, so SchemaVersion counts as missing.
    const Case cases[] = {
        {R"({"schemaVersion":2,"sourceWorkItemID":"s","added":[]})", DecodingError::Kind::keyNotFound, "",
         R"(No value associated with key "removed".)"},
        {R"({"schemaVersion":2,"sourceWorkItemID":"s","added":[],"removed":null})", DecodingError::Kind::valueNotFound,
         "removed", nullptr},
        {R"({"SchemaVersion":2,"sourceWorkItemID":"s","added":[],"removed":[]})", DecodingError::Kind::keyNotFound, "",
         R"(No value associated with key "schemaVersion".)"},
        {R"({"schemaVersion":"2","sourceWorkItemID":5,"added":[],"removed":[]})", DecodingError::Kind::typeMismatch,
         "schemaVersion", nullptr},
        {R"({"schemaVersion":2,"sourceWorkItemID":"s","added":[{"episodeID":"e"}],"removed":[]})",
         DecodingError::Kind::keyNotFound, "added[0]", R"(No value associated with key "targetWorkItemID".)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = json::decodeText<WorkItemDependencyDeltaV2>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().codingPath, c.path);
        // A null description means the row pins the kind and path but leaves the message wording
        // open.
        if (c.description) {
            EXPECT_EQ(decoded.error().description, c.description);
        }
    }
}

TEST(WorkspaceLifecycleContractV2, NamesVersionTwo) { EXPECT_EQ(WorkspaceLifecycleContractV2::identifier, "dovede.lifecycle.v2"); }

}  // namespace work_item_dependency_delta_v2_tests
}  // namespace dovede
