/*
 * Builds display rows from pending invitations and words their expiry and acceptance. rows takes
 * the order from InboundInvitation::sortedByUrgency and fills one row per invitation, looking up a
 * project's name among the notifications and asking expiryPhrase for the time left. The current
 * time is passed in, so all rows of one call are measured against the same moment.
 */
#include "core/projections/settings/SettingsInvitationProjection.hpp"

#include <cmath>
#include "core/support/text/IsolatedText.hpp"

namespace dovede::SettingsInvitationProjection {

namespace {

constexpr const char* companyDetail =
    "Joining adds your name to this company's roster. It does not give them access to your projects, and it "
    "changes nothing in Dovede.";
// The leading space separates this from companyDetail, to which it is appended.
constexpr const char* linkedCompanyNote =
    " One of your teams is linked to this company — that link and this invitation are separate, and joining does "
    "not change your team membership.";

// The notice the server sent the invitee with the invitation names the project; the
// invitation itself carries only the address it was sent to.
std::optional<std::string> invitedProjectName(const SharedWorkspaceInvite& invite,
                                              const std::vector<SharedWorkspaceNotification>& notifications) {
    for (const auto& notification : notifications) {
        if (notification.type != "workspace_invite" || notification.workspaceID != invite.workspaceID) continue;
        const auto id = notification.payload.find("invite_id");
        const auto name = notification.payload.find("workspace_name");
        // A notice lacking either entry, or with an empty name, is passed over rather than ending
        // the search, so a later notice of the same invitation can still supply the name.
        if (id == notification.payload.end() || name == notification.payload.end() || name->second.empty()) continue;
        // The id is compared as a parsed UUID, not as text; one that does not parse simply fails
        // to match.
        if (const auto parsed = UUID::parse(id->second); parsed && *parsed == invite.id) return name->second;
    }
    return std::nullopt;
}

}  // namespace

std::string expiryPhrase(Instant until, Instant now) {
    const std::int64_t micros = until.microsecondsSinceEpoch - now.microsecondsSinceEpoch;
    // The expiry instant itself already counts as expired.
    if (micros <= 0) return "Expired";
    // Integer division drops the part day, so 23 hours left gives 0 and reads as today, while 47
    // hours gives 1 and reads as tomorrow.
    const std::int64_t days = micros / (86'400LL * 1'000'000LL);
    if (days == 0) return "Expires today";
    if (days == 1) return "Expires tomorrow";
    // From two days on the count is the nearest whole day: dropping the fraction would read a
    // 14-day invitation as "Expires in 13 days" minutes after it was sent.
    const std::int64_t microsPerDay = 86'400LL * 1'000'000LL;
    // Adding half a day before dividing rounds to the nearest day: 2 days 11 hours gives 2, and 2
    // days 12 hours gives 3. The returns above leave at least two full days here, so the plural is
    // right.
    const std::int64_t nearest = (micros + microsPerDay / 2) / microsPerDay;
    return "Expires in " + std::to_string(nearest) + " days";
}

std::vector<InvitationRow> rows(const std::vector<InboundInvitation>& invitations, Instant now,
                                const std::set<UUID>& linkedCompanyIDs,
                                const std::vector<SharedWorkspaceNotification>& notifications) {
    std::vector<InvitationRow> made;
    for (const auto& invitation : InboundInvitation::sortedByUrgency(invitations)) {
        InvitationRow row;
        row.id = invitation.id();
        row.source = invitation;
        if (const auto* invite = invitation.projectInvite()) {
            row.kind = InvitationRow::Kind::project;
            row.title = IsolatedText::isolated(invitedProjectName(*invite, notifications).value_or(invite->invitedEmail));
            row.detail = "Invited to a shared project. " + expiryPhrase(invite->expiresAt, now) + ".";
            row.acceptTitle = "Accept";
        } else if (const auto* company = invitation.companyInvitation()) {
            row.kind = InvitationRow::Kind::company;
            row.title = IsolatedText::isolated(company->companyName);
            row.detail = companyDetail;
            // The link to a team changes only the explanation; the row's kind, title and accept
            // label stay the same.
            if (linkedCompanyIDs.contains(company->companyID)) row.detail += linkedCompanyNote;
            row.acceptTitle = "Join";
        }
        made.push_back(std::move(row));
    }
    return made;
}

std::optional<std::string> acceptanceNotice(const InvitationAcceptOutcome& outcome) {
    if (const auto* accepted = std::get_if<InvitationAcceptOutcome::Accepted>(&outcome.value)) {
        // Both sentences are for an accepted invitation; the flag tells whether a project became
        // active through it. Other outcomes fall through to no notice.
        if (accepted->activatedProject) {
            return "You're in. That project is now your active one — open the Tasks tab to see it.";
        }
        return "Joined. Your name is on that company's roster; nothing else changed.";
    }
    return std::nullopt;
}

}  // namespace dovede::SettingsInvitationProjection
