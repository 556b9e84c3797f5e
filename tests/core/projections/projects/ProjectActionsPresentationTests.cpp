/*
 * Checks what a shared project's screens offer and say: which actions a role gets, which are
 * disabled and with what reason, who may invite or restore, and when a project may be created or
 * deleted. Small builders make members and workspaces with predictable IDs, and the tests hand
 * these to the presentation functions and compare plain values. The viewer is passed on its own as
 * an optional ID, user 1 when known.
 */
#include <gtest/gtest.h>

#include "core/projections/projects/ProjectActionsPresentation.hpp"

namespace dovede {
namespace project_actions_presentation_tests {

using Kind = ProjectActionItem::Kind;

// Writes n, zero-padded to 12 digits, into the last group: uuid(9) ends in 000000000009. The
// buffer takes 36 characters and the closing null. The parse result is dereferenced unchecked, so
// n must not be negative, as a minus sign would land among the digits.
UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

// The member's own ID is the user number plus 100, so member(1) has ID 101 and user ID 1. A lookup
// that mixes up the two IDs finds nothing.
SharedWorkspaceMember member(int user, SharedWorkspaceRole role = SharedWorkspaceRole::member) {
    SharedWorkspaceMember made;
    made.id = uuid(100 + user);
    made.userID = uuid(user);
    made.role = role;
    return made;
}

// The role is the viewer's and is set apart from the member list, so a case must keep the two in
// step by itself.
SharedWorkspace project(SharedWorkspaceRole role, std::vector<SharedWorkspaceMember> members) {
    SharedWorkspace made;
    made.id = uuid(9);
    made.name = "Roadmap";
    made.role = role;
    made.members = std::move(members);
    return made;
}

// Read from the presentation's constants, so rewording these two reasons leaves the cases
// standing. The other two reasons are spelled out and pin their text.
const std::string notHere(ProjectActionsPresentation::notHereReason);
const std::string inviteFirst(ProjectActionsPresentation::inviteFirstReason);

// A disabled item without a reason is expected here just while work is going on.
ProjectActionItem item(Kind kind, bool enabled, std::optional<std::string> reason = std::nullopt) {
    return {kind, enabled, std::move(reason)};
}

TEST(ProjectActionsPresentation, ActionsByRoleLocalCopyAndWork) {
    const auto owner = SharedWorkspaceRole::owner;
    const auto viewer = std::optional<UUID>(uuid(1));
    auto teamOwned = project(SharedWorkspaceRole::member, {member(1), member(2, owner)});
    teamOwned.ownerTeam = SharedWorkspaceOwnerTeam{uuid(70), "Ops", TeamCreationPolicy::owners,
                                                   SharedWorkspaceRole::member};
    // Differs from teamOwned in the viewer's role in the owning team alone. That adds the move to
    // the expected list, while leaving stays closed in both.
    auto teamOwnedByViewer = teamOwned;
    teamOwnedByViewer.ownerTeam->role = owner;
    const std::string teamLeave =
        "You have access to this project through the team that owns it. Leave the team to give it up.";
    struct Case {
        const char* name;
        SharedWorkspace workspace;
        std::optional<UUID> viewer;
        bool local;
        bool working;
        ProjectActions expected;
    };
    // An expected value is one item followed by a list, and in these cases the single item equals
    // the last of the list. A missing local copy overrides the other reasons. While work is going
    // on items are disabled without a reason, unless they had one of their own: for a lone owner
    // the transfer still gives inviteFirst.
    const std::vector<Case> cases{
        {"owner with others", project(owner, {member(1, owner), member(2)}), viewer, true, false,
         {item(Kind::remove, true), {item(Kind::transfer, true), item(Kind::move, true), item(Kind::remove, true)}}},
        {"owner, server only: not here wins over the move's reason",
         project(owner, {member(1, owner), member(2)}), std::nullopt, false, false,
         {item(Kind::remove, false, notHere),
          {item(Kind::transfer, false, notHere), item(Kind::move, false, notHere), item(Kind::remove, false, notHere)}}},
        {"owner alone", project(owner, {member(1, owner)}), viewer, true, false,
         {item(Kind::remove, true), {item(Kind::transfer, false, inviteFirst), item(Kind::move, true), item(Kind::remove, true)}}},
        {"owner, viewer unknown", project(owner, {member(1, owner), member(2)}), std::nullopt, true, false,
         {item(Kind::remove, true),
          {item(Kind::transfer, false, inviteFirst),
           item(Kind::move, false, "Checking your account \u2014 try again in a moment."), item(Kind::remove, true)}}},
        {"owner while working keeps only real reasons", project(owner, {member(1, owner)}), viewer, true, true,
         {item(Kind::remove, false), {item(Kind::transfer, false, inviteFirst), item(Kind::move, false), item(Kind::remove, false)}}},
        {"member of a personal project", project(SharedWorkspaceRole::member, {member(1), member(2, owner)}), viewer,
         true, false, {item(Kind::leave, true), {item(Kind::leave, true)}}},
        {"member of a team project", teamOwned, viewer, true, false,
         {item(Kind::leave, false, teamLeave), {item(Kind::leave, false, teamLeave)}}},
        {"member owning the team may move", teamOwnedByViewer, viewer, true, false,
         {item(Kind::leave, false, teamLeave), {item(Kind::move, true), item(Kind::leave, false, teamLeave)}}},
        {"member, server only", project(SharedWorkspaceRole::member, {member(1)}), viewer, false, false,
         {item(Kind::leave, false, notHere), {item(Kind::leave, false, notHere)}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectActionsPresentation::actions(c.workspace, c.viewer, c.local, c.working), c.expected) << c.name;
    }
}

TEST(ProjectActionsPresentation, TitlesEndInOneEllipsis) {
    EXPECT_EQ(ProjectActionItem::title(Kind::transfer), "Transfer Ownership\u2026");
    EXPECT_EQ(ProjectActionItem::title(Kind::move), "Move to a Team\u2026");
    EXPECT_EQ(ProjectActionItem::title(Kind::remove), "Delete Project\u2026");
    EXPECT_EQ(ProjectActionItem::title(Kind::leave), "Leave Project\u2026");
    EXPECT_TRUE(item(Kind::remove, true).isDestructive());
    EXPECT_FALSE(item(Kind::move, true).isDestructive());
}

TEST(ProjectActionsPresentation, TypedNameMatch) {
    struct Case {
        const char* typed;
        bool matches;
    };
    for (const Case& c : std::vector<Case>{{"Roadmap", true},
                                           {"  rOADMAP\n", true},
                                           {"Roadmap.", false},
                                           {"Road map", false},
                                           {"", false}}) {
        EXPECT_EQ(ProjectActionsPresentation::deleteConfirmationMatches(c.typed, "Roadmap"), c.matches) << c.typed;
    }
    // The trimming applies to what was typed. The project's own name keeps its trailing space, so
    // the two differ.
    EXPECT_FALSE(ProjectActionsPresentation::deleteConfirmationMatches("Roadmap", "Roadmap "));
}

TEST(ProjectMembersPresentation, RolesPendingAndTheInviteAddress) {
    const auto viewer = std::optional<UUID>(uuid(1));
    // A match between the viewer and the member's user ID gives "You" ahead of the role, even for
    // an owner. Without a viewer the role title is used.
    EXPECT_EQ(ProjectMembersPresentation::roleTitle(member(1, SharedWorkspaceRole::owner), viewer), "You");
    EXPECT_EQ(ProjectMembersPresentation::roleTitle(member(1), viewer), "You");
    EXPECT_EQ(ProjectMembersPresentation::roleTitle(member(1), std::nullopt), "Member");
    EXPECT_EQ(ProjectMembersPresentation::roleTitle(member(2, SharedWorkspaceRole::owner), viewer), "Owner");

    auto shared = project(SharedWorkspaceRole::owner, {});
    // Status is compared with its case: of the four invites "Pending" and "accepted" drop out and
    // two remain.
    for (const char* status : {"pending", "Pending", "accepted", "pending"}) {
        SharedWorkspaceInvite invite;
        invite.status = status;
        invite.invitedEmail = std::string(status) + "@x";
        shared.invites.push_back(invite);
    }
    const auto pending = ProjectMembersPresentation::pendingInvites(shared);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].invitedEmail, "pending@x");
    EXPECT_TRUE(ProjectMembersPresentation::offersInvite(shared));
    shared.role = SharedWorkspaceRole::member;
    EXPECT_FALSE(ProjectMembersPresentation::offersInvite(shared));
    // Put back to owner first, so the next refusal comes from the deletion and not from the role.
    shared.role = SharedWorkspaceRole::owner;
    shared.deletedAt = Instant::fromUnixSeconds(std::int64_t{1});
    EXPECT_FALSE(ProjectMembersPresentation::offersInvite(shared));

