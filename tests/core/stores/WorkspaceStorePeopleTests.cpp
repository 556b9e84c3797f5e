#include <gtest/gtest.h>

#include "core/models/CompletedDeletionTracker.hpp"
#include "core/models/DoneClearPendingRemovalState.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"

namespace dovede {
namespace workspace_store_people_tests {

using testing::SnapshotBuilder;
using testing::StoreHarness;

WorkspaceSnapshot team() {
    return SnapshotBuilder{}
        .with(testing::person("person.ann", "Ann Lee", "ann@example.com"))
        .with(testing::person("person.bo", "Bo"))
        .build();
}

TEST(WorkspaceStorePeople, ExistingPeopleAreRecognisedInsteadOfDuplicated) {
    struct Case {
        std::string label;
        std::optional<std::string> personID;
        std::string name;
        std::optional<std::string> email;
        std::optional<std::string> expected;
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
        const auto history = store->snapshot().eventHistory.size();
        const auto personID = c.personID ? std::optional<PersonID>(PersonID(*c.personID)) : std::nullopt;
        const auto result = store->upsertPerson(personID, c.name, "Role", c.email);
        EXPECT_EQ(result, c.expected ? std::optional<PersonID>(PersonID(*c.expected)) : std::nullopt);
        EXPECT_EQ(store->snapshot().eventHistory.size() > history, c.dispatches);
    }
}

TEST(WorkspaceStorePeople, ANewPersonIsAddedTidiedAndReturned) {
    StoreHarness harness;
    auto store = harness.make(team());
    const auto added = store->upsertPerson(std::nullopt, "  Cy  ", " Lead ", " Cy@Example.com ");
    ASSERT_TRUE(added);
    const Person& person = store->snapshot().people.at(*added);
    EXPECT_EQ(person, (Person{*added, "Cy", "Lead", std::string("cy@example.com")}));

    const auto byAddress = store->upsertPersonWithEmail(" Team.Lead-x_y+z@Example.com ");
    ASSERT_TRUE(byAddress);
    EXPECT_EQ(store->snapshot().people.at(*byAddress).name, "Team Lead X Y Z");
    EXPECT_EQ(store->snapshot().people.at(*byAddress).role, "");
    EXPECT_FALSE(store->upsertPersonWithEmail("not-an-address"));
    // Without "@" the address is no e-mail: the person is stored without one.
    const auto noEmail = store->upsertPerson(std::nullopt, "Dee", "", std::string("dee"));
    ASSERT_TRUE(noEmail);
    EXPECT_FALSE(store->snapshot().people.at(*noEmail).email);
}

TEST(WorkspaceStorePeople, DisplayNamesFromAddresses) {
    struct Case {
        std::string email;
        std::string name;
    };
    for (const Case& c : std::vector<Case>{{"team.lead-x_y+z@example.com", "Team Lead X Y Z"},
                                           {"ÉLISE.dupont@example.com", "Élise Dupont"},
                                           {"@bo@example.com", "Bo"},
                                           {"._-+@example.com", "._-+@example.com"},
                                           {"plain", "Plain"}}) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(WorkspaceStore::displayName(c.email), c.name);
    }
    EXPECT_EQ(WorkspaceStore::normalizedEmail(std::string(" A@B.c ")), "a@b.c");
    EXPECT_FALSE(WorkspaceStore::normalizedEmail(std::string("ab.c")));
    EXPECT_FALSE(WorkspaceStore::normalizedEmail(std::nullopt));
}

TEST(WorkspaceStorePeople, TheSignedInAccountIsSeededIntoAnEmptyLocalProject) {
    StoreHarness harness;
    auto empty = harness.make();
    empty->ensureCurrentAccountPersonIfNeeded();
    EXPECT_TRUE(empty->snapshot().people.empty());

    empty->setLoadedAccountEmail("ann.lee@example.com");
    empty->ensureCurrentAccountPersonIfNeeded();
    ASSERT_EQ(empty->snapshot().people.size(), 1u);
    const Person& seeded = empty->snapshot().people.begin()->second;
    EXPECT_EQ(seeded.name, "Ann Lee");
    EXPECT_EQ(seeded.email, "ann.lee@example.com");

    auto populated = harness.make(team());
    populated->setLoadedAccountEmail("cy@example.com");
    populated->ensureCurrentAccountPersonIfNeeded();
    EXPECT_EQ(populated->snapshot().people.size(), 2u);
}

TEST(WorkspaceStorePeople, TheProfilePersonIsFoundByAddressIgnoringCase) {
    StoreHarness harness;
    auto store = harness.make(team());
    std::optional<std::optional<PersonID>> result;
    auto task = store->updateProfilePerson(std::nullopt, "Ann L.", "Owner", std::string("ANN@EXAMPLE.COM"));
    task.start([&](std::optional<PersonID> id) { result = id; });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, PersonID("person.ann"));
    EXPECT_EQ(store->snapshot().people.at(PersonID("person.ann")).name, "Ann L.");
}

