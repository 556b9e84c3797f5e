#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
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
#include "devserver/WorkspaceDatabase.hpp"
#include "support/SharedDeviceHarness.hpp"

// A teammate's claim seen by the owner of a collective project whose member listing was
// read before the teammate joined: two accounts, each through its own store with the real
// sync client, over HTTP against the development server in this process. Nothing but one
// delta poll brings the owner's store up to date.
namespace dovede {
namespace teammate_claim_server_tests {

using testing::boardOf;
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

    // The project's envelopes after the sequence, as the server serves them.
    nlohmann::json envelopesAfter(std::int64_t sequence) {
        const auto listed = server.caller.call("GET",
                                               "/api/v1/workspaces/" + shared.workspaceID.lowercaseString() +
                                                   "/projects/" + shared.serverProjectID.lowercaseString() +
                                                   "/events?after_sequence=" + std::to_string(sequence),
                                               std::nullopt, cara.tokens.accessToken);
        EXPECT_EQ(listed.status, 200) << listed.text;
        return listed.body;
    }

    // The account's membership ends as a server that ended no claims with it recorded it:
    // its claims stay in the history, lapsed.
    // The server is stopped for it and started again on its port, so every device still
    // reaches it and it reads the records afresh.
    void leavesAsAnOlderServerRecordedIt(const AuthSession& account) {
        const int port = server.server->port();
        server.server.reset();
        {
            auto opened = devserver::WorkspaceDatabase::open(server.folder / "data");
            if (!opened) throw std::runtime_error(opened.error());
            const std::string workspaceID = shared.workspaceID.lowercaseString();
            bool removed = false;
            for (const auto& member : (*opened)->members(workspaceID)) {
                if (UUID::parse(member.userID) != account.user.id) continue;
                removed = (*opened)->removeMember(workspaceID, member.userID, server.now.load());
            }
            if (!removed) throw std::runtime_error("the membership was not removed");
        }
        server.configure = [port, before = server.configure](devserver::DevServerOptions& options) {
            if (before) before(options);
            options.port = port;
        };
        server.restart();
    }

