/*
 * Checks how pending invitations become rows in the settings. rows takes project and company
 * invitations together, sorts them by expiry, and gives each a title, a detail sentence and a
 * button label that depend on its kind. Titles of project invitations come from a matching server
 * notice if there is one. Times are measured against a fixed instant that is passed in, so the
 * phrases don't depend on the clock.
 */
#include <gtest/gtest.h>

#include "core/projections/settings/SettingsInvitationProjection.hpp"

namespace dovede {
namespace settings_invitation_projection_tests {

const Instant now = Instant::fromUnixSeconds(std::int64_t{1'800'000'000});

// Hours may be negative, which gives an invitation that has already expired. The workspace id
// keeps its default, so notices meant to match must read it from the invite.
InboundInvitation projectInvite(const char* id, double hoursLeft) {
    SharedWorkspaceInvite invite;
    invite.id = *UUID::parse(id);
    invite.invitedEmail = "ann@example.com";
    invite.status = "pending";
    invite.expiresAt = now.addingSeconds(hoursLeft * 3600);
    return InboundInvitation::project(invite);
}

// The company name contains markup characters, to show that they reach the title unchanged.
InboundInvitation companyInvitation(const char* id, const UUID& company, double hoursLeft) {
    YondelCompanyInvitation invitation;
    invitation.id = *UUID::parse(id);
    invitation.companyID = company;
    invitation.companyName = "Acme & <Sons>";
    invitation.expiresAt = now.addingSeconds(hoursLeft * 3600);
    return InboundInvitation::company(invitation);
}

TEST(SettingsInvitationProjection, ExpiryIsCountedInWhole24HourPeriodsAndFromTwoDaysToTheNearest) {
    // At zero or below the phrase is "Expired", and one second (1.0 / 3600 hours) already counts
    // as today. Below 48 hours whole periods count, so 47 is still tomorrow. From there on it
    // rounds to the nearest day: 59.9 hours are just under 2.5 days and give 2, 60 hours are
    // exactly 2.5 and give 3, and 13.99 days give 14.
    const std::vector<std::pair<double, std::string>> cases = {
        {-1, "Expired"},          {0, "Expired"},           {1.0 / 3600, "Expires today"},
        {23, "Expires today"},    {30, "Expires tomorrow"}, {47, "Expires tomorrow"},
        {48, "Expires in 2 days"}, {24 * 9 + 5, "Expires in 9 days"},
        // Minutes after a 14-day invitation was sent it still reads 14 days.
        {24 * 14 - 0.25, "Expires in 14 days"}, {59.9, "Expires in 2 days"}, {60, "Expires in 3 days"},
    };
    for (const auto& [hours, phrase] : cases) {
        SCOPED_TRACE(hours);
        EXPECT_EQ(SettingsInvitationProjection::expiryPhrase(now.addingSeconds(hours * 3600), now), phrase);
    }
}

// A project invitation is titled with the project the server's notice of it names, never
// with the invitee's own address when a name is known.
TEST(SettingsInvitationProjection, AProjectInvitationIsTitledWithTheProjectItsNoticeNames) {
    const auto invitation = projectInvite("00000000-0000-0000-0000-000000000001", 30);
    const auto& invite = *invitation.projectInvite();
    // Builds a notice with every matching field open to change, so each case below can break a
    // single one of them.
    const auto notice = [&](std::string type, std::string inviteID, std::string name, UUID workspace) {
        SharedWorkspaceNotification made;
        made.workspaceID = workspace;
        made.type = std::move(type);
        made.payload = {{"invite_id", std::move(inviteID)}, {"workspace_name", std::move(name)}};
        return made;
    };
    const std::string id = invite.id.lowercaseString();
    const UUID elsewhere = *UUID::parse("00000000-0000-0000-0000-0000000000e1");
    struct Case {
        const char* name;
        std::vector<SharedWorkspaceNotification> notifications;
        std::string title;
    };
    // A notice counts if its type, its invitation id in either letter case and its workspace all
    // match and its name is not empty. If one of these fails, the title falls back to the invited
    // address.
    const std::vector<Case> cases = {
        {"no notice", {}, "ann@example.com"},
        {"its notice", {notice("workspace_invite", id, "Launch", invite.workspaceID)}, "Launch"},
        {"its notice, the id in upper case", {notice("workspace_invite", invite.id.uuidString(), "Launch", invite.workspaceID)},
         "Launch"},
        {"another invitation's notice",
         {notice("workspace_invite", "00000000-0000-0000-0000-000000000009", "Other", invite.workspaceID)},
         "ann@example.com"},
        {"another kind of notice", {notice("invite_accepted", id, "Launch", invite.workspaceID)}, "ann@example.com"},
        {"a notice about another workspace", {notice("workspace_invite", id, "Launch", elsewhere)}, "ann@example.com"},
        {"a notice without a name", {notice("workspace_invite", id, "", invite.workspaceID)}, "ann@example.com"},
        // Reversed text cannot read as another name, and controls never draw as boxes.
        {"a name with a right-to-left override",
         {notice("workspace_invite", id, "\u202Ehcnual", invite.workspaceID)},
         "[U+202E]hcnual"},
        {"a name with control characters", {notice("workspace_invite", id, "Lau\tnch\n\x07", invite.workspaceID)},
         "Lau[U+0009]nch[U+000A][U+0007]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = SettingsInvitationProjection::rows({invitation}, now, {}, c.notifications);
        // Guards the access to the first row below.
        ASSERT_EQ(rows.size(), 1u);
        // In an isolate of its own: the sentence around it keeps its order.
        EXPECT_EQ(rows[0].title, "\u2068" + c.title + "\u2069");
        // The 30 hours given above fall into the second 24-hour period, so every case reads
        // "tomorrow", whatever its title.
        EXPECT_EQ(rows[0].detail, "Invited to a shared project. Expires tomorrow.");
        EXPECT_EQ(InvitationRow::chipTitle(rows[0].kind), "Project");
    }
}

TEST(SettingsInvitationProjection, RowsComeInUrgencyOrderWithTheirKindsWording) {
    const UUID linked = *UUID::parse("00000000-0000-0000-0000-0000000000c1");
    const UUID unlinked = *UUID::parse("00000000-0000-0000-0000-0000000000c2");
    // The expected order is by time left: -5 hours, then the two with 2 hours, then 30. These two
    // keep their input order, which is also the order of their ids. Just the first company is in
    // the linked set.
    const auto rows = SettingsInvitationProjection::rows(
        {projectInvite("00000000-0000-0000-0000-000000000001", 30),
         companyInvitation("00000000-0000-0000-0000-000000000002", linked, 2),
         projectInvite("00000000-0000-0000-0000-000000000003", -5),
         companyInvitation("00000000-0000-0000-0000-000000000004", unlinked, 2)},
        now, {linked});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].detail, "Invited to a shared project. Expired.");
    EXPECT_EQ(rows[0].acceptTitle, "Accept");
    EXPECT_EQ(rows[1].kind, InvitationRow::Kind::company);
    EXPECT_EQ(rows[1].title, "\u2068Acme & <Sons>\u2069");
    EXPECT_EQ(rows[1].acceptTitle, "Join");
    // The sentence about the linked team appears because this company's id is in the set passed
    // in. The other company row below has the same text without it.
    EXPECT_EQ(rows[1].detail,
              "Joining adds your name to this company's roster. It does not give them access to your projects, and it "
              "changes nothing in Dovede. One of your teams is linked to this company — that link and this invitation "
              "are separate, and joining does not change your team membership.");
    EXPECT_EQ(rows[2].id, *UUID::parse("00000000-0000-0000-0000-000000000004"));
    EXPECT_EQ(rows[2].detail,
              "Joining adds your name to this company's roster. It does not give them access to your projects, and it "
              "changes nothing in Dovede.");
    EXPECT_EQ(rows[3].detail, "Invited to a shared project. Expires tomorrow.");
    EXPECT_EQ(InvitationRow::chipTitle(rows[3].kind), "Project");
    EXPECT_TRUE(SettingsInvitationProjection::rows({}, now, {linked}).empty());

    // An accepted company invitation gets a closing sentence, while a failure yields no notice
    // here, not even its own message.
    EXPECT_EQ(SettingsInvitationProjection::acceptanceNotice(InvitationAcceptOutcome::accepted(false)),
              "Joined. Your name is on that company's roster; nothing else changed.");
    EXPECT_EQ(SettingsInvitationProjection::acceptanceNotice(InvitationAcceptOutcome::failed("No")), std::nullopt);
}

}  // namespace settings_invitation_projection_tests
}  // namespace dovede
