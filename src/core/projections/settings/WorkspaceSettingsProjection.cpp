/*
 * Decides which shared workspaces are listed, in what order, and what is said about each.
 * isInsideRestoreWindow is the single test for listing; visibleOrder applies it and sorts
 * pointers, and visibleWorkspaces wraps that for callers who need copies. The remaining functions
 * each read one workspace and derive its summary text or the reason an action is unavailable.
 */
#include "core/projections/settings/WorkspaceSettingsProjection.hpp"

#include <algorithm>

#include "core/support/text/DovedeTextOrder.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::WorkspaceSettingsProjection {

bool isInsideRestoreWindow(const SharedWorkspace& workspace, Instant now) {
    // The window is 129,600 seconds, or 36 hours: a project deleted at midnight is listed until
    // just before noon of the following day and drops out at noon exactly.
    return !workspace.deletedAt || workspace.deletedAt->addingSeconds(restoreWindowSeconds) > now;
}

// The pointers passed in must not be null, and those returned are the same ones, so the workspaces
// must outlive the result.
std::vector<const SharedWorkspace*> visibleOrder(const std::vector<const SharedWorkspace*>& workspaces, Instant now,
                                                 std::string_view localeID) {
    // The name key and id text are built once per workspace, not anew in each comparison.
    struct Keyed {
        std::string nameKey;
        std::string idText;
        const SharedWorkspace* workspace;
    };
    std::vector<Keyed> kept;
    kept.reserve(workspaces.size());
    for (const SharedWorkspace* workspace : workspaces) {
        if (!isInsideRestoreWindow(*workspace, now)) continue;
        kept.push_back({DovedeTextOrder::sortKey(workspace->name, localeID), workspace->id.uuidString(), workspace});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& lhs, const Keyed& rhs) {
        if (lhs.nameKey != rhs.nameKey) return lhs.nameKey < rhs.nameKey;
        // For two projects with equal name keys, one updated on Tuesday comes before one updated
        // on Monday; only equal update times leave the choice to the id.
        if (lhs.workspace->updatedAt != rhs.workspace->updatedAt) {
            return lhs.workspace->updatedAt > rhs.workspace->updatedAt;
        }
        return lhs.idText < rhs.idText;
    });
    std::vector<const SharedWorkspace*> visible;
    visible.reserve(kept.size());
    for (const auto& entry : kept) visible.push_back(entry.workspace);
    return visible;
}

std::vector<SharedWorkspace> visibleWorkspaces(const std::vector<SharedWorkspace>& workspaces, Instant now,
                                               std::string_view localeID) {
    std::vector<const SharedWorkspace*> pointed;
    pointed.reserve(workspaces.size());
    for (const auto& workspace : workspaces) pointed.push_back(&workspace);
    std::vector<SharedWorkspace> visible;
    for (const SharedWorkspace* workspace : visibleOrder(pointed, now, localeID)) visible.push_back(*workspace);
    return visible;
}

std::string membersLine(const SharedWorkspace& workspace) {
    const auto count = workspace.members.size();
    // Only a count of exactly one is singular, so an empty list reads "0 members". Pending
    // invitations are counted separately and are not part of this number.
    std::string line = std::to_string(count) + (count == 1 ? " member" : " members");
    const auto pending = std::count_if(workspace.invites.begin(), workspace.invites.end(),
                                       [](const SharedWorkspaceInvite& invite) {
                                           return invite.status == SharedWorkspaceInvite::pendingStatus;
                                       });
    if (pending > 0) line += ", " + std::to_string(pending) + " pending";
    return line;
}

std::string boardModeTitle(const SharedWorkspace& workspace) {
    // The emptiness test guards front(); a workspace without projects therefore reads as having
    // personal boards.
    if (!workspace.projects.empty() && workspace.projects.front().boardMode == ProjectBoardMode::collective) {
        return "Collective board";
    }
    return "Personal boards";
}

std::string summaryLine(const SharedWorkspace& workspace) {
    return membersLine(workspace) + " \u00B7 " + boardModeTitle(workspace);
}

std::optional<std::string> inviteRefusalReason(const SharedWorkspace& workspace) {
    // Deletion is tested before the role, so someone who is not the owner of a deleted project is
    // told of the deletion.
    if (workspace.deletedAt) return "This project is deleted. Restore it before inviting anyone.";
    if (workspace.role != SharedWorkspaceRole::owner) return "Only this project's owner can invite people.";
    return std::nullopt;
}

DestructiveAffordance leaveProjectAffordance(const SharedWorkspace& workspace, const std::optional<UUID>& viewerUserID) {
    DestructiveAffordance affordance;
    // The first condition that holds supplies the reason, so a deleted project owned by the viewer
    // reports the deletion and not the ownership transfer. Leaving is enabled only when none of
    // them holds.
    if (workspace.deletedAt) {
        affordance.disabledReason = "This project is deleted. Restore it before changing who is on it.";
    } else if (!viewerUserID) {
        // Only the presence of the id matters here; it is not compared with the members.
        affordance.disabledReason = "Checking your account — try again in a moment.";
    } else if (workspace.role == SharedWorkspaceRole::owner) {
        affordance.disabledReason = "Transfer ownership before leaving, or delete the project.";
    } else if (workspace.ownerTeam) {
        affordance.disabledReason =
            "You have access to this project through the team that owns it. Leave the team to give it up.";
    } else {
        affordance.isEnabled = true;
    }
    // The confirmation texts are filled in even when leaving is disabled, so callers have to go by
    // isEnabled.
    affordance.confirmTitle = "Leave " + IsolatedText::isolated(workspace.name) + "?";
    affordance.confirmMessage = "You will lose access to this project and its tasks. Someone still on it can invite you back.";
    affordance.confirmActionTitle = "Leave project";
    return affordance;
}

}  // namespace dovede::WorkspaceSettingsProjection