    // Cara on a machine of her own with nothing on disk: the board from the whole history.
    Device freshCaraDevice(const std::string& folderName) {
        Device fresh = open(cara, folder / folderName);
        fresh->projects().switchProject(caraLaptop->activeProjectID());
        settle();
        run(fresh.sync->reloadActiveSharedProjectWithOutcome());
        return fresh;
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

// A member who leaves gives up every task she holds with her membership: the server ends
// each claim in the project's log as she goes, so every board offers them at the next poll,
// and a take of one lands.
TEST(TeammateClaimServer, ALeavingMembersClaimsEndWithHerMembershipOnEveryBoard) {
    TeamBoard wire;
    const WorkItemID brief = wire.shareWithATask();
    const auto notes = wire.run(wire.caraLaptop->editing().createWorkItemAndWait("Write the notes", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(notes);
    const AuthSession dan = wire.signUp("dan@example.org");
    Device danLaptop = wire.joinsAndTakes(dan, "Dan Reed", "dan-laptop", brief);
    danLaptop->editing().performCollectiveAction(*notes, CollectiveTaskCardAction::take);
    wire.settle();
    const AuthSession eve = wire.signUp("eve@example.org");
    Device eveLaptop = wire.joins(eve, "Eve Park", "eve-laptop");
    ASSERT_EQ(eveLaptop->access().countedResponsibility(*notes), CountedResponsibility::claimed(dan.user.id));

    const std::int64_t before = wire.serverLatestSequence();
    ASSERT_TRUE(wire.run(danLaptop->projects().leaveSharedProject(danLaptop->activeProjectID())));

    const nlohmann::json written = wire.envelopesAfter(before);
    ASSERT_EQ(written.size(), 2u) << written.dump();
    std::set<std::string> released;
    for (const auto& envelope : written) {
        const auto& release = envelope["payload"]["workItemReleased"];
        ASSERT_TRUE(release.is_object()) << envelope.dump();
        EXPECT_EQ(release.value("cause", ""), "claimantLeft");
        // Her own release, as the claim fold of every client takes one by its claimant.
        EXPECT_EQ(release.value("reason", ""), "self_released");
        EXPECT_EQ(UUID::parse(envelope.value("actor_user_id", "")), dan.user.id);
        released.insert(release.value("itemID", ""));
    }
    EXPECT_EQ(released, (std::set<std::string>{brief.rawValue, notes->rawValue}));

    for (Device* member : {&wire.caraLaptop, &eveLaptop}) {
        wire.catchUp(*member);
        const WorkspaceStore& store = *member->store;
        EXPECT_EQ(store.access().countedResponsibility(brief), CountedResponsibility::unclaimed());
        EXPECT_EQ(store.access().countedResponsibility(*notes), CountedResponsibility::unclaimed());
        EXPECT_EQ(store.board().availableCollectiveTaskCount(), 2);
        const auto card = store.board().taskCardPresentation(brief);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->label, "Available");
        EXPECT_EQ(card->action, CollectiveTaskCardAction::take);
    }

    eveLaptop->editing().performCollectiveAction(brief, CollectiveTaskCardAction::take);
    wire.settle();
    EXPECT_FALSE(eveLaptop->lastError()) << *eveLaptop->lastError();
    wire.catchUp(wire.caraLaptop);
    EXPECT_EQ(wire.caraLaptop->access().countedResponsibility(brief), CountedResponsibility::claimed(eve.user.id));
    EXPECT_EQ(boardOf(*eveLaptop.store), boardOf(*wire.caraLaptop.store));
    Device fresh = wire.freshCaraDevice("cara-desk");
    EXPECT_EQ(boardOf(*fresh.store), boardOf(*wire.caraLaptop.store));
    EXPECT_FALSE(fresh->lastError()) << *fresh->lastError();
}

// A history that still holds the claim of someone who left (written before leaving ended
// claims) offers the task, and a take of it lands: the server ends the lapsed claim first,
// so the history keeps every client's claim rules, and each board rebuilt from it agrees.
TEST(TeammateClaimServer, ATaskWhoseHolderLeftWithoutReleasingItCanBeTaken) {
    TeamBoard wire;
    const WorkItemID brief = wire.shareWithATask();
    const AuthSession dan = wire.signUp("dan@example.org");
    Device danLaptop = wire.joinsAndTakes(dan, "Dan Reed", "dan-laptop", brief);
    const AuthSession eve = wire.signUp("eve@example.org");
    Device eveLaptop = wire.joins(eve, "Eve Park", "eve-laptop");
    wire.leavesAsAnOlderServerRecordedIt(dan);

    // Cara's listing, read after the claim, no longer names Dan: even a board rebuilt from
    // the whole history (as after a refused write) counts the claim as lapsed at once.
    wire.run(wire.caraLaptop->sync().refreshSharedWorkspaceStateWithRecovery());
    EXPECT_EQ(wire.run(servicesOf(*wire.caraLaptop).account.sharedSync()->reloadActiveSharedProjectWithOutcome()),
              SharedRefreshOutcome::refreshed());
    const WorkspaceStore& cara = *wire.caraLaptop.store;
    EXPECT_EQ(cara.access().countedResponsibility(brief), CountedResponsibility::lapsed(dan.user.id));
    EXPECT_EQ(cara.board().availableCollectiveTaskCount(), 1);
    const auto card = cara.board().taskCardPresentation(brief);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->label, "Available");
    EXPECT_EQ(card->action, CollectiveTaskCardAction::take);

    const std::int64_t before = wire.serverLatestSequence();
    wire.caraLaptop->editing().performCollectiveAction(brief, CollectiveTaskCardAction::take);
    wire.settle();
    EXPECT_FALSE(cara.lastError()) << *cara.lastError();
    EXPECT_EQ(cara.access().countedResponsibility(brief), CountedResponsibility::claimed(wire.cara.user.id));
    const nlohmann::json written = wire.envelopesAfter(before);
    ASSERT_EQ(written.size(), 2u) << written.dump();
    EXPECT_EQ(written[0]["payload"]["workItemReleased"].value("cause", ""), "claimantLeft") << written.dump();
    EXPECT_TRUE(written[1]["payload"].contains("workItemClaimed")) << written.dump();

    wire.catchUp(eveLaptop);
    EXPECT_FALSE(eveLaptop->lastError()) << *eveLaptop->lastError();
    EXPECT_EQ(eveLaptop->access().countedResponsibility(brief), CountedResponsibility::claimed(wire.cara.user.id));
    EXPECT_EQ(boardOf(*eveLaptop.store), boardOf(cara));
    Device fresh = wire.freshCaraDevice("cara-desk");
    EXPECT_FALSE(fresh->lastError()) << *fresh->lastError();
    EXPECT_EQ(boardOf(*fresh.store), boardOf(cara));
}

// A card that reads a teammate's claim names the teammate, even one who set no display
// name (by the address's name part), and one the listing does not know yet as a teammate.
TEST(TeammateClaimServer, ACardHeldByATeammateNamesThem) {
    TeamBoard wire;
    const WorkItemID brief = wire.shareWithATask();
    const AuthSession fay = wire.signUp("fay.lin@example.org");
    EXPECT_EQ(wire.run(wire.caraLaptop->sharing().inviteToWorkspace(wire.shared.workspaceID, fay.user.email)),
              std::nullopt);
    Device fayLaptop = wire.open(fay, wire.folder / "fay-laptop");
    const auto pending = wire.run(servicesOf(*fayLaptop).account.sharedAPIClient()->listPendingInvites(fay.tokens.accessToken));
    ASSERT_TRUE(pending && pending->size() == 1u);
    ASSERT_EQ(wire.run(fayLaptop->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
    wire.catchUp(fayLaptop);
    fayLaptop->editing().performCollectiveAction(brief, CollectiveTaskCardAction::take);
    wire.settle();
    ASSERT_FALSE(fayLaptop->lastError()) << *fayLaptop->lastError();

    // Rebuilt from history before any listing names her: a teammate, not a bare "Claimed".
    const WorkspaceStore& cara = *wire.caraLaptop.store;
    EXPECT_EQ(wire.run(servicesOf(*wire.caraLaptop).account.sharedSync()->reloadActiveSharedProjectWithOutcome()),
              SharedRefreshOutcome::refreshed());
    auto card = cara.board().taskCardPresentation(brief);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->ownerUserID, fay.user.id);
    EXPECT_EQ(card->label, "\u2068Teammate\u2069");

    EXPECT_TRUE(runToEnd(wire.caraLaptop->sync().refreshUnlistedMembers(), wire.queue));
    wire.settle();
    card = cara.board().taskCardPresentation(brief);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->label, "\u2068fay.lin\u2069");
    EXPECT_EQ(card->action, CollectiveTaskCardAction::release);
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
        // Gone with the claim still standing, as before leaving ended claims.
        if (c.leavesAfterTheClaim) wire.leavesAsAnOlderServerRecordedIt(bob);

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
