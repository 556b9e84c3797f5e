/*
 * Checks how people are matched by name or e-mail address, when a new person is added, and when a
 * change is issued at all. The stores run on snapshots built in memory, and results are read back
 * from the returned id, the snapshot and the length of the event history. Direct upserts answer at
 * once, while a profile update is a task that hands its id to a completion callback. On a shared
 * project that id also depends on whether the fake sync lets the write land.
 */
#include <gtest/gtest.h>

#include "core/stores/people/PeopleStore.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace people_store_tests {

using testing::SnapshotBuilder;
using testing::StoreHarness;

// Ann has an address and Bo has none, so tests can match by either key and can also update a
// person without an e-mail.
WorkspaceSnapshot team() {
    return SnapshotBuilder{}
        .with(testing::person("person.ann", "Ann Lee", "ann@example.com"))
        .with(testing::person("person.bo", "Bo"))
        .build();
}

TEST(PeopleStore, ExistingPeopleAreRecognisedInsteadOfDuplicated) {
    struct Case {
        std::string label;
        std::optional<std::string> personID;
        std::string name;
        std::optional<std::string> email;
        std::optional<std::string> expected;
        // Whether the call must lengthen the event history. A match found without an id returns
        // the existing person and writes nothing, so the "Role" passed in is dropped; naming the
        // person by id is an update and is recorded.
        bool dispatches;
    };
    const std::vector<Case> cases{
        {"name in another case", std::nullopt, "  ann lee ", std::nullopt, "person.ann", false},
        {"same e-mail, other name", std::nullopt, "Annie", " ANN@example.com ", "person.ann", false},
        {"blank name", std::nullopt, " \n ", "new@example.com", std::nullopt, false},
        {"the person itself", "person.ann", "Ann Lee", "ann@example.com", "person.ann", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreHarness harness;
        auto store = harness.make(team());
        // Taken before the call, since only the growth of the history matters and not its starting
        // length.
        const auto history = store->snapshot().eventHistory.size();
        const auto personID = c.personID ? std::optional<PersonID>(PersonID(*c.personID)) : std::nullopt;
        const auto result = store->people().upsertPerson(personID, c.name, "Role", c.email);
        EXPECT_EQ(result, c.expected ? std::optional<PersonID>(PersonID(*c.expected)) : std::nullopt);
        EXPECT_EQ(store->snapshot().eventHistory.size() > history, c.dispatches);
    }
}

// A history can hold two people of one name or one address (written by two members, or
// imported): the one recognised is the one of the smaller id, in every run, never whichever
// the table of people happens to hold first.
TEST(PeopleStore, OfNamesakesTheSmallestIdIsRecognised) {
    // Repeating the check over many pairs makes it unlikely that a lookup which takes the first
    // match found would pass by luck.
    constexpr int pairs = 24;
    SnapshotBuilder builder;
    for (int index = 0; index < pairs; ++index) {
        const std::string n = std::to_string(index);
        // The larger id goes in first, so insertion order would give the wrong answer. The two
        // names differ only in case and the address is the same, so both lookups below have two
        // candidates.
        builder.with(testing::person("person.b." + n, "Name " + n, "same" + n + "@example.com"))
            .with(testing::person("person.a." + n, "name " + n, "same" + n + "@example.com"));
    }
    StoreHarness harness;
    auto store = harness.make(builder.build());
    for (int index = 0; index < pairs; ++index) {
        const std::string n = std::to_string(index);
        SCOPED_TRACE(n);
        const PersonID smaller("person.a." + n);
        EXPECT_EQ(store->people().upsertPersonNamed("NAME " + n, ""), smaller);
        EXPECT_EQ(store->people().upsertPersonWithEmail("same" + n + "@example.com"), smaller);
    }
}

TEST(PeopleStore, ANewPersonIsAddedTidiedAndReturned) {
    StoreHarness harness;
    auto store = harness.make(team());
    const auto added = store->people().upsertPerson(std::nullopt, "  Cy  ", " Lead ", " Cy@Example.com ");
    ASSERT_TRUE(added);
    // This refers into the store's snapshot, so it is compared before the next upsert changes the
    // people.
    const Person& person = store->snapshot().people.at(*added);
    EXPECT_EQ(person, (Person{*added, "Cy", "Lead", std::string("cy@example.com")}));

    // With no name given, one is made from the part before "@": the separators ".", "-", "_" and
    // "+" become spaces and each word gets a capital, so "Team.Lead-x_y+z" turns into "Team Lead X
    // Y Z".
    const auto byAddress = store->people().upsertPersonWithEmail(" Team.Lead-x_y+z@Example.com ");
    ASSERT_TRUE(byAddress);
    EXPECT_EQ(store->snapshot().people.at(*byAddress).name, "Team Lead X Y Z");
    EXPECT_EQ(store->snapshot().people.at(*byAddress).role, "");
    EXPECT_FALSE(store->people().upsertPersonWithEmail("not-an-address"));
    // Without "@" the address is no e-mail: the person is stored without one.
    const auto noEmail = store->people().upsertPerson(std::nullopt, "Dee", "", std::string("dee"));
    ASSERT_TRUE(noEmail);
    EXPECT_FALSE(store->snapshot().people.at(*noEmail).email);
}

TEST(PeopleStore, TheSignedInAccountIsSeededIntoAnEmptyLocalProject) {
    StoreHarness harness;
    auto empty = harness.make();
    // Without a loaded account address there is nobody to seed, and the call leaves the project
    // empty.
    empty->people().ensureCurrentAccountPersonIfNeeded();
    EXPECT_TRUE(empty->snapshot().people.empty());

    empty->setLoadedAccountEmail("ann.lee@example.com");
    empty->people().ensureCurrentAccountPersonIfNeeded();
    ASSERT_EQ(empty->snapshot().people.size(), 1u);
    const Person& seeded = empty->snapshot().people.begin()->second;
    EXPECT_EQ(seeded.name, "Ann Lee");
    EXPECT_EQ(seeded.email, "ann.lee@example.com");

    auto populated = harness.make(team());
    populated->setLoadedAccountEmail("cy@example.com");
    populated->people().ensureCurrentAccountPersonIfNeeded();
    EXPECT_EQ(populated->snapshot().people.size(), 2u);
}

TEST(PeopleStore, TheProfilePersonIsFoundByAddressIgnoringCase) {
    StoreHarness harness;
    auto store = harness.make(team());
    // The outer optional tells whether the task finished, the inner one whether it yielded a
    // person; a single optional could not tell an unfinished task from a failed update.
    std::optional<std::optional<PersonID>> result;
    auto task = store->people().updateProfilePerson(std::nullopt, "Ann L.", "Owner", std::string("ANN@EXAMPLE.COM"));
    task.start([&](std::optional<PersonID> id) { result = id; });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, PersonID("person.ann"));
    EXPECT_EQ(store->snapshot().people.at(PersonID("person.ann")).name, "Ann L.");
}

