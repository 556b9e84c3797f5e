#include "core/projections/settings/SettingsInvitationProjection.hpp"

#include <cmath>

namespace dovede::SettingsInvitationProjection {

namespace {

constexpr const char* companyDetail =
    "Joining adds your name to this company's roster. It does not give them access to your projects, and it "
    "changes nothing in Dovede.";
constexpr const char* linkedCompanyNote =
    " One of your teams is linked to this company — that link and this invitation are separate, and joining does "
    "not change your team membership.";

}  // namespace

std::string expiryPhrase(Instant until, Instant now) {
    const std::int64_t micros = until.microsecondsSinceEpoch - now.microsecondsSinceEpoch;
    if (micros <= 0) return "Expired";
    const std::int64_t days = micros / (86'400LL * 1'000'000LL);
    if (days == 0) return "Expires today";
    if (days == 1) return "Expires tomorrow";
    return "Expires in " + std::to_string(days) + " days";
}

std::vector<InvitationRow> rows(const std::vector<InboundInvitation>& invitations, Instant now,
                                const std::set<UUID>& linkedCompanyIDs) {
    std::vector<InvitationRow> made;
    for (const auto& invitation : InboundInvitation::sortedByUrgency(invitations)) {
        InvitationRow row;
        row.id = invitation.id();
        row.source = invitation;
        if (const auto* invite = invitation.projectInvite()) {
            row.kind = InvitationRow::Kind::project;
            row.title = invite->invitedEmail;
            row.detail = "Invited to a shared project. " + expiryPhrase(invite->expiresAt, now) + ".";
            row.acceptTitle = "Accept";
        } else if (const auto* company = invitation.companyInvitation()) {
            row.kind = InvitationRow::Kind::company;
            row.title = company->companyName;
            row.detail = companyDetail;
            if (linkedCompanyIDs.contains(company->companyID)) row.detail += linkedCompanyNote;
            row.acceptTitle = "Join";
        }
        made.push_back(std::move(row));
    }
    return made;
}

std::optional<std::string> acceptanceNotice(const InvitationAcceptOutcome& outcome) {
    if (const auto* accepted = std::get_if<InvitationAcceptOutcome::Accepted>(&outcome.value)) {
        if (accepted->activatedProject) {
            return "You're in. That project is now your active one — open the Tasks tab to see it.";
        }
        return "Joined. Your name is on that company's roster; nothing else changed.";
    }
    return std::nullopt;
}

}  // namespace dovede::SettingsInvitationProjection
