/*
 * Decides what the project sheets and menus offer, from workspace data and a few flags passed in,
 * and keeps no state. The lifecycle part builds each action as either refused with a sentence or
 * merely waiting for work in flight, then arranges them by the viewer's role. The other parts
 * settle member rows and invitations, restoring a deleted project, and the create sheet's button
 * states. Permission to move or leave comes from the workspace projections, and this code turns
 * their answers into menu items.
 */
#include "core/projections/projects/ProjectActionsPresentation.hpp"

#include <algorithm>

#include "core/projections/projects/WorkspaceOwnerMoveProjection.hpp"
#include "core/projections/settings/WorkspaceSettingsProjection.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace ProjectActionsPresentation {

namespace {

// The reason is always set here, even if empty, which keeps a refusal distinct from the busy
// state, whose reason is none.
ProjectActionItem refused(ProjectActionItem::Kind kind, std::string reason) {
    return {kind, false, std::move(reason)};
}

// Allowed, waiting only for the work in flight.
ProjectActionItem busy(ProjectActionItem::Kind kind, bool isWorking) { return {kind, !isWorking, std::nullopt}; }

}  // namespace

ProjectActions actions(const SharedWorkspace& workspace, const std::optional<UUID>& viewerUserID, bool hasLocalProject,
                       bool isWorking) {
    using Kind = ProjectActionItem::Kind;
    const DestructiveAffordance moving = WorkspaceOwnerMoveProjection::moveAffordance(workspace, viewerUserID);
    // Starts from the allowed case and overrides it. A missing local project is reported before a
    // missing permission, and either refusal hides the busy state.
    ProjectActionItem move = busy(Kind::move, isWorking);
    if (!hasLocalProject) {
        move = refused(Kind::move, std::string(notHereReason));
    } else if (!moving.isEnabled) {
        move = refused(Kind::move, moving.disabledReason.value_or(std::string()));
    }

    // A member gets leave in place of delete and transfer; any other role goes on to the owner's
    // set below.
    if (workspace.role == SharedWorkspaceRole::member) {
        const DestructiveAffordance leaving =
            WorkspaceSettingsProjection::leaveProjectAffordance(workspace, viewerUserID);
        ProjectActionItem leave = busy(Kind::leave, isWorking);
        if (!hasLocalProject) {
            leave = refused(Kind::leave, std::string(notHereReason));
        } else if (!leaving.isEnabled) {
            leave = refused(Kind::leave, leaving.disabledReason.value_or(std::string()));
        }
        ProjectActions made{leave, {}};
        // A member who may not move the project sees no move item at all. One who may, but lacks
        // the local project, still sees it disabled with that reason.
        if (moving.isEnabled) made.menu.push_back(move);
        // Leave goes last, as the menu ends with the same item as the main button.
        made.menu.push_back(leave);
        return made;
    }

    ProjectActionItem remove = hasLocalProject ? busy(Kind::remove, isWorking)
                                               : refused(Kind::remove, std::string(notHereReason));
    // This refusal stands when the viewer is unknown or no other member is listed. With members A
    // and B and viewer A, B satisfies the test below and transfer becomes available.
    ProjectActionItem transfer = refused(Kind::transfer, std::string(inviteFirstReason));
    if (!hasLocalProject) {
        transfer = refused(Kind::transfer, std::string(notHereReason));
    } else if (viewerUserID &&
               std::any_of(workspace.members.begin(), workspace.members.end(),
                           [&](const SharedWorkspaceMember& member) { return member.userID != *viewerUserID; })) {
        transfer = busy(Kind::transfer, isWorking);
    }
    // The order is the menu's order, and delete is both the main button and the last item.
    return ProjectActions{remove, {transfer, move, remove}};
}

bool deleteConfirmationMatches(std::string_view typed, std::string_view name) {
    // For the name "Roadmap", " roadmap " matches, but "road map" does not, because inner spaces
    // count.
    return text::caseFolded(text::trimmed(typed)) == text::caseFolded(name);
}

}  // namespace ProjectActionsPresentation

namespace ProjectMembersPresentation {

std::string roleTitle(const SharedWorkspaceMember& member, const std::optional<UUID>& viewerUserID) {
    // The viewer's own row is tested before the role, so an owner looking at the list reads "You",
    // not "Owner".
    if (viewerUserID && member.userID == *viewerUserID) return "You";
    return member.role == SharedWorkspaceRole::owner ? "Owner" : "Member";
}

std::vector<SharedWorkspaceInvite> pendingInvites(const SharedWorkspace& workspace) {
    std::vector<SharedWorkspaceInvite> pending;
    for (const auto& invite : workspace.invites) {
        if (invite.status == SharedWorkspaceInvite::pendingStatus) pending.push_back(invite);
    }
    return pending;
}

bool offersInvite(const SharedWorkspace& workspace) {
    return !workspace.deletedAt && workspace.role == SharedWorkspaceRole::owner;
}

std::string inviteAddress(std::string_view typed) { return text::trimmed(typed); }

bool canSendInvite(std::string_view typed, bool isWorking) {
    // Tests the same trimmed text that inviteAddress returns, so the check and the address agree.
    return !isWorking && inviteAddress(typed).find('@') != std::string::npos;
}

}  // namespace ProjectMembersPresentation

namespace RecentlyDeletedPresentation {

RecentlyDeletedRestore restore(bool isOwner, bool hasLocalCopy) {
    // Ownership is tested first: someone who is not the owner gets this note even when a local
    // copy exists.
    if (!isOwner) return RecentlyDeletedRestore::noting("Only its owner can restore it.");
    if (hasLocalCopy) return RecentlyDeletedRestore::restore();
    return RecentlyDeletedRestore::noting("Restore it on a computer that has it.");
}

}  // namespace RecentlyDeletedPresentation

namespace CreateProjectPresentation {

bool canCreate(std::string_view typedName, bool isWorking, bool createdWithoutReporting) {
    // Once a project was created without reporting, creating stays disabled, so the same sheet
    // can't make a second one; dismissTitle then reads "Done".
    return !isWorking && !createdWithoutReporting && !text::isBlank(typedName);
}

Request request(bool canCreate, bool useWithAgents) {
    // A blocked create wins over the agents choice, so no confirmation is asked for a request that
    // can't proceed.
    if (!canCreate) return Request::nothing;
    return useWithAgents ? Request::confirmAgents : Request::create;
}

std::string createTitle(ProjectBoardMode boardMode, bool isWorking) {
    if (isWorking) return "Creating";
    return boardMode == ProjectBoardMode::collective ? "Create Collective Project" : "Create Project";
}

std::string dismissTitle(bool createdWithoutReporting) { return createdWithoutReporting ? "Done" : "Cancel"; }

}  // namespace CreateProjectPresentation

}  // namespace dovede
