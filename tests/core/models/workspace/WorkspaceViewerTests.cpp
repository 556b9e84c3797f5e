/*
 * Checks how a workspace viewer is chosen from the snapshot's people and the signed-in account,
 * and how that choice is projected and written as JSON. resolve tries the member record first,
 * then the e-mail address, then a name taken from the address, then a sample person, and last the
 * first person in name order. The factory builds its projection from the same inputs and adds
 * whether the choice rests on the account. The fallbacks depend on people order, which gets a test
 * of its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/workspace/ViewerProjectionJson.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace workspace_viewer_tests {

using testing::snapshots::person;
using testing::snapshots::SnapshotBuilder;
using Resolution = WorkspaceViewer::Resolution;
using Account = WorkspaceViewer::AccountContext;

// Passed explicitly to each call that sorts people, so the expected orders are those of one fixed
// locale.
const std::string locale = "en_US";

// Which person becomes the viewer, and how, for each rung of the ladder.
TEST(WorkspaceViewer, ResolutionLadder) {
    // An empty personID means that nobody is resolved. A set personID with hasPerson false is a
    // viewer known by identifier only, with no matching person in the snapshot.
    struct Case {
        const char* name;
        std::vector<Person> people;
        Account account;
        std::optional<std::string> personID;
        std::optional<Resolution> resolution;
        bool hasPerson;
    };
    const Person ada = person("person.ada", "Ada", "ada@example.com");
    const Person orrin = person("person.orrin", "Orrin");
    const Person aaron = person("person.aaron", "Aaron");
    // Some cases turn on a detail. A member record wins even when its person is missing; the
    // search does not move on to the next rung. "@lin@x" yields "lin", and "@@", which has no text
    // between its signs, is matched whole. For the empty e-mail the person with the empty name is
    // still found, but as the first in order and not by name. "sam" and "Sam" tie when case is
    // ignored, so person.1 comes before person.2.
    const Case cases[] = {
        {"member record wins over e-mail", {ada, aaron}, {PersonID("person.aaron"), "ada@example.com"},
         "person.aaron", Resolution::accountMember, true},
        {"member record naming nobody", {ada}, {PersonID("person.gone"), std::nullopt}, "person.gone",
         Resolution::accountMember, false},
        {"member record without people", {}, {PersonID("person.gone"), std::nullopt}, "person.gone",
         Resolution::accountMember, false},
        {"e-mail ignoring case", {aaron, ada}, {std::nullopt, "ADA@Example.com"}, "person.ada",
         Resolution::accountEmailPerson, true},
        {"e-mail is not trimmed", {aaron, ada}, {std::nullopt, " ada@example.com"}, "person.aaron",
         Resolution::firstWorkspacePerson, true},
        {"local part matches a name", {aaron, person("person.lin", "lin")}, {std::nullopt, "LIN@example.com"},
         "person.lin", Resolution::accountNamePerson, true},
        {"leading @ takes the text after it", {aaron, person("person.lin", "Lin")}, {std::nullopt, "@lin@x"},
         "person.lin", Resolution::accountNamePerson, true},
        {"a dot is not a space", {aaron, person("person.ann", "Ann Lee")}, {std::nullopt, "ann.lee@example.com"},
         "person.aaron", Resolution::firstWorkspacePerson, true},
        {"only @ signs", {aaron, person("person.at", "@@")}, {std::nullopt, "@@"}, "person.at",
         Resolution::accountNamePerson, true},
        {"empty e-mail is no e-mail", {aaron, person("person.empty", "")}, {std::nullopt, ""}, "person.empty",
         Resolution::firstWorkspacePerson, true},
        {"sample persona even when another sorts first", {aaron, orrin}, Account::noAccount(), "person.orrin",
         Resolution::sampleFallbackPerson, true},
        {"first person by name", {person("person.z", "zoe"), person("person.b", "Bea"), person("person.c", "carl")},
         Account::noAccount(), "person.b", Resolution::firstWorkspacePerson, true},
        {"equal names by identifier", {person("person.2", "sam"), person("person.1", "Sam")}, Account::noAccount(),
         "person.1", Resolution::firstWorkspacePerson, true},
        {"nobody", {}, Account::noAccount(), std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        for (const auto& p : c.people) builder.add(p);
        const auto snapshot = builder.build();
        const auto resolved = WorkspaceViewer::resolve(snapshot, c.account, locale);
        // A mismatch here ends the whole test, later cases included, because the lines below read
        // both optionals.
        ASSERT_EQ(resolved.has_value(), c.personID.has_value());
        // Once the check above has passed, no viewer means that the case expects none, and its
        // resolution is empty too. Skipping on keeps the code below from reading it.
        if (!resolved) {
            EXPECT_FALSE(ProjectionFactory::viewer(snapshot, c.account, locale));
            continue;
        }
        EXPECT_EQ(resolved->personID.rawValue, *c.personID);
        EXPECT_EQ(resolved->resolution, *c.resolution);
        EXPECT_EQ(resolved->person.has_value(), c.hasPerson);
        if (resolved->person) {
            EXPECT_EQ(resolved->person->id, resolved->personID);
        }
        const auto projection = ProjectionFactory::viewer(snapshot, c.account, locale);
        ASSERT_TRUE(projection);
        // The flag must follow from the resolution, so it is compared with the function that
        // derives it and not with another column in the table.
        EXPECT_EQ(projection->isAccountGrounded, isAccountGrounded(*c.resolution));
    }
}

// Both addresses match when case is ignored, so people order breaks the tie: "bea" comes before
// "Zed". A plain byte comparison would put the capital Z first and pick person.z.
TEST(WorkspaceViewer, EmailMatchTakesTheFirstInPeopleOrder) {
    SnapshotBuilder builder;
    builder.add(person("person.z", "Zed", "Same@Example.com")).add(person("person.b", "bea", "same@example.com"));
    const auto resolved = WorkspaceViewer::resolve(builder.build(), Account{std::nullopt, "SAME@example.com"}, locale);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->personID, PersonID("person.b"));
}

// "Bob" and "bob" count as equal and fall back to identifier, person.1 before person.3. "Émile"
// sorts as an e, ahead of "Eve" because m comes before v; by bytes it would land last.
TEST(WorkspaceViewer, PeopleOrderIsCaseInsensitiveInTheLocale) {
    SnapshotBuilder builder;
    builder.add(person("person.1", "Bob")).add(person("person.2", "Alice")).add(person("person.3", "bob"))
        .add(person("person.4", "Émile")).add(person("person.5", "Eve"));
    std::vector<std::string> order;
    for (const auto& p : WorkspaceViewer::orderedPeople(builder.build(), locale)) order.push_back(p.id.rawValue);
    EXPECT_EQ(order, (std::vector<std::string>{"person.2", "person.1", "person.3", "person.4", "person.5"}));
}

TEST(WorkspaceViewer, ProjectionAndItsJson) {
    SnapshotBuilder builder;
    // The name holds nothing but whitespace, so the projection shows the identifier in its place.
    builder.add(person("person.blank", "  \n"));
    const auto projection = ProjectionFactory::viewer(builder.build(), Account::noAccount(), locale);
    ASSERT_TRUE(projection);
    EXPECT_EQ(projection->person, (PersonReferenceProjection{PersonID("person.blank"), "person.blank"}));
    EXPECT_EQ(testing::canonicalJSON(*projection),
              R"({"isAccountGrounded":false,"person":{"displayName":"person.blank","id":"person.blank"},)"
              R"("personID":"person.blank","resolution":"firstWorkspacePerson"})");

    // The snapshot is empty, yet the member record alone yields a viewer. With no person to refer
    // to, the person key is left out of the JSON and not written as null.
    const auto member =
        ProjectionFactory::viewer(WorkspaceSnapshot::empty(), Account{PersonID("person.gone"), std::nullopt}, locale);
    ASSERT_TRUE(member);
    EXPECT_EQ(testing::canonicalJSON(*member),
              R"({"isAccountGrounded":true,"personID":"person.gone","resolution":"accountMember"})");

    // Read back as stored, not recomputed; unknown keys ignored.
    const auto decoded = json::decodeText<ViewerProjection>(
        R"({"personID":"person.a","resolution":"accountMember","isAccountGrounded":false,"extra":1})");
    ASSERT_TRUE(decoded);
    // The same resolution gives true when the factory projects it, as in the member case above, so
    // a reader that worked the flag out again would fail here.
    EXPECT_FALSE(decoded->isAccountGrounded);
    // An unknown resolution name is refused instead of being mapped to some default.
    EXPECT_NE(testing::decodingFailure<ViewerProjection>(
                  R"({"personID":"person.a","resolution":"guessed","isAccountGrounded":false})"),
              "");
    // The flag is required on reading even though the factory can derive it from the resolution.
    EXPECT_NE(testing::decodingFailure<ViewerProjection>(R"({"personID":"person.a","resolution":"accountMember"})"),
              "");
}

}  // namespace workspace_viewer_tests
}  // namespace dovede
