/*
 * Checks how a shared team becomes what its card shows: member rows, whether the viewer may leave,
 * the summary and invitation lines, the company link, and the list of visible teams. Each test
 * builds teams with the small builders below, hands them to TeamCardProjection, with a viewer's id
 * or a locale where the call takes one, and compares the flags and sentences that come back. The
 * viewer's role is held twice, as the team's own role and in her entry among the members, so the
 * tests that judge flags set both to agree. Where only wording matters, members are random or left
 * out.
 */
#include <gtest/gtest.h>

#include "core/projections/teams/TeamCardProjection.hpp"

namespace dovede {
namespace team_card_projection_tests {

// The text must be a well-formed UUID, since the parse result is dereferenced directly. The
// constants below call this while the program starts, before a test runs.
UUID uuid(const char* text) { return *UUID::parse(text); }

const UUID viewer = uuid("00000000-0000-0000-0000-0000000000a1");
const UUID other = uuid("00000000-0000-0000-0000-0000000000b2");
const UUID third = uuid("00000000-0000-0000-0000-0000000000c3");

// One id serves as both the entry's id and its userID, so a row can be matched to the viewer or
// another person by the constant alone.
SharedTeamMember teamMember(const UUID& user, std::string email, std::optional<std::string> name,
                            SharedWorkspaceRole role) {
    SharedTeamMember made;
    made.id = user;
    made.userID = user;
    made.email = std::move(email);
    made.displayName = std::move(name);
    made.role = role;
    return made;
}

// viewerRole is stored as given and is not derived from the members, so a caller that wants the
// two to agree must pass both. The project ids are random because only their number is compared.
SharedTeam team(std::vector<SharedTeamMember> members, SharedWorkspaceRole viewerRole, std::size_t projects = 0) {
    SharedTeam made;
    made.id = uuid("00000000-0000-0000-0000-000000000100");
    made.name = "Design";
    made.role = viewerRole;
    made.members = std::move(members);
    for (std::size_t i = 0; i < projects; ++i) made.workspaceIDs.push_back(UUID::random());
    return made;
}

constexpr auto owner = SharedWorkspaceRole::owner;
constexpr auto member = SharedWorkspaceRole::member;

TEST(TeamCardProjection, RowsAndLeavingFollowTheViewersRoleAndTheOwnerCount) {
    // A sole owner who is the viewer.
    auto sole = team({teamMember(other, "amy@example.com", "Amy", member),
                      teamMember(viewer, "vee@example.com", "Vee", owner)},
                     owner);
    // Amy is first in the input and first by label, so finding the viewer in row 0 shows that
    // ownership outranks the label.
    auto rows = TeamCardProjection::memberRows(sole, viewer, "en_US");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].userID, viewer) << "owners first even when a member's label sorts before";
    EXPECT_TRUE(rows[0].isOwner && rows[0].isViewer && rows[0].viewerMayManage);
    // She may manage the team, yet her own row cannot be demoted: that would leave the team with
    // no owner. The notice below explains this, while Amy's row, a plain member's, has none.
    EXPECT_FALSE(rows[0].mayDemote);
    EXPECT_EQ(rows[0].displayLabel(), "Vee (you)");
    EXPECT_EQ(rows[0].soleOwnerNotice(), "Sole owner. Someone else must be promoted before this can change.");
    EXPECT_TRUE(rows[1].mayDemote);
    EXPECT_EQ(rows[1].soleOwnerNotice(), std::nullopt);
    auto leave = TeamCardProjection::leaveAffordance(sole, viewer);
    EXPECT_FALSE(leave.isEnabled);
    EXPECT_EQ(leave.disabledReason, std::string(TeamCardProjection::lastOwnerLeaveNotice));

    // The same team once the other member was made owner.
    sole.members[0].role = owner;
    // Rows are built again because the promotion was made on the team. Its member list keeps input
    // order, so index 0 there is Amy, although row 0 above was Vee. With two owners, either may be
    // demoted and the viewer may leave.
    rows = TeamCardProjection::memberRows(sole, viewer, "en_US");
    EXPECT_TRUE(rows[0].mayDemote && rows[1].mayDemote);
    EXPECT_EQ(rows[0].soleOwnerNotice(), std::nullopt);
    EXPECT_EQ(rows[1].soleOwnerNotice(), std::nullopt);
    EXPECT_TRUE(TeamCardProjection::leaveAffordance(sole, viewer).isEnabled);

