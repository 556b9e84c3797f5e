#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/projections/projects/ProjectSwitcherProjection.hpp"
#include "core/projections/signin/AuthGatePresentation.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/sync/ForegroundPollLoop.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "support/SharedDeviceHarness.hpp"

// Deleting the shared project that is open, over HTTP against the development server in
// this process: the window moves to another project, and the sync chip speaks of that
// project, never of the deleted one.
namespace dovede {
namespace shared_project_deletion_server_tests {

using testing::Device;

std::optional<std::string> deletedNotice(std::string_view name) {
    return IsolatedText::isolated(name) + ": This shared project has been deleted.";
}

struct Deletion : testing::SharedDeviceHarness {
    AuthSession cara = signUp("cara@example.com");
    Device caraLaptop = open(cara, folder / "cara-laptop");

    ProjectID share(const std::string& name) {
        EXPECT_EQ(run(caraLaptop->sharing().createAndShareProject(name, ProjectBoardMode::collective, std::nullopt)),
                  std::nullopt);
        return caraLaptop->activeProjectID();
    }
    std::optional<std::string> chip() const { return chipOf(caraLaptop); }
    static std::optional<std::string> chipOf(const Device& device) {
        return SyncCopy::freshnessChip(device->sync().syncFreshnessPhase(), servicesOf(*device).clock.now());
    }

