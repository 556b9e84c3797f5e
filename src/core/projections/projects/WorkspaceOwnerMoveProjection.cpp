/*
 * Turns a shared project, its possible owners and the state of a move into the texts and choices
 * the move sheet needs. The functions keep no state and don't call one another; the caller carries
 * values between them. moveAffordance settles whether a move can start, destinations builds the
 * choices, confirmButton takes the chosen one back, and completionNotice words the result from a
 * count.
 */
#include "core/projections/projects/WorkspaceOwnerMoveProjection.hpp"
#include "core/support/text/IsolatedText.hpp"

#include <algorithm>

namespace dovede::WorkspaceOwnerMoveProjection {

DestructiveAffordance moveAffordance(const SharedWorkspace& workspace, const std::optional<UUID>& viewerUserID) {
    DestructiveAffordance affordance;
    affordance.confirmTitle = "Move " + IsolatedText::isolated(workspace.name);
    affordance.confirmMessage =
        "Its members then come from its new owner: a team's members reach it through the team, and a project of "
        "your own keeps only the people you invite.";
    affordance.confirmActionTitle = "Move project";
    const WorkspaceOwnership ownership = workspace.ownership();
    const auto* described = ownership.visibleTeam();
    // The first case that holds gives the reason, so a deleted project says so even while the
    // viewer is still unknown. Every refusal leaves isEnabled untouched; only the last branch sets
    // it.
    if (workspace.deletedAt) {
        affordance.disabledReason = "This project is deleted. Restore it before moving it.";
    } else if (!viewerUserID) {
        affordance.disabledReason = "Checking your account \u2014 try again in a moment.";
    } else if (!ownership.isTeamOwned() && workspace.role == SharedWorkspaceRole::member) {
        // Only the member role is turned away here; with any other role a project that no team
        // owns falls through to the enabled case.
        affordance.disabledReason = "Only this project's owner can move it.";
    } else if (ownership.isTeamOwned() && !described) {
        // Without a visible team there is neither a name to put in the sentence nor a role to
        // check, so this case must come before the one that reads them.
        affordance.disabledReason = "Only an owner of the team that owns this project can move it.";
    } else if (described && described->role != SharedWorkspaceRole::owner) {
        affordance.disabledReason = "Only an owner of " + described->name + " can move this project.";
    } else {
        affordance.isEnabled = true;
    }
    return affordance;
}

std::vector<WorkspaceMoveDestination> destinations(const SharedWorkspace& workspace,
                                                   const std::vector<WorkspaceBillingOwner>& owners,
                                                   const std::vector<SharedTeam>& teams) {
    // Stays empty when the workspace has an owner team id but no team record. Nothing is then left
    // out as the current owner, and the personal choice is offered too.
    std::optional<WorkspaceBillingOwner> current;
    if (workspace.ownerTeam) {
        current = WorkspaceBillingOwner::team(workspace.ownerTeam->id, workspace.ownerTeam->name);
    } else if (!workspace.ownerTeamID) {
        current = WorkspaceBillingOwner::personal();
    }
    std::vector<WorkspaceMoveDestination> offered;
    for (const auto& owner : owners) {
        if (current && owner == *current) continue;
        const auto teamID = owner.teamID();
        // An owner without a team id is the user personally, who needs no lookup among the teams.
        if (!teamID) {
            offered.push_back({owner, "Just me"});
            continue;
        }
        const auto team = std::find_if(teams.begin(), teams.end(), [&](const SharedTeam& known) { return known.id == *teamID; });
        if (team == teams.end() || team->deletedAt) continue;
        // The role that counts is the viewer's role in the receiving team, not in the project:
        // under the owners policy a team where the viewer is a member is skipped.
        if (team->projectCreationPolicy == TeamCreationPolicy::owners && team->role != SharedWorkspaceRole::owner) continue;
        offered.push_back({owner, owner.displayName()});
    }
    return offered;
}

MoveConfirmButton confirmButton(const SharedWorkspace& workspace, const std::optional<WorkspaceMoveDestination>& destination,
                                bool serverDemandedConfirmation, bool isWorking) {
    // Comes first because the warning below reads the destination's title; with nothing chosen the
    // button stays disabled even if the server has demanded confirmation.
    if (!destination) return {"Move project", false, false, false, std::nullopt};
    // The warning and the consent flag are set together, so consent to delete attachments is sent
    // only from a button that carries the warning.
    if (serverDemandedConfirmation) {
        return {"Move and Delete Files", true, !isWorking, true,
                "Moving \u201C" + IsolatedText::isolated(workspace.name) + "\u201D to " + IsolatedText::isolated(destination->title) +
                    " permanently deletes its remote attachments. This cannot be undone."};
    }
    return {"Move project", false, !isWorking, false, std::nullopt};
}

std::string completionNotice(std::int64_t attachmentsDeleted) {
    // Zero and negative counts both give the short notice; 1 gives "1 remote attachment deleted."
    // and 3 gives "3 remote attachments deleted."
    if (attachmentsDeleted < 1) return "Project moved.";
    return "Project moved. " + std::to_string(attachmentsDeleted) + " remote " +
           (attachmentsDeleted == 1 ? "attachment" : "attachments") + " deleted.";
}

}  // namespace dovede::WorkspaceOwnerMoveProjection