    // A plain member of a team with one owner may leave; no row carries a notice.
    const auto plain = team({teamMember(other, "amy@example.com", "Amy", owner),
                             teamMember(viewer, "vee@example.com", "Vee", member)},
                            member);
    // Amy is the sole owner here too, but her row has no notice: it is shown only to a viewer who
    // may manage the team.
    for (const auto& row : TeamCardProjection::memberRows(plain, viewer, "en_US")) {
        EXPECT_FALSE(row.viewerMayManage);
        EXPECT_EQ(row.soleOwnerNotice(), std::nullopt);
    }
    EXPECT_TRUE(TeamCardProjection::leaveAffordance(plain, viewer).isEnabled);

    // With no known viewer nothing is the viewer's and leaving waits.
    for (const auto& row : TeamCardProjection::memberRows(plain, std::nullopt, "en_US")) EXPECT_FALSE(row.isViewer);
    // The same team lets a known member leave, so the refusal here comes from the missing viewer
    // alone and has its own reason, distinct from the last-owner notice.
    const auto unknown = TeamCardProjection::leaveAffordance(plain, std::nullopt);
    EXPECT_FALSE(unknown.isEnabled);
    EXPECT_EQ(unknown.disabledReason, "Checking your account — try again in a moment.");
}

TEST(TeamCardProjection, LabelsFallBackToTheAddressOnlyForBlankNames) {
    // All three are plain members, so the label alone decides their order. A missing name and one
    // made of a space, a tab and a no-break space both give way to the address, while "  Cy  "
    // counts as a name and keeps its spaces in the label.
    const auto labelled = team({teamMember(viewer, "a@example.com", std::nullopt, member),
                                teamMember(other, "b@example.com", " \t\u00A0", member),
                                teamMember(third, "c@example.com", "  Cy  ", member)},
                               member);
    const auto rows = TeamCardProjection::memberRows(labelled, viewer, "en_US");
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(row.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"  Cy  ", "a@example.com", "b@example.com"}));
}

TEST(TeamCardProjection, SummaryLeaveWordingAndPendingLines) {
    struct Case {
        std::size_t projects;
        std::size_t members;
        std::string summary;
        std::string message;
    };
    // Counts of 0, 1 and 3 projects cover the separate wording for none, the singular and the
    // plural. With none, the message speaks of what the team may own later instead of naming a
    // count.
    const std::vector<Case> cases = {
        {0, 2, "0 projects · 2 people",
         "You will lose access to anything it owns later. You can be invited back, but you cannot undo this yourself."},
        {1, 1, "1 project · 1 person",
         "You will lose access to its 1 project. You can be invited back, but you cannot undo this yourself."},
        {3, 1, "3 projects · 1 person",
         "You will lose access to its 3 projects. You can be invited back, but you cannot undo this yourself."},
    };
    for (const auto& c : cases) {
        std::vector<SharedTeamMember> members;
        for (std::size_t i = 0; i < c.members; ++i) members.push_back(teamMember(UUID::random(), "x@y.z", "X", owner));
        const auto shown = team(members, owner, c.projects);
        EXPECT_EQ(TeamCardProjection::summaryLine(shown), c.summary);
        // The viewer is not among the random members. The confirmation texts do not need her
        // there, as they follow the project count and the team's name.
        const auto leave = TeamCardProjection::leaveAffordance(shown, viewer);
        EXPECT_EQ(leave.confirmMessage, c.message);
        // U+2068 and U+2069 isolate the team's name, so a name written right to left cannot
        // reorder the words and the question mark around it.
        EXPECT_EQ(leave.confirmTitle, "Leave \u2068Design\u2069?");
        EXPECT_EQ(leave.confirmActionTitle, "Leave team");
    }

    auto invited = team({}, owner);
    EXPECT_EQ(TeamCardProjection::pendingInvitesLine(invited), std::nullopt);
    // Two of the four statuses are pending, so the line counts 2. The first entry is one of those,
    // and erasing it leaves 1 and the singular wording. With no invitations there is no line at
    // all.
    for (const char* status : {"pending", "accepted", "pending", "revoked"}) {
        SharedTeamInvite invite;
        invite.status = status;
        invited.invites.push_back(invite);
    }
    EXPECT_EQ(TeamCardProjection::pendingInvitesLine(invited), "2 pending invitations");
    invited.invites.erase(invited.invites.begin());
    EXPECT_EQ(TeamCardProjection::pendingInvitesLine(invited), "1 pending invitation");
}

