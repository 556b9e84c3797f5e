#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspaceNotification.hpp"
#include "core/models/teams/InvitationAcceptOutcome.hpp"
#include "core/models/teams/InvitationRow.hpp"
#include "core/support/time/Instant.hpp"

// The invitations waiting for the signed-in user as rows, project and company invitations
// together in urgency order, with how soon each lapses and the notice after an acceptance.
namespace dovede::SettingsInvitationProjection {

// `linkedCompanyIDs`: the companies one of the user's teams is linked to. A project
// invitation is titled with the project's name when one of `notifications` (the server's
// notice of that invitation) names it, and with the invited address otherwise. A title comes
// from the server: it sits in an isolate with its controls written out, so that reversed
// text cannot pass for another project's name.
std::vector<InvitationRow> rows(const std::vector<InboundInvitation>& invitations, Instant now,
                                const std::set<UUID>& linkedCompanyIDs,
                                const std::vector<SharedWorkspaceNotification>& notifications = {});
// "Expired", "Expires today", "Expires tomorrow" or "Expires in 3 days", by whole 24-hour
// periods left.
std::string expiryPhrase(Instant until, Instant now);
std::optional<std::string> acceptanceNotice(const InvitationAcceptOutcome& outcome);

}  // namespace dovede::SettingsInvitationProjection