TEST(WorkspaceStorePeople, AProfileUpdateOnASharedProjectWaitsForTheWrite) {
    for (bool lands : {true, false}) {
        SCOPED_TRACE(lands);
        StoreHarness harness;
        auto configuration = harness.configuration(team());
        configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
            ProjectID("project.test"), UUID{}, UUID{}, "W", "P", SharedWorkspaceRole::owner, 0,
            ProjectBoardMode::personal)};
        auto sync = std::make_shared<testing::FakeSharedWorkspaceSync>();
        sync->lands = lands;
        configuration.sharedSync = sync;
        auto store = harness.make(std::move(configuration));
        std::optional<std::optional<PersonID>> result;
        auto task = store->updateProfilePerson(PersonID("person.bo"), "Bo B", "", std::nullopt);
        task.start([&](std::optional<PersonID> id) { result = id; });
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, lands ? std::optional<PersonID>(PersonID("person.bo")) : std::nullopt);
        ASSERT_EQ(sync->writes.size(), 1u);
        EXPECT_TRUE(sync->writes.front().command.is<WorkspaceCommand::UpsertPerson>());
        EXPECT_EQ(sync->writes.front().kind, SharedWriteKind::followUp);
    }
}

TEST(WorkspaceStoreAssumptions, CommandsCarryTheActingPersonAndTheDefaults) {
    StoreHarness harness;
    auto snapshot = team();
    snapshot.workItems[WorkItemID("work.a")] = testing::item("work.a");
    auto store = harness.make(snapshot);
    store->setLoadedAccountEmail("ann@example.com");

    store->assumptions().createAssumption("Budget holds", "Q3", {WorkItemID("work.a")}, std::nullopt, {PersonID("person.bo")},
                            std::nullopt);
    ASSERT_EQ(store->snapshot().assumptions.size(), 1u);
    const Assumption created = store->snapshot().assumptions.begin()->second;
    EXPECT_EQ(created.createdBy, PersonID("person.ann"));
    EXPECT_EQ(store->selectedAssumptionID(), created.id);

    store->assumptions().rejectAssumption(created.id, "   ");
    const auto* challenged = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionChallenged>();
    ASSERT_TRUE(challenged);
    EXPECT_EQ(challenged->reason, "Rejected by leader — needs to be worked out.");
    EXPECT_EQ(challenged->type, ChallengeType::hard);
    EXPECT_EQ(challenged->actorID, PersonID("person.ann"));

    store->assumptions().commentOnAssumption(created.id, "Checked");
    const auto* comment = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionCommented>();
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->actorID, PersonID("person.ann"));

    store->assumptions().confirmAssumption(created.id, "Fine");
    const auto* resolved = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionResolved>();
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->outcome, AssumptionResolutionOutcome::kept);
    EXPECT_EQ(resolved->actorID, PersonID("person.ann"));
}

TEST(CoreRecordDefaults, BuildersLeaveOptionalFieldsUnset) {
    Blocker blocker{BlockerKind::review, "Needs review", {}, {}, "Review", "Check"};
    EXPECT_FALSE(blocker.ownerID || blocker.waitingSince || blocker.episodeID || blocker.episodeOpenedAt ||
                 blocker.lifecycleSchemaVersion || blocker.mentions);
    EXPECT_TRUE(CompletedDeletionTracker{}.lastUndoableDeletedItems.empty());
    EXPECT_FALSE(CompletedDeletionTracker{}.undoDeleteExpiresAt);
    EXPECT_EQ(CompletedDeletionTracker{}.sharedRunID, 0);
    EXPECT_TRUE(DoneClearPendingRemovalState{}.itemIDs.empty());
    EXPECT_FALSE(TaskSurfaceInput{}.boardMode || TaskSurfaceInput{}.currentAuthUserID);
}

}  // namespace workspace_store_people_tests
}  // namespace dovede