TEST(TeamCardProjection, TheCompanyLinkByStateAndRole) {
    const SharedTeamCompanyLink named{uuid("00000000-0000-0000-0000-0000000000d4"), "Acme", Instant{}};
    const SharedTeamCompanyLink unnamed{named.companyID, std::string(), Instant{}};
    struct Case {
        const char* name;
        CompanyLinkState link;
        SharedWorkspaceRole role;
        CompanyLinkAffordance expected;
    };
    // An owner is offered an action only when the link's state is known: unlink when linked, link
    // when not. An unreadable link is a plain fact for both roles, worded like a link without a
    // name. A member never gets an action, and sees nothing when there is no link.
    const std::vector<Case> cases = {
        {"linked, owner", CompanyLinkState::linked(named), owner,
         CompanyLinkAffordance::offerUnlink("Linked to Acme in Yondel.")},
        {"linked, member", CompanyLinkState::linked(named), member,
         CompanyLinkAffordance::fact("Linked to Acme in Yondel.")},
        {"linked without a name", CompanyLinkState::linked(unnamed), member,
         CompanyLinkAffordance::fact("Linked to a company in Yondel.")},
        {"not linked, owner", CompanyLinkState::unlinked(), owner,
         CompanyLinkAffordance::offerLink(
             "A label shared with Yondel. Linking doesn't move projects or change who can see what.",
             "Link this team to the company you manage in Yondel")},
        {"not linked, member", CompanyLinkState::unlinked(), member, CompanyLinkAffordance::hidden()},
        {"unreadable, owner", CompanyLinkState::unreadable(), owner,
         CompanyLinkAffordance::fact("Linked to a company in Yondel.")},
        {"unreadable, member", CompanyLinkState::unreadable(), member,
         CompanyLinkAffordance::fact("Linked to a company in Yondel.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The team has no members, so the affordance must come from the team's own role and link
        // state.
        auto shown = team({}, c.role);
        shown.companyLink = c.link;
        EXPECT_EQ(TeamCardProjection::companyLinkAffordance(shown), c.expected);
    }
}

TEST(TeamCardProjection, VisibleTeamsDropTheDeletedAndOrderEqualNamesById) {
    // Deletion is marked by deletedAt being set; a default instant is enough.
    auto make = [](const char* id, const char* name, bool deleted = false) {
        SharedTeam made;
        made.id = uuid(id);
        made.name = name;
        if (deleted) made.deletedAt = Instant{};
        return made;
    };
    const auto visible = TeamCardProjection::visibleTeams(
        {make("00000000-0000-0000-0000-00000000000b", "design"), make("00000000-0000-0000-0000-000000000001", "Zeta"),
         make("00000000-0000-0000-0000-00000000000a", "Design"),
         make("00000000-0000-0000-0000-000000000002", "Alpha", true)},
        "en_US");
    std::vector<std::string> ids;
    for (const auto& t : visible) ids.push_back(t.id.uuidString());
    // The two spellings of "design" count as equal, so the id ending in A goes before the one
    // ending in B despite the input order. "Zeta" has the lowest id of those left and still comes
    // last, since names are compared first. The ids are expected in capitals because uuidString
    // writes them so.
    EXPECT_EQ(ids, (std::vector<std::string>{"00000000-0000-0000-0000-00000000000A",
                                             "00000000-0000-0000-0000-00000000000B",
                                             "00000000-0000-0000-0000-000000000001"}));
}

}  // namespace team_card_projection_tests
}  // namespace dovede
