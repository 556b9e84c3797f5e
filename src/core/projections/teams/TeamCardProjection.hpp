#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/teams/CompanyLinkAffordance.hpp"
#include "core/models/teams/DestructiveAffordance.hpp"
#include "core/models/teams/SharedTeam.hpp"
#include "core/models/teams/TeamMemberRow.hpp"

// Everything a team card shows, from one team and the viewer's user id: which teams are
// listed, the counts, the roster rows with the viewer's permissions, the company link and
// leaving. Who may do what follows from the viewer's own role in the team and the
// members' roles only; while the viewer is unknown nothing counts as the viewer's own.
// Names are ordered as the given locale orders them, ignoring case.
namespace dovede::TeamCardProjection {

inline constexpr std::string_view companyLinkExplanation =
    "A label shared with Yondel. Linking doesn't move projects or change who can see what.";
inline constexpr std::string_view companyLinkHelp = "Link this team to the company you manage in Yondel";
inline constexpr std::string_view nonOwnerNotice = "Only team owners can invite people.";
inline constexpr std::string_view lastOwnerLeaveNotice =
    "You are this team's only owner. Promote someone else before leaving.";
inline constexpr std::string_view unknownViewerReason = "Checking your account — try again in a moment.";

// The teams not deleted, by name, then by id text.
std::vector<SharedTeam> visibleTeams(const std::vector<SharedTeam>& teams, std::string_view localeID);
// "3 projects · 1 person".
std::string summaryLine(const SharedTeam& team);
// "2 pending invitations"; none without a pending invitation.
std::optional<std::string> pendingInvitesLine(const SharedTeam& team);
// Owners first, each group by label.
std::vector<TeamMemberRow> memberRows(const SharedTeam& team, const std::optional<UUID>& viewerUserID,
                                      std::string_view localeID);
CompanyLinkAffordance companyLinkAffordance(const SharedTeam& team);
DestructiveAffordance leaveAffordance(const SharedTeam& team, const std::optional<UUID>& viewerUserID);

}  // namespace dovede::TeamCardProjection
