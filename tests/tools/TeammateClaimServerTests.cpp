#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/support/concurrency/TaskRunning.hpp"
#include "support/SharedDeviceHarness.hpp"

// A teammate's claim seen by the owner of a collective project whose member listing was
// read before the teammate joined: two accounts, each through its own store with the real
// sync client, over HTTP against the development server in this process. Nothing but one
// delta poll brings the owner's store up to date.
namespace dovede {
namespace teammate_claim_server_tests {

using testing::Device;

constexpr std::string_view justTaken = "This task has just been taken.";

struct TeamBoard : testing::SharedDeviceHarness {
    AuthSession cara = signUp("cara@example.com");
    Device caraLaptop = open(cara, folder / "cara-laptop");
    SharedWorkspaceProjectBinding shared;

    // Cara shares a collective project with one task in it; her listing then names only her.
    WorkItemID shareWithATask() {
        EXPECT_EQ(run(caraLaptop->sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)),
                  std::nullopt);
        shared = *caraLaptop->activeSharedProjectBinding();
        const auto task = run(caraLaptop->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
        EXPECT_TRUE(task);
        return task.value_or(WorkItemID("missing"));
    }

    // The account joins through its own store, named as given on the server; Cara's store
    // hears nothing of it.
    Device joins(const AuthSession& account, const std::string& displayName, const std::string& folderName) {
        EXPECT_EQ(server.caller
                      .call("PATCH", "/api/v1/account/profile", nlohmann::json{{"display_name", displayName}},
                            account.tokens.accessToken)
                      .status,
                  200);
        EXPECT_EQ(run(caraLaptop->sharing().inviteToWorkspace(shared.workspaceID, account.user.email)), std::nullopt);
        Device device = open(account, folder / folderName);
        const auto pending = run(servicesOf(*device).account.sharedAPIClient()->listPendingInvites(account.tokens.accessToken));
        EXPECT_TRUE(pending && pending->size() == 1u);
        if (pending && !pending->empty()) {
            EXPECT_EQ(run(device->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
        }
        catchUp(device);
        return device;
    }

    // The account joins as above and takes the task through its own store.
    Device joinsAndTakes(const AuthSession& account, const std::string& displayName, const std::string& folderName,
                         const WorkItemID& task) {
        Device device = joins(account, displayName, folderName);
        device->editing().performCollectiveAction(task, CollectiveTaskCardAction::take);
        settle();
        return device;
    }

    std::int64_t serverLatestSequence() {
        const auto listed = server.caller.call("GET",
                                               "/api/v1/workspaces/" + shared.workspaceID.lowercaseString() +
                                                   "/projects/" + shared.serverProjectID.lowercaseString() +
                                                   "/events?after_sequence=0",
                                               std::nullopt, cara.tokens.accessToken);
        EXPECT_EQ(listed.status, 200) << listed.text;
        return listed.body.empty() ? 0 : listed.body.back()["server_sequence"].get<std::int64_t>();
    }
};

// What the teammate does to the task after taking it, before Cara polls once.
struct TeammateCase {
    std::string name;
    bool renamesAndMoves;
    std::string title;
    WorkStatus status;
};

TEST(TeammateClaimServer, ATeammatesClaimCountsAtTheFirstPollAfterItAndATakeIsRefusedHere) {
    const std::vector<TeammateCase> cases = {
        {"claim, rename and move in one batch", true, "Write the final brief", WorkStatus::inMotion},
        {"claim alone", false, "Write the brief", WorkStatus::backlog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TeamBoard wire;
        const WorkItemID brief = wire.shareWithATask();
        EXPECT_EQ(wire.caraLaptop->board().availableCollectiveTaskCount(), 1);
        const AuthSession bob = wire.signUp("bob@example.org");
        Device bobLaptop = wire.joins(bob, "Bob Stone", "bob-laptop");

        bobLaptop->editing().performCollectiveAction(brief, CollectiveTaskCardAction::take);
        wire.settle();
        if (c.renamesAndMoves) {
            bobLaptop->editing().updateWorkItemCore(brief, c.title, "");
            bobLaptop->editing().moveItem(brief, WorkLane::inProgress);
            wire.settle();
        }
        ASSERT_FALSE(bobLaptop->lastError()) << *bobLaptop->lastError();

        wire.catchUp(wire.caraLaptop);
        const WorkspaceStore& cara = *wire.caraLaptop.store;
        ASSERT_TRUE(cara.snapshot().workItems.contains(brief));
        EXPECT_EQ(cara.snapshot().workItems.at(brief).title, c.title);
        EXPECT_EQ(cara.snapshot().workItems.at(brief).status, c.status);
        EXPECT_EQ(cara.board().availableCollectiveTaskCount(), 0);
        EXPECT_EQ(cara.access().countedResponsibility(brief), CountedResponsibility::claimed(bob.user.id));
        const auto card = cara.board().taskCardPresentation(brief);
        ASSERT_TRUE(card);
        // Named as the server names him, once the listing read after his claim is in.
        EXPECT_EQ(card->label, "\u2068Bob Stone\u2069");
        EXPECT_EQ(card->ownerUserID, bob.user.id);
        // Cara owns the project: she may release his claim, never take the task.
        EXPECT_EQ(card->action, CollectiveTaskCardAction::release);
        EXPECT_EQ(cara.access().sharedMemberName(bob.user.id), "Bob Stone");

        // Her take is refused here, and nothing reaches the server.
        const std::int64_t before = wire.serverLatestSequence();
        wire.caraLaptop->editing().performCollectiveAction(brief, CollectiveTaskCardAction::take);
        wire.settle();
        EXPECT_EQ(cara.lastError(), std::string(justTaken));
        EXPECT_EQ(wire.serverLatestSequence(), before);
    }
}

// A claimant whom the listing read after the claim no longer names has left: the task is
// available again, once that newer listing is in.
TEST(TeammateClaimServer, AClaimantGoneFromTheListingReadAfterTheClaimHasLeft) {
    TeamBoard wire;
    const WorkItemID brief = wire.shareWithATask();
    const AuthSession dan = wire.signUp("dan@example.org");
    Device danLaptop = wire.joinsAndTakes(dan, "Dan Reed", "dan-laptop", brief);
    ASSERT_TRUE(wire.run(danLaptop->projects().leaveSharedProject(danLaptop->activeProjectID())));

    wire.catchUp(wire.caraLaptop);
    const WorkspaceStore& cara = *wire.caraLaptop.store;
    EXPECT_EQ(cara.access().countedResponsibility(brief), CountedResponsibility::lapsed(dan.user.id));
    EXPECT_EQ(cara.board().availableCollectiveTaskCount(), 1);
    EXPECT_TRUE(cara.sync().unlistedWorkspaceMembers().empty());
}

// Cara's board rebuilt from the whole history (a project opened from scratch, or started
// over) while her listing predates the claimant: the claim counts as theirs, and the listing
// read after it settles whether they are still in. The store's own reloads read it at once.
TEST(TeammateClaimServer, AReloadCountsAClaimBySomeoneTheListingHasNotSeenUntilANewerListingSettlesIt) {
    struct Case {
        std::string name;
        bool leavesAfterTheClaim;
    };
    const std::vector<Case> cases = {{"the teammate stays", false}, {"the teammate leaves after the claim", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TeamBoard wire;
        const WorkItemID brief = wire.shareWithATask();
        const AuthSession bob = wire.signUp("bob@example.org");
        Device bobLaptop = wire.joinsAndTakes(bob, "Bob Stone", "bob-laptop", brief);
        if (c.leavesAfterTheClaim) {
            ASSERT_TRUE(wire.run(bobLaptop->projects().leaveSharedProject(bobLaptop->activeProjectID())));
        }

        const WorkspaceStore& cara = *wire.caraLaptop.store;
        EXPECT_EQ(wire.run(servicesOf(*wire.caraLaptop).account.sharedSync()->reloadActiveSharedProjectWithOutcome()),
                  SharedRefreshOutcome::refreshed());
        EXPECT_EQ(cara.access().countedResponsibility(brief), CountedResponsibility::claimed(bob.user.id));
        EXPECT_EQ(cara.board().availableCollectiveTaskCount(), 0);
        EXPECT_TRUE(cara.sync().unlistedWorkspaceMembers().contains(wire.shared.workspaceID, bob.user.id));

        EXPECT_TRUE(runToEnd(wire.caraLaptop->sync().refreshUnlistedMembers(), wire.queue));
        wire.settle();
        EXPECT_TRUE(cara.sync().unlistedWorkspaceMembers().empty());
        if (c.leavesAfterTheClaim) {
            EXPECT_EQ(cara.access().countedResponsibility(brief), CountedResponsibility::lapsed(bob.user.id));
            EXPECT_EQ(cara.board().availableCollectiveTaskCount(), 1);
        } else {
            EXPECT_EQ(cara.access().countedResponsibility(brief), CountedResponsibility::claimed(bob.user.id));
            EXPECT_EQ(cara.board().availableCollectiveTaskCount(), 0);
            EXPECT_EQ(cara.access().sharedMemberName(bob.user.id), "Bob Stone");
        }

        // Started over through the store, the reload and its listing read come together.
        EXPECT_EQ(wire.run(wire.caraLaptop->sync().resyncActiveSharedProjectFromServer()),
                  SharedRefreshOutcome::refreshed());
        EXPECT_TRUE(cara.sync().unlistedWorkspaceMembers().empty());
        EXPECT_EQ(cara.board().availableCollectiveTaskCount(), c.leavesAfterTheClaim ? 1 : 0);
    }
}

}  // namespace teammate_claim_server_tests
}  // namespace dovede
