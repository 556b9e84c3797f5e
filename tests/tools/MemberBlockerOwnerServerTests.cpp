#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/people/SharedMemberRoster.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/support/concurrency/TaskRunning.hpp"
#include "support/SharedDeviceHarness.hpp"

// A blocker that a project's owner hands to a teammate, and a teammate's claim, seen by two
// accounts made through the sign-up (neither ever names itself in Profile), each through
// its own store with the real sync client, over HTTP against the development server in
// this process.
namespace dovede {
namespace member_blocker_owner_server_tests {

using testing::Device;

struct TeamLaunch : testing::SharedDeviceHarness {
    AuthSession bob = signUp("bob@example.com");
    Device bobLaptop = open(bob, folder / "bob-laptop");
    AuthSession cara = signUp("cara@example.org");
    std::optional<Device> caraLaptop;
    SharedWorkspaceProjectBinding shared;
    WorkItemID poster{"missing"};
    WorkItemID brief{"missing"};

    // Bob shares a collective project with two tasks, and Cara joins it; his listing is read
    // again afterwards, as his store does on its next refresh.
    TeamLaunch() {
        EXPECT_EQ(run(bobLaptop->sharing().createAndShareProject("Team launch", ProjectBoardMode::collective,
                                                                 std::nullopt)),
                  std::nullopt);
        shared = *bobLaptop->activeSharedProjectBinding();
        poster = run(bobLaptop->editing().createWorkItemAndWait("Print the poster", "", WorkStatus::backlog, ""))
                     .value_or(WorkItemID("missing"));
        brief = run(bobLaptop->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""))
                    .value_or(WorkItemID("missing"));
        EXPECT_EQ(run(bobLaptop->sharing().inviteToWorkspace(shared.workspaceID, cara.user.email)), std::nullopt);
        caraLaptop = open(cara, folder / "cara-laptop");
        const auto pending =
            run(servicesOf(**caraLaptop).account.sharedAPIClient()->listPendingInvites(cara.tokens.accessToken));
        EXPECT_TRUE(pending && pending->size() == 1u);
        if (pending && !pending->empty()) {
            EXPECT_EQ(run((*caraLaptop)->sharing().acceptSharedInvite(pending->front())),
                      InvitationAcceptOutcome::accepted(true));
        }
        catchUp(*caraLaptop);
        EXPECT_TRUE(runToEnd(servicesOf(*bobLaptop).account.sharedSync()->refreshSharedWorkspaceState(), queue));
        settle();
    }

    std::optional<SharedWorkspaceMember> memberOf(const WorkspaceStore& store, const UUID& userID) const {
        for (const auto& member : store.access().activeSharedMembers()) {
            if (member.userID == userID) return member;
        }
        return std::nullopt;
    }

