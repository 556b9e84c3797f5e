#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/support/time/WorkspaceClock.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "support/SharedDeviceHarness.hpp"

// Deleting the shared project that is open, over HTTP against the development server in
// this process: the window moves to another project, and the sync chip speaks of that
// project, never of the deleted one.
namespace dovede {
namespace shared_project_deletion_server_tests {

using testing::Device;

struct Deletion : testing::SharedDeviceHarness {
    AuthSession cara = signUp("cara@example.com");
    Device caraLaptop = open(cara, folder / "cara-laptop");

    ProjectID share(const std::string& name) {
        EXPECT_EQ(run(caraLaptop->sharing().createAndShareProject(name, ProjectBoardMode::collective, std::nullopt)),
                  std::nullopt);
        return caraLaptop->activeProjectID();
    }
    std::optional<std::string> chip() const {
        return SyncCopy::freshnessChip(caraLaptop->sync().syncFreshnessPhase(), caraLaptop->clock().now());
    }
};

TEST(SharedProjectDeletionServer, DeletingTheOpenSharedProjectOpensTheNextOne) {
    struct Case {
        std::string name;
        // Another shared project was opened before the deleted one.
        bool anotherShared;
    };
    const std::vector<Case> cases = {{"the next project is shared", true}, {"only a local project is left", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Deletion wire;
        const ProjectID local = wire.caraLaptop->activeProjectID();
        const std::optional<ProjectID> other = c.anotherShared ? std::optional(wire.share("Retreat")) : std::nullopt;
        const ProjectID launch = wire.share("Launch");
        ASSERT_NE(launch, local);

        EXPECT_TRUE(wire.run(wire.caraLaptop->projects().deleteSharedProject(launch)));
        wire.settle();

        const ProjectID next = other.value_or(local);
        EXPECT_EQ(wire.caraLaptop->activeProjectID(), next);
        EXPECT_FALSE(wire.caraLaptop->lastError()) << *wire.caraLaptop->lastError();
        // Kept for a restore, under Recently Deleted.
        ASSERT_TRUE(wire.caraLaptop->sharedProjectBinding(launch));
        if (c.anotherShared) {
            ASSERT_TRUE(wire.chip());
            EXPECT_TRUE(wire.chip()->starts_with("Updated ")) << *wire.chip();
        } else {
            EXPECT_EQ(wire.chip(), std::nullopt);
        }

        // The next poll is about the open project too.
        wire.run(wire.caraLaptop->sync().pollActiveSharedProjectDelta());
        EXPECT_EQ(wire.caraLaptop->activeProjectID(), next);
        EXPECT_NE(wire.chip(), std::string(SyncCopy::offlineRetryingLabel));
    }
}

// A member's window on a project its owner deleted moves on at the next refresh.
TEST(SharedProjectDeletionServer, AProjectDeletedByItsOwnerIsLeftByTheMembersWindow) {
    Deletion wire;
    const ProjectID local = wire.caraLaptop->activeProjectID();
    (void)local;
    const ProjectID launch = wire.share("Launch");
    const auto binding = *wire.caraLaptop->activeSharedProjectBinding();
    const AuthSession bob = wire.signUp("bob@example.org");
    Device bobLaptop = wire.open(bob, wire.folder / "bob-laptop");
    const ProjectID bobsFirst = bobLaptop->activeProjectID();
    ASSERT_EQ(wire.run(wire.caraLaptop->sharing().inviteToWorkspace(binding.workspaceID, bob.user.email)), std::nullopt);
    const auto pending = wire.run(bobLaptop->signedInAccount().sharedAPIClient()->listPendingInvites(bob.tokens.accessToken));
    ASSERT_TRUE(pending && pending->size() == 1u);
    ASSERT_EQ(wire.run(bobLaptop->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
    ASSERT_EQ(bobLaptop->activeProjectID(), launch);

    EXPECT_TRUE(wire.run(wire.caraLaptop->projects().deleteSharedProject(launch)));
    wire.run(bobLaptop->sync().refreshSharedWorkspaceStateWithRecovery());
    EXPECT_EQ(bobLaptop->activeProjectID(), bobsFirst);
    EXPECT_NE(SyncCopy::freshnessChip(bobLaptop->sync().syncFreshnessPhase(), bobLaptop->clock().now()),
              std::string(SyncCopy::offlineRetryingLabel));
    wire.run(bobLaptop->sync().pollActiveSharedProjectDelta());
    EXPECT_EQ(bobLaptop->activeProjectID(), bobsFirst);
    EXPECT_NE(SyncCopy::freshnessChip(bobLaptop->sync().syncFreshnessPhase(), bobLaptop->clock().now()),
              std::string(SyncCopy::offlineRetryingLabel));
}

}  // namespace shared_project_deletion_server_tests
}  // namespace dovede