    EXPECT_EQ(ProjectMembersPresentation::inviteAddress("  b@example.com \n"), "b@example.com");
    EXPECT_TRUE(ProjectMembersPresentation::canSendInvite("  b@example.com ", false));
    EXPECT_FALSE(ProjectMembersPresentation::canSendInvite("b@example.com", true));
    EXPECT_FALSE(ProjectMembersPresentation::canSendInvite("b.example.com", false));
}

TEST(RecentlyDeletedPresentation, WhoMayRestore) {
    // The arguments are ownership and a local copy, in that order; each refusal is shown with the
    // other condition met.
    EXPECT_EQ(RecentlyDeletedPresentation::restore(false, true),
              RecentlyDeletedRestore::noting("Only its owner can restore it."));
    EXPECT_EQ(RecentlyDeletedPresentation::restore(true, false),
              RecentlyDeletedRestore::noting("Restore it on a computer that has it."));
    EXPECT_TRUE(RecentlyDeletedPresentation::restore(true, true).offersRestore());
}

TEST(CreateProjectPresentation, EnablingRequestAndTitles) {
    using Request = CreateProjectPresentation::Request;
    // A blank name is refused, and either flag alone refuses a good one.
    EXPECT_FALSE(CreateProjectPresentation::canCreate("   ", false, false));
    EXPECT_FALSE(CreateProjectPresentation::canCreate("Plan", true, false));
    EXPECT_FALSE(CreateProjectPresentation::canCreate("Plan", false, true));
    EXPECT_TRUE(CreateProjectPresentation::canCreate(" Plan ", false, false));
    // The first flag is looked at before the second: false gives nothing even when the second is
    // set.
    EXPECT_EQ(CreateProjectPresentation::request(false, true), Request::nothing);
    EXPECT_EQ(CreateProjectPresentation::request(true, true), Request::confirmAgents);
    EXPECT_EQ(CreateProjectPresentation::request(true, false), Request::create);
    // Work in progress decides the title before the board mode does.
    EXPECT_EQ(CreateProjectPresentation::createTitle(ProjectBoardMode::collective, true), "Creating");
    EXPECT_EQ(CreateProjectPresentation::createTitle(ProjectBoardMode::collective, false), "Create Collective Project");
    EXPECT_EQ(CreateProjectPresentation::createTitle(ProjectBoardMode::personal, false), "Create Project");
    EXPECT_EQ(CreateProjectPresentation::dismissTitle(true), "Done");
    EXPECT_EQ(CreateProjectPresentation::dismissTitle(false), "Cancel");
}

}  // namespace project_actions_presentation_tests
}  // namespace dovede