    // Bob sets the task's blocker in the inspector: the kind, whom, what.
    void bobSetsBlocker(BlockerKind kind, const std::string& who, const std::string& what) {
        auto& edits = bobLaptop->sharedBoard().sharedEditSession();
        (void)edits.stageSharedBlocker(poster, BlockerAutosaveDraft{kind, who, what});
        (void)edits.sendSharedEditDraft();
        settle();
    }
};

TEST(MemberBlockerOwnerServer, ABlockerHandedToATeammateIsTakenAndWaitsOnHerUnderHerName) {
    TeamLaunch wire;
    const auto caraMember = wire.memberOf(*wire.bobLaptop.store, wire.cara.user.id);
    ASSERT_TRUE(caraMember);
    // Named as the sign-up started her, so the who field offers her.
    EXPECT_EQ(caraMember->displayName, "cara");
    EXPECT_EQ(SharedMemberRoster(wire.bobLaptop->access()).names(), (std::vector<std::string>{"bob", "cara"}));

    wire.bobSetsBlocker(BlockerKind::decision, "cara", "Approve the poster proof");
    ASSERT_FALSE(wire.bobLaptop->lastError()) << *wire.bobLaptop->lastError();
    EXPECT_TRUE(wire.bobLaptop->sharedBoard().sharedEditHandBacks().empty());

    const WorkspaceStore& bob = *wire.bobLaptop.store;
    ASSERT_TRUE(bob.snapshot().blockers.contains(wire.poster));
    EXPECT_EQ(bob.snapshot().blockers.at(wire.poster).ownerID, caraMember->personID);
    ASSERT_TRUE(bob.snapshot().people.contains(caraMember->personID));
    EXPECT_EQ(bob.snapshot().people.at(caraMember->personID).name, "cara");

    // Bob's waiting-on card names her.
    const auto bobMember = wire.memberOf(bob, wire.bob.user.id);
    ASSERT_TRUE(bobMember);
    const auto analytics = MomentumAnalyticsProjectionFactory::analytics(
        bob.snapshot(), MomentumTimeRange::sevenDays, std::nullopt, TimeZone::utc(), bobMember->personID);
    ASSERT_EQ(analytics.waitingOn.size(), 1u);
    EXPECT_EQ(analytics.waitingOn.front().name(), "cara");
    EXPECT_FALSE(analytics.waitingOn.front().isUnassigned());

    // It reaches her heads-up.
    wire.catchUp(*wire.caraLaptop);
    const auto items = (*wire.caraLaptop)->headsUp().headsUpItems();
    EXPECT_TRUE(std::ranges::any_of(
        items, [&](const HeadsUpItem& item) { return item.ref() == HeadsUpItem::Ref::blocker(wire.poster); }));

    // Her person is added once: a second blocker handed to her adds no other.
    const std::size_t people = bob.snapshot().people.size();
    wire.bobSetsBlocker(BlockerKind::decision, "Cara", "Approve the poster colours");
    ASSERT_FALSE(wire.bobLaptop->lastError()) << *wire.bobLaptop->lastError();
    EXPECT_EQ(bob.snapshot().people.size(), people);
    EXPECT_EQ(bob.snapshot().blockers.at(wire.poster).ownerID, caraMember->personID);
}

TEST(MemberBlockerOwnerServer, ATeammatesClaimIsNamedOnTheCardByTheNameTheSignUpGaveHer) {
    TeamLaunch wire;
    (*wire.caraLaptop)->editing().performCollectiveAction(wire.brief, CollectiveTaskCardAction::take);
    wire.settle();
    ASSERT_FALSE((*wire.caraLaptop)->lastError()) << *(*wire.caraLaptop)->lastError();

    wire.catchUp(wire.bobLaptop);
    const auto card = wire.bobLaptop->board().taskCardPresentation(wire.brief);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->label, "\u2068cara\u2069");
    EXPECT_EQ(card->ownerUserID, wire.cara.user.id);
}

TEST(MemberBlockerOwnerServer, AnAssumptionLedByATeammateIsTakenAndBringsHerPerson) {
    TeamLaunch wire;
    const auto caraMember = wire.memberOf(*wire.bobLaptop.store, wire.cara.user.id);
    ASSERT_TRUE(caraMember);
    ASSERT_FALSE(wire.bobLaptop->snapshot().people.contains(caraMember->personID));

    // Bob raises an assumption on his task with Cara as its leader, as the inspector does.
    EXPECT_TRUE(wire.bobLaptop->assumptions().raiseOnTask("The printer keeps Friday", wire.poster,
                                                          {caraMember->personID}));
    wire.settle();
    ASSERT_FALSE(wire.bobLaptop->lastError()) << *wire.bobLaptop->lastError();

    const WorkspaceStore& bob = *wire.bobLaptop.store;
    const auto raised = std::ranges::find_if(bob.snapshot().assumptions, [](const auto& entry) {
        return entry.second.title == "The printer keeps Friday";
    });
    ASSERT_NE(raised, bob.snapshot().assumptions.end());
    EXPECT_EQ(raised->second.affectedPersonIDs, std::vector<PersonID>{caraMember->personID});
    ASSERT_TRUE(bob.snapshot().people.contains(caraMember->personID));
    EXPECT_EQ(bob.snapshot().people.at(caraMember->personID).name, "cara");
}

// A blocker that names a teammate in its words, held by no one, is refused by the server:
// the app hands it back with the server's sentence, and keeps nothing of it on the board.
TEST(MemberBlockerOwnerServer, ABlockerNamingATeammateInTextIsHandedBackWithTheServersReason) {
    TeamLaunch wire;
    wire.bobLaptop->editing().updateBlocker(wire.poster, BlockerKind::review, "Review needed from cara", std::nullopt);
    wire.settle();
    const auto error = wire.bobLaptop->lastError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("a blocker that waits on a member is handed to that member"), std::string::npos) << *error;
    EXPECT_FALSE(wire.bobLaptop->snapshot().blockers.contains(wire.poster));
    EXPECT_FALSE(wire.bobLaptop->sync().syncStatus().lastError.has_value());
}

}  // namespace member_blocker_owner_server_tests
}  // namespace dovede