TEST(PeopleStore, AProfileUpdateOnASharedProjectWaitsForTheWrite) {
    for (bool lands : {true, false}) {
        SCOPED_TRACE(lands);
        StoreHarness harness;
        auto configuration = harness.configuration(team());
        // The binding is put into the configuration before the store is made, so the project is
        // shared from the start.
        configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
            ProjectID("project.test"), UUID{}, UUID{}, "W", "P", SharedWorkspaceRole::owner, 0,
            ProjectBoardMode::personal)};
        // The test keeps its own pointer to the sync, so it can still read the recorded writes
        // after the configuration has been moved into the store.
        auto sync = std::make_shared<testing::FakeSharedWorkspaceSync>();
        sync->lands = lands;
        configuration.sharedSync = sync;
        auto store = harness.make(std::move(configuration));
        std::optional<std::optional<PersonID>> result;
        auto task = store->people().updateProfilePerson(PersonID("person.bo"), "Bo B", "", std::nullopt);
        task.start([&](std::optional<PersonID> id) { result = id; });
        ASSERT_TRUE(result);
        // The id is returned only if the write lands. Otherwise the task still finishes, but with
        // no person, so the caller can tell that the update failed.
        EXPECT_EQ(*result, lands ? std::optional<PersonID>(PersonID("person.bo")) : std::nullopt);
        // One write is attempted in both runs; a write that does not land is not sent a second
        // time here.
        ASSERT_EQ(sync->writes.size(), 1u);
        EXPECT_TRUE(sync->writes.front().command.is<WorkspaceCommand::UpsertPerson>());
        EXPECT_EQ(sync->writes.front().kind, SharedWriteKind::followUp);
    }
}

}  // namespace people_store_tests
}  // namespace dovede
