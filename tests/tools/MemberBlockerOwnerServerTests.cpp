#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/inspector/TaskInspectorController.hpp"
#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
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

// Bob types a Who his project cannot hand the blocker to into the inspector: a name no
// member has, then (once both members go by the same name) a name two members share. Each
// is refused in its field with its sentence; the server holds the rest of the blocker and
// nothing under the name (no holder, no person of that name, for Cara either); the name
// and its sentence are there again when Bob comes back to the task, and after a restart.
TEST(MemberBlockerOwnerServer, AWhoNamingNoOneMemberIsRefusedInPlaceAndNothingIsStoredUnderIt) {
    TeamLaunch wire;
    WorkspaceStore& bob = *wire.bobLaptop.store;
    auto port = std::make_unique<TaskInspectorWorkspaceStore>(TaskInspectorWorkspaceStore::storesOf(bob), wire.scheduler);
    auto inspector = std::make_unique<TaskInspectorController>(port->ports(), wire.queue, wire.scheduler);
    const auto select = [&](const WorkItemID& itemID) {
        bob.selection().selectItem(itemID);
        wire.settle();
    };
    const auto personNamed = [](const WorkspaceStore& store, const std::string& name) {
        return std::ranges::any_of(store.snapshot().people, [&](const auto& entry) { return entry.second.name == name; });
    };
    const auto expectHeldWithoutHolder = [&](const WorkItemID& itemID, const std::string& name) {
        wire.catchUp(*wire.caraLaptop);
        for (const WorkspaceStore* store : {&bob, &*wire.caraLaptop->store}) {
            ASSERT_TRUE(store->snapshot().blockers.contains(itemID));
            const Blocker& held = store->snapshot().blockers.at(itemID);
            EXPECT_EQ(held.reason, "Sign the contract") << "the rest of the blocker was not saved";
            EXPECT_FALSE(held.ownerID) << "something was stored under the name";
            EXPECT_FALSE(personNamed(*store, name)) << "a person was made for the name";
        }
    };
    const std::string notAMember =
        "\u2068Hire firm\u2069 is not a member of this project: name a member, or write it in What";

    select(wire.poster);
    inspector->setBlockerKind(BlockerKind::dependency);
    inspector->setBlockerWhat("Sign the contract");
    inspector->setBlockerWho("Hire firm");
    EXPECT_EQ(inspector->state().blockerWhoRefusal, notAMember);
    select(wire.brief);
    ASSERT_FALSE(bob.lastError()) << *bob.lastError();
    EXPECT_TRUE(bob.sharedBoard().sharedEditHandBacks().empty());
    expectHeldWithoutHolder(wire.poster, "Hire firm");
    select(wire.poster);
    EXPECT_EQ(inspector->state().blockerWho, "Hire firm");
    EXPECT_EQ(inspector->state().blockerWhoRefusal, notAMember);

    // Both members go by one name: the bare name picks neither.
    for (const AuthSession* account : {&wire.bob, &wire.cara}) {
        const auto renamed = wire.server.caller.call("PATCH", "/api/v1/account/profile",
                                                     nlohmann::json{{"display_name", "Ann Rivera"}},
                                                     account->tokens.accessToken);
        ASSERT_EQ(renamed.status, 200) << renamed.text;
    }
    EXPECT_TRUE(runToEnd(servicesOf(bob).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
    wire.settle();
    select(wire.brief);
    inspector->setBlockerKind(BlockerKind::decision);
    inspector->setBlockerWhat("Sign the contract");
    inspector->setBlockerWho("Ann Rivera");
    const std::string chooseOne = "Two members are named \u2068Ann Rivera\u2069: choose one";
    EXPECT_EQ(inspector->state().blockerWhoRefusal, chooseOne);
    select(wire.poster);
    expectHeldWithoutHolder(wire.brief, "Ann Rivera");
    select(wire.brief);
    EXPECT_EQ(inspector->state().blockerWho, "Ann Rivera");
    EXPECT_EQ(inspector->state().blockerWhoRefusal, chooseOne);

    // Bob quits; the next run of his app on this laptop (opened from the same folder) shows
    // both names again, each with its sentence.
    inspector->leave();
    inspector.reset();
    port.reset();
    wire.bobLaptop.store.reset();
    wire.settle();
    Device restarted = wire.open(wire.bob, wire.folder / "bob-laptop");
    TaskInspectorWorkspaceStore again(TaskInspectorWorkspaceStore::storesOf(*restarted.store), wire.scheduler);
    TaskInspectorController next(again.ports(), wire.queue, wire.scheduler);
    for (const auto& [itemID, who, sentence] : {std::tuple{wire.poster, "Hire firm", notAMember},
                                                std::tuple{wire.brief, "Ann Rivera", chooseOne}}) {
        restarted->selection().selectItem(itemID);
        wire.settle();
        EXPECT_EQ(next.state().blockerWho, who);
        EXPECT_EQ(next.state().blockerWhoRefusal, sentence);
    }
    next.leave();
}

// Bob's Who "Hire firm" is refused and kept; then Cara renames herself "Hire firm". The
// inspector showing the task says so and offers her, and Bob's next edit of only the What
// is stored with nobody holding the blocker, on the server and on Cara's board; the name
// stays kept until Bob chooses her, and only then is the blocker hers.
TEST(MemberBlockerOwnerServer, AKeptWhoATeammateTakesAsHerNameStoresNothingUnderHerUntilChosen) {
    TeamLaunch wire;
    WorkspaceStore& bob = *wire.bobLaptop.store;
    const auto caraMember = wire.memberOf(bob, wire.cara.user.id);
    ASSERT_TRUE(caraMember);
    TaskInspectorWorkspaceStore port(TaskInspectorWorkspaceStore::storesOf(bob), wire.scheduler);
    TaskInspectorController inspector(port.ports(), wire.queue, wire.scheduler);
    const auto select = [&](const WorkItemID& itemID) {
        bob.selection().selectItem(itemID);
        wire.settle();
    };
    const auto heldBy = [&](const WorkspaceStore& store) -> std::optional<PersonID> {
        const auto found = store.snapshot().blockers.find(wire.poster);
        return found == store.snapshot().blockers.end() ? std::nullopt : found->second.ownerID;
    };
    const std::string nowNamed =
        "A member is now named \u2068Hire firm\u2069: choose them to hand them this blocker, or name another";

    select(wire.poster);
    inspector.setBlockerKind(BlockerKind::dependency);
    inspector.setBlockerWhat("Sign the contract");
    inspector.setBlockerWho("Hire firm");
    select(wire.brief);
    select(wire.poster);
    ASSERT_EQ(inspector.state().blockerWho, "Hire firm");

    const auto renamed = wire.server.caller.call("PATCH", "/api/v1/account/profile",
                                                 nlohmann::json{{"display_name", "Hire firm"}},
                                                 wire.cara.tokens.accessToken);
    ASSERT_EQ(renamed.status, 200) << renamed.text;
    EXPECT_TRUE(runToEnd(servicesOf(bob).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
    wire.settle();
    ASSERT_EQ(port.memberPersonID("Hire firm"), caraMember->personID);
    // The sentence follows the members as they are now, while the task is shown.
    EXPECT_EQ(inspector.state().blockerWho, "Hire firm");
    EXPECT_EQ(inspector.state().blockerWhoRefusal, nowNamed);
    EXPECT_EQ(inspector.state().blockerWhoOffer, "Hire firm");

    inspector.setBlockerWhat("Sign the contract by Friday");
    select(wire.brief);
    ASSERT_FALSE(bob.lastError()) << *bob.lastError();
    wire.catchUp(*wire.caraLaptop);
    for (const WorkspaceStore* store : {&bob, &*wire.caraLaptop->store}) {
        ASSERT_TRUE(store->snapshot().blockers.contains(wire.poster));
        EXPECT_EQ(store->snapshot().blockers.at(wire.poster).reason, "Sign the contract by Friday");
        EXPECT_EQ(heldBy(*store), std::nullopt) << "the blocker was stored under her";
    }
    select(wire.poster);
    EXPECT_EQ(inspector.state().blockerWho, "Hire firm");
    EXPECT_EQ(inspector.state().blockerWhoOffer, "Hire firm");

    inspector.takeBlockerWhoOffer();
    select(wire.brief);
    ASSERT_FALSE(bob.lastError()) << *bob.lastError();
    wire.catchUp(*wire.caraLaptop);
    EXPECT_EQ(heldBy(bob), caraMember->personID);
    EXPECT_EQ(heldBy(*wire.caraLaptop->store), caraMember->personID);
    inspector.leave();
}

// A teammate picked as a dependency's Who while What is still blank is not handed the
// blocker, and not lost either: the field keeps her with a sentence saying she waits for
// What, across leaving the task and a restart; typed What hands it to her.
TEST(MemberBlockerOwnerServer, AWhoPickedWhileWhatIsBlankWaitsForWhatAcrossLeavingAndARestart) {
    TeamLaunch wire;
    const auto caraMember = wire.memberOf(*wire.bobLaptop.store, wire.cara.user.id);
    ASSERT_TRUE(caraMember);
    const std::string waits = "\u2068cara\u2069 gets this blocker once What says what is needed";
    {
        WorkspaceStore& bob = *wire.bobLaptop.store;
        TaskInspectorWorkspaceStore port(TaskInspectorWorkspaceStore::storesOf(bob), wire.scheduler);
        TaskInspectorController inspector(port.ports(), wire.queue, wire.scheduler);
        bob.selection().selectItem(wire.poster);
        wire.settle();
        inspector.setBlockerKind(BlockerKind::decision);
        inspector.setBlockerWho("cara");
        EXPECT_EQ(inspector.state().blockerWhoRefusal, waits);
        bob.selection().selectItem(wire.brief);
        wire.settle();
        ASSERT_FALSE(bob.lastError()) << *bob.lastError();
        bob.selection().selectItem(wire.poster);
        wire.settle();
        EXPECT_EQ(inspector.state().blockerWho, "cara") << "the Who was lost on leaving the task";
        EXPECT_EQ(inspector.state().blockerWhoRefusal, waits);
        inspector.leave();
    }
    wire.bobLaptop.store.reset();
    wire.settle();
    Device restarted = wire.open(wire.bob, wire.folder / "bob-laptop");
    TaskInspectorWorkspaceStore port(TaskInspectorWorkspaceStore::storesOf(*restarted.store), wire.scheduler);
    TaskInspectorController inspector(port.ports(), wire.queue, wire.scheduler);
    restarted->selection().selectItem(wire.poster);
    wire.settle();
    EXPECT_EQ(inspector.state().blockerWho, "cara") << "the Who was lost across a restart";
    EXPECT_EQ(inspector.state().blockerWhoRefusal, waits);

    inspector.setBlockerWhat("Approve the poster proof");
    restarted->selection().selectItem(wire.brief);
    wire.settle();
    ASSERT_FALSE(restarted->lastError()) << *restarted->lastError();
    ASSERT_TRUE(restarted->snapshot().blockers.contains(wire.poster));
    EXPECT_EQ(restarted->snapshot().blockers.at(wire.poster).ownerID, caraMember->personID);
    inspector.leave();
}

}  // namespace member_blocker_owner_server_tests
}  // namespace dovede
