/*
 * Checks the choices a workspace offers for blockers and people: the fixed list of blocker kinds,
 * the order and display names of person candidates, and the JSON form of both. Snapshots come from
 * a builder, pass through ProjectionFactory, and are compared as whole ordered lists, so a change
 * of order fails as surely as a change of text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/projects/WorkspaceVocabularyProjectionJson.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace workspace_vocabulary_tests {

using testing::snapshots::person;
using testing::snapshots::SnapshotBuilder;

TEST(WorkspaceVocabulary, KindOptionsWithoutPeople) {
    const auto vocabulary = ProjectionFactory::workspaceVocabulary(WorkspaceSnapshot::empty());
    EXPECT_TRUE(vocabulary.personCandidates.empty());
    // The last member of each option is takesWhat in the JSON form. The kinds are listed even for
    // an empty snapshot.
    EXPECT_EQ(vocabulary.blockerKindOptions,
              (std::vector<BlockerKindOptionProjection>{{BlockerKind::dependency, "Dependency", true},
                                                        {BlockerKind::decision, "Decision Needed", true},
                                                        {BlockerKind::meeting, "Meeting Required", false},
                                                        {BlockerKind::review, "Review", false}}));
}

// Candidates sort by stored name in scalar order (capitals first, untrimmed), then by
// identifier, and show the trimmed name or the identifier.
TEST(WorkspaceVocabulary, PersonCandidatesOrderAndNames) {
    // People are added out of their expected order, so passing depends on the sort and not on
    // insertion.
    SnapshotBuilder builder;
    builder.add(person("person.small", "adam"))
        .add(person("person.capital", "Zed"))
        .add(person("person.space", " Yan"))
        .add(person("person.empty", ""))
        .add(person("person.blank", "   "))
        .add(person("person.twin2", "Kim"))
        .add(person("person.twin1", "Kim"))
        .add(person("person.digit", "7th"))
        .add(person("person.accent", "\u00c9mile"))
        .add(person("person.decomposed", "E\u0301mile"));
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& p : ProjectionFactory::workspaceVocabulary(builder.build()).personCandidates) {
        got.emplace_back(p.id.rawValue, p.displayName);
    }
    const std::vector<std::pair<std::string, std::string>> expected{
        {"person.empty", "person.empty"},
        {"person.blank", "person.blank"},
        {"person.space", "Yan"},
        {"person.digit", "7th"},
        {"person.twin1", "Kim"},
        {"person.twin2", "Kim"},
        {"person.capital", "Zed"},
        {"person.small", "adam"},
        // Canonically equivalent names are equal and fall back to identifier order.
        {"person.accent", "\u00c9mile"},
        {"person.decomposed", "E\u0301mile"},
    };
    // String comparison here is bytewise, so this also proves that the decomposed name keeps its
    // own spelling in the output.
    EXPECT_EQ(got, expected);
}

TEST(WorkspaceVocabulary, JsonForm) {
    WorkspaceVocabularyProjection vocabulary{{BlockerKindOptionProjection::of(BlockerKind::review)},
                                             {{PersonID("person.a"), "Ada"}}};
    EXPECT_EQ(testing::canonicalJSON(vocabulary),
              R"({"blockerKindOptions":[{"id":"review","takesWhat":false,"title":"Review"}],)"
              R"("personCandidates":[{"displayName":"Ada","id":"person.a"}]})");
    EXPECT_EQ(testing::roundTrip(vocabulary), vocabulary);
    // A missing personCandidates key must fail to decode, not be read as an empty list.
    EXPECT_NE(testing::decodingFailure<WorkspaceVocabularyProjection>(R"({"blockerKindOptions":[]})"), "");
}

}  // namespace workspace_vocabulary_tests
}  // namespace dovede