    // bob, invited to cara's new shared project and accepted, with it open.
    struct Member {
        AuthSession account;
        Device laptop;
        ProjectID first;
        ProjectID shared;
    };
    Member bobOn(const std::string& name) {
        const ProjectID shared = share(name);
        const auto binding = *caraLaptop->activeSharedProjectBinding();
        AuthSession bob = signUp("bob@example.org");
        Device bobLaptop = open(bob, folder / "bob-laptop");
        const ProjectID first = bobLaptop->activeProjectID();
        EXPECT_EQ(run(caraLaptop->sharing().inviteToWorkspace(binding.workspaceID, bob.user.email)), std::nullopt);
        const auto pending = run(servicesOf(*bobLaptop).account.sharedAPIClient()->listPendingInvites(bob.tokens.accessToken));
        EXPECT_TRUE(pending && pending->size() == 1u);
        if (pending && !pending->empty()) {
            EXPECT_EQ(run(bobLaptop->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
        }
        EXPECT_EQ(bobLaptop->activeProjectID(), shared);
        return Member{std::move(bob), std::move(bobLaptop), first, shared};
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
        // The owner deleted it herself: her window moves without telling her of it.
        EXPECT_EQ(wire.caraLaptop->projects().takeDeletedProjectNotice(), std::nullopt);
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
        EXPECT_EQ(wire.caraLaptop->projects().takeDeletedProjectNotice(), std::nullopt);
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
    const auto pending = wire.run(servicesOf(*bobLaptop).account.sharedAPIClient()->listPendingInvites(bob.tokens.accessToken));
    ASSERT_TRUE(pending && pending->size() == 1u);
    ASSERT_EQ(wire.run(bobLaptop->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
    ASSERT_EQ(bobLaptop->activeProjectID(), launch);

    EXPECT_TRUE(wire.run(wire.caraLaptop->projects().deleteSharedProject(launch)));
    wire.run(bobLaptop->sync().refreshSharedWorkspaceStateWithRecovery());
    EXPECT_EQ(bobLaptop->activeProjectID(), bobsFirst);
    EXPECT_NE(SyncCopy::freshnessChip(bobLaptop->sync().syncFreshnessPhase(), servicesOf(*bobLaptop).clock.now()),
              std::string(SyncCopy::offlineRetryingLabel));
    wire.run(bobLaptop->sync().pollActiveSharedProjectDelta());
    EXPECT_EQ(bobLaptop->activeProjectID(), bobsFirst);
    EXPECT_NE(SyncCopy::freshnessChip(bobLaptop->sync().syncFreshnessPhase(), servicesOf(*bobLaptop).clock.now()),
              std::string(SyncCopy::offlineRetryingLabel));
}

// The road the running window takes: nobody asks for a full refresh, the 30-second tick
// polls the open board and hears that the project is gone.
TEST(SharedProjectDeletionServer, TheWindowsTickMovesAMemberOffAProjectItsOwnerDeleted) {
    Deletion wire;
    auto bob = wire.bobOn("Throwaway");
    ForegroundPollLoop loop(wire.scheduler, [&device = bob.laptop] { return device->sync().pollSharedForeground(); },
                            AuthGatePresentation::foregroundPollIntervalSeconds);
    loop.follow(bob.account.user.id);
    wire.queue.runUntilIdle();
    ASSERT_EQ(bob.laptop->activeProjectID(), bob.shared);

    // Deleted on cara's laptop; bob's window has not heard of it yet.
    ASSERT_EQ(runToEnd(wire.caraLaptop->projects().deleteSharedProject(bob.shared), wire.queue), std::optional(true));
    EXPECT_EQ(bob.laptop->activeProjectID(), bob.shared);
    ASSERT_FALSE(bob.laptop->sync().syncStatus().pendingRefreshArmed) << "no full refresh is owed";

    // The ticks of the next two minutes, as the window's timer runs them: the open board is
    // polled on some of them.
    for (int second = 0; second < 4 * AuthGatePresentation::foregroundPollIntervalSeconds; ++second) {
        wire.scheduler.advance(1, wire.queue);
        wire.queue.runUntilIdle();
    }
    EXPECT_EQ(bob.laptop->activeProjectID(), bob.first) << "the window moved to bob's next project";
    EXPECT_FALSE(bob.laptop->lastError()) << *bob.laptop->lastError();
    // It says why, naming the project, and only this once: the polls after it say nothing.
    EXPECT_EQ(bob.laptop->projects().takeDeletedProjectNotice(), deletedNotice("Throwaway"));
    for (int second = 0; second < 4 * AuthGatePresentation::foregroundPollIntervalSeconds; ++second) {
        wire.scheduler.advance(1, wire.queue);
        wire.queue.runUntilIdle();
    }
    EXPECT_EQ(bob.laptop->projects().takeDeletedProjectNotice(), std::nullopt);
    EXPECT_NE(Deletion::chipOf(bob.laptop), std::string(SyncCopy::offlineRetryingLabel));
    const auto& status = bob.laptop->sync().syncStatus();
    EXPECT_FALSE(status.lastError) << status.lastError->message;
    // Nor is it offered among bob's projects any longer.
    for (const auto& project : ProjectSwitcherProjection::switchableProjects(
             bob.laptop->projects().list(), bob.laptop->sharedProjectBindings(), bob.laptop->sharedWorkspaces())) {
        EXPECT_NE(project.id, bob.shared) << project.name;
    }
}

// The owner's other computer hears of the deletion at its next refresh: she deleted it
// herself, so it moves on without a word; a member's window says why.
TEST(SharedProjectDeletionServer, TheNoticeSpeaksOnlyOfSomeoneElsesDeletion) {
    Deletion wire;
    auto bob = wire.bobOn("Launch");
    Device caraDesktop = wire.open(wire.cara, wire.folder / "cara-desktop");
    caraDesktop->projects().switchProject(bob.shared);
    wire.settle();
    ASSERT_EQ(caraDesktop->activeProjectID(), bob.shared);

    ASSERT_TRUE(wire.run(wire.caraLaptop->projects().deleteSharedProject(bob.shared)));
    wire.run(caraDesktop->sync().refreshSharedWorkspaceStateWithRecovery());
    wire.run(bob.laptop->sync().refreshSharedWorkspaceStateWithRecovery());

    EXPECT_NE(caraDesktop->activeProjectID(), bob.shared);
    EXPECT_EQ(caraDesktop->projects().takeDeletedProjectNotice(), std::nullopt);
    EXPECT_EQ(bob.laptop->activeProjectID(), bob.first);
    EXPECT_EQ(bob.laptop->projects().takeDeletedProjectNotice(), deletedNotice("Launch"));
}

}  // namespace shared_project_deletion_server_tests
}  // namespace dovede
