/*
 * Checks who counts as responsible for a task, who owns it and who may edit it, given the task
 * state, the board mode and the project membership. A shared fixture supplies tasks in each
 * relevant state, and one table runs them through the three questions at once, so that the edit
 * right is tied to the computed owner. Further tests take away the membership or the project owner
 * to show what the rules fall back to. The last one covers the responsibility value on its own.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/models/responsibility/TaskOwnership.hpp"

namespace dovede {
namespace task_ownership_tests {

// Builds a distinct, repeatable identifier from a small non-negative number. The text is 36
// characters (24 fixed and 12 zero-padded digits), and the 37th place in the buffer holds the
// terminating null. The parse result is dereferenced unchecked, so the format must stay a valid
// UUID.
UUID user(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

const UUID alice = user(1);    // active member
const UUID bob = user(2);      // active member
const UUID owner = user(3);    // project owner, not in the member list
const UUID departed = user(4); // left the project

const WorkItemID claimedByDeparted("work.claimed-departed");
const WorkItemID claimedByOwner("work.claimed-owner");
const WorkItemID claimedByAlice("work.claimed-alice");
const WorkItemID unclaimedByBob("work.unclaimed-created-by-bob");
const WorkItemID unclaimedByDeparted("work.unclaimed-created-by-departed");
const WorkItemID unclaimedNoCreator("work.unclaimed-no-creator");
const WorkItemID lapsedByBob("work.lapsed-created-by-bob");
const WorkItemID deletedTask("work.deleted");
// Has no entry in the fixture, so it plays an identifier that the state does not know.
const WorkItemID unknownTask("work.unknown");

// Builds a fresh state for each caller. Eight tasks have a lifecycle, seven of them active; the
// names of the constants tell the claimant or creator that the entries below give them.
TaskResponsibilityState fixture() {
    using L = TaskResponsibilityState::Lifecycle;
    TaskResponsibilityState state;
    auto active = [](std::optional<UUID> claimant) {
        return L::active(claimant ? TaskResponsibility::claimed(*claimant) : TaskResponsibility::unclaimed(),
                         WorkStatus::inMotion);
    };
    state.lifecycles = {
        {claimedByDeparted, active(departed)}, {claimedByOwner, active(owner)},
        {claimedByAlice, active(alice)},       {unclaimedByBob, active(std::nullopt)},
        {unclaimedByDeparted, active(std::nullopt)}, {unclaimedNoCreator, active(std::nullopt)},
        {lapsedByBob, active(departed)},       {deletedTask, L::deleted(TaskResponsibility::claimed(alice))},
    };
    // The tasks claimed by the owner and by Alice have no creator entry, like the one named for
    // it; for the first two this does not matter, since a standing claim decides the owner.
    state.creators = {{claimedByDeparted, alice}, {unclaimedByBob, bob}, {unclaimedByDeparted, departed},
                      {lapsedByBob, bob},         {deletedTask, alice}};
    return state;
}

// Must stay below the user constants: objects in one source file are initialized in the order of
// their definition, and this one copies their values.
const ProjectMembership membership{{alice, bob}, owner};

TEST(ProjectMembership, OwnerCountsAsActive) {
    EXPECT_TRUE(membership.isActive(alice));
    EXPECT_TRUE(membership.isActive(owner));
    EXPECT_FALSE(membership.isActive(departed));
    EXPECT_FALSE((ProjectMembership{{}, std::nullopt}).isActive(alice));
}

TEST(TaskOwnership, CountedResponsibilityOwnerAndEditRightPerBoard) {
    const auto state = fixture();
    using C = CountedResponsibility;
    struct Case {
        WorkItemID item;
        ProjectBoardMode mode;
        std::optional<C> counted;
        std::optional<UUID> owner;
    };
    const auto collective = ProjectBoardMode::collective;
    const auto personal = ProjectBoardMode::personal;
    // On a collective board a standing claimant owns the task; otherwise it goes to the creator if
    // still active, and failing that to the project owner. So the unclaimed task created by Bob
    // goes to Bob, and the one created by the departed user goes to the owner. On a personal board
    // a claim by someone who left still stands, and an unclaimed task has no owner even when its
    // creator is active.
    const Case cases[] = {
        {claimedByDeparted, collective, C::lapsed(departed), alice},  // lapsed: back to its active creator
        {claimedByDeparted, personal, C::claimed(departed), departed},
        {claimedByOwner, collective, C::claimed(owner), owner},
        {claimedByAlice, collective, C::claimed(alice), alice},
        {unclaimedByBob, collective, C::unclaimed(), bob},
        {unclaimedByBob, personal, C::unclaimed(), std::nullopt},
        {unclaimedByDeparted, collective, C::unclaimed(), owner},
        {unclaimedNoCreator, collective, C::unclaimed(), owner},
        {lapsedByBob, collective, C::lapsed(departed), bob},
        {deletedTask, collective, std::nullopt, std::nullopt},
        {unknownTask, collective, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.rawValue + " on " + std::string(rawValue(c.mode)));
        EXPECT_EQ(TaskOwnership::countedResponsibility(state, c.item, c.mode, membership), c.counted);
        EXPECT_EQ(TaskOwnership::owner(state, c.item, c.mode, membership), c.owner);
        for (const UUID& viewer : {alice, bob, owner, departed}) {
            // An empty owner equals no viewer, so for deleted, unknown and ownerless tasks the
            // expected answer is false for all four users.
            EXPECT_EQ(TaskOwnership::mayEdit(state, c.item, viewer, c.mode, membership), c.owner == viewer);
        }
        // A missing viewer is refused even where the task has no owner. Comparing the two
        // optionals directly would find empty equal to empty and grant the edit.
        EXPECT_FALSE(TaskOwnership::mayEdit(state, c.item, std::nullopt, c.mode, membership));
    }
}

TEST(TaskOwnership, UnknownMembershipNeverLapsesAClaim) {
    const auto state = fixture();
    // Without a membership nobody can be shown to have left, so the claim stands. The same task on
    // the same board lapses once the membership is given.
    EXPECT_EQ(TaskOwnership::countedResponsibility(state, claimedByDeparted, ProjectBoardMode::collective, std::nullopt),
              CountedResponsibility::claimed(departed));

    const auto all = TaskOwnership::countedResponsibilities(state, ProjectBoardMode::collective, membership);
    EXPECT_EQ(all.size(), 7u);  // every active task, no deleted one
    EXPECT_FALSE(all.contains(deletedTask));
    EXPECT_EQ(all.at(lapsedByBob), CountedResponsibility::lapsed(departed));
    EXPECT_TRUE(TaskOwnership::countedResponsibilities(TaskResponsibilityState::empty(), ProjectBoardMode::collective,
                                                       membership)
                    .empty());
}

TEST(TaskOwnership, WithoutProjectOwnerAnOrphanedTaskHasNoOwner) {
    const auto state = fixture();
    const ProjectMembership noOwner{{alice, bob}, std::nullopt};
    // The creator has left and there is no project owner to fall back to, so the chain ends with
    // no owner and, below, with nobody allowed to edit.
    EXPECT_EQ(TaskOwnership::owner(state, unclaimedByDeparted, ProjectBoardMode::collective, noOwner), std::nullopt);
    for (const UUID& viewer : {alice, bob, owner, departed}) {
        EXPECT_FALSE(TaskOwnership::mayEdit(state, unclaimedByDeparted, viewer, ProjectBoardMode::collective, noOwner));
    }
    // The owner is active only through the owner field: without it, the owner's claim lapses.
    EXPECT_EQ(TaskOwnership::countedResponsibility(state, claimedByOwner, ProjectBoardMode::collective, noOwner),
              CountedResponsibility::lapsed(owner));
}

TEST(CountedResponsibility, AvailabilityAndClaimant) {
    EXPECT_EQ(CountedResponsibility::claimed(alice).claimantUserID(), alice);
    EXPECT_FALSE(CountedResponsibility::claimed(alice).isAvailable());
    EXPECT_TRUE(CountedResponsibility::lapsed(alice).isAvailable());
    // A lapsed claim reports no claimant, but it still keeps the identifier: the last comparison
    // in this test tells two lapsed claims apart by it.
    EXPECT_EQ(CountedResponsibility::lapsed(alice).claimantUserID(), std::nullopt);
    EXPECT_TRUE(CountedResponsibility::unclaimed().isAvailable());
    EXPECT_NE(CountedResponsibility::claimed(alice), CountedResponsibility::lapsed(alice));
    EXPECT_NE(CountedResponsibility::lapsed(alice), CountedResponsibility::lapsed(bob));
}

}  // namespace task_ownership_tests
}  // namespace dovede
