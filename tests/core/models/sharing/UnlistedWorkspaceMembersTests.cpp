/*
 * Exercises a per-workspace record of accounts that are missing from a member listing. note adds
 * the actors a given listing does not know and tells whether the record grew. From there an entry
 * can leave in two ways: settle removes what an earlier copy of the record held, and dropListed
 * compares the record with a fresh listing. The copy has to be taken before the read starts, so
 * that later notes survive it.
 */
#include <gtest/gtest.h>

#include "core/models/sharing/UnlistedWorkspaceMembers.hpp"
#include "support/SharedStoreFixture.hpp"

// The accounts a workspace's events named that its member listing did not: noted against
// one listing, answered for by a later one.
namespace dovede {
namespace unlisted_workspace_members_tests {

using namespace testing;

const UUID newcomer = *UUID::parse("00000000-0000-0000-0000-00000000000d");
const UUID another = *UUID::parse("00000000-0000-0000-0000-00000000000e");

TEST(UnlistedWorkspaceMembers, OnlyActorsTheListingLacksAreNoted) {
    const std::vector<SharedWorkspace> listing = {sharedTeamWorkspace()};
    UnlistedWorkspaceMembers unlisted;
    EXPECT_FALSE(unlisted.note(sharedWorkspaceID, listing, {viewerUser, teammateUser, projectOwnerUser}))
        << "members and the owner are known";
    EXPECT_TRUE(unlisted.empty());
    // One new actor is enough for true: teammateUser is listed and skipped, newcomer is added.
    EXPECT_TRUE(unlisted.note(sharedWorkspaceID, listing, {teammateUser, newcomer}));
    EXPECT_FALSE(unlisted.note(sharedWorkspaceID, listing, {newcomer})) << "already noted";
    EXPECT_TRUE(unlisted.contains(sharedWorkspaceID, newcomer));
    EXPECT_FALSE(unlisted.contains(sharedWorkspaceID, teammateUser));
    EXPECT_FALSE(unlisted.contains(otherWorkspaceID, newcomer));
    // A workspace the listing does not hold knows nobody.
    EXPECT_TRUE(unlisted.note(otherWorkspaceID, listing, {viewerUser}));
    EXPECT_TRUE(unlisted.contains(otherWorkspaceID, viewerUser));
}

TEST(UnlistedWorkspaceMembers, AListingReadAfterTheNoteSettlesOnlyWhatWasAskedAbout) {
    const std::vector<SharedWorkspace> listing = {sharedTeamWorkspace()};
    UnlistedWorkspaceMembers unlisted;
    unlisted.note(sharedWorkspaceID, listing, {newcomer});
    // A copy by value, so it holds newcomer but not the account noted next; settle below removes
    // exactly that difference.
    const UnlistedWorkspaceMembers asked = unlisted;
    // Noted while the read was on its way: that read cannot answer for it.
    unlisted.note(sharedWorkspaceID, listing, {another});
    unlisted.settle(asked);
    EXPECT_FALSE(unlisted.contains(sharedWorkspaceID, newcomer));
    EXPECT_TRUE(unlisted.contains(sharedWorkspaceID, another));
    const UnlistedWorkspaceMembers rest = unlisted;
    unlisted.settle(rest);
    EXPECT_TRUE(unlisted.empty());
}

TEST(UnlistedWorkspaceMembers, AnyListingDropsTheAccountsItNamesAndTheWorkspacesItLacks) {
    UnlistedWorkspaceMembers unlisted;
    // With an empty listing nobody is known, so both actors are noted without building a workspace
    // first.
    unlisted.note(sharedWorkspaceID, {}, {newcomer, another});
    unlisted.note(otherWorkspaceID, {}, {newcomer});

    SharedWorkspace joined = sharedTeamWorkspace();
    joined.members.push_back(sharedMember(newcomer, "new@example.com", "person.new"));
    unlisted.dropListed({joined});
    EXPECT_FALSE(unlisted.contains(sharedWorkspaceID, newcomer));
    EXPECT_TRUE(unlisted.contains(sharedWorkspaceID, another)) << "not named: still open";
    // A workspace without entries gives a null pointer, not an empty set, so callers must test the
    // result of of.
    EXPECT_EQ(unlisted.of(otherWorkspaceID), nullptr);

    unlisted.dropListed({});
    EXPECT_TRUE(unlisted.empty());
}

}  // namespace unlisted_workspace_members_tests
}  // namespace dovede
