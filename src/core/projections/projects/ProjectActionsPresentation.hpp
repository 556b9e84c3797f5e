#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/projections/projects/ProjectActions.hpp"
#include "core/projections/projects/RecentlyDeletedRestore.hpp"

// Which lifecycle actions a shared project offers and why one is not, the typed name that
// confirms a deletion.
namespace dovede::ProjectActionsPresentation {

// `hasLocalProject`: this computer holds a local project bound to the workspace;
// `isWorking`: a shared-workspace operation is in flight.
ProjectActions actions(const SharedWorkspace& workspace, const std::optional<UUID>& viewerUserID, bool hasLocalProject,
                       bool isWorking);
// Trimmed at both ends and compared without regard to letter case.
bool deleteConfirmationMatches(std::string_view typed, std::string_view name);

inline constexpr std::string_view notHereReason = "This project isn't on this computer yet.";
inline constexpr std::string_view inviteFirstReason = "Invite someone first: ownership goes to another member.";

}  // namespace dovede::ProjectActionsPresentation

// The members list of a project's detail and the invitation address.
namespace dovede::ProjectMembersPresentation {

// "You" for the viewer's own row, else "Owner" or "Member".
std::string roleTitle(const SharedWorkspaceMember& member, const std::optional<UUID>& viewerUserID);
// The invites whose status is exactly "pending", in stored order.
std::vector<SharedWorkspaceInvite> pendingInvites(const SharedWorkspace& workspace);
inline constexpr std::string_view pendingInviteLine = "Invited";
inline constexpr std::string_view pendingInviteRole = "Pending";
// Only an owner of a live project invites.
bool offersInvite(const SharedWorkspace& workspace);
// What is sent: the typed text trimmed.
std::string inviteAddress(std::string_view typed);
// Not while working; otherwise when the trimmed text holds "@".
bool canSendInvite(std::string_view typed, bool isWorking);

}  // namespace dovede::ProjectMembersPresentation

namespace dovede::RecentlyDeletedPresentation {

RecentlyDeletedRestore restore(bool isOwner, bool hasLocalCopy);
// The heading of the deleted local projects.
inline constexpr std::string_view localGroupTitle = "On this computer";

}  // namespace dovede::RecentlyDeletedPresentation

// The create-project sheet's enabling rule and button titles.
namespace dovede::CreateProjectPresentation {

enum class Request : std::uint8_t { nothing, confirmAgents, create };

bool canCreate(std::string_view typedName, bool isWorking, bool createdWithoutReporting);
Request request(bool canCreate, bool useWithAgents);
std::string createTitle(ProjectBoardMode boardMode, bool isWorking);
std::string dismissTitle(bool createdWithoutReporting);

}  // namespace dovede::CreateProjectPresentation
