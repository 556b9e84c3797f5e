/*
 * Turns the shared workspaces, the invitation count and the deleted local projects into the
 * sidebar's list, then answers questions about that list. The flat sequence from `order()` is what
 * selecting and stepping both work on, so the keyboard and the kept selection agree on which
 * entries exist. `detail` passes its selection through `selection` first, so a vanished entry
 * falls back there by the same rule. Nothing is stored between calls: the caller holds the
 * selection and hands it back in.
 */
#include "core/projections/projects/ProjectsPanePresentation.hpp"

#include <algorithm>

#include "core/projections/settings/WorkspaceOwnerGrouping.hpp"
#include "core/projections/settings/WorkspaceSettingsProjection.hpp"

namespace dovede {

std::vector<ProjectsPaneSelection> ProjectsPaneList::order() const {
    std::vector<ProjectsPaneSelection> entries;
    if (showsInvitations()) entries.push_back(ProjectsPaneSelection::invitations());
    for (const auto& group : groups) {
        for (const auto& workspace : group.workspaces) entries.push_back(ProjectsPaneSelection::project(workspace.id));
    }
    if (showsRecentlyDeleted()) entries.push_back(ProjectsPaneSelection::recentlyDeleted());
    return entries;
}

// The pointer leads into `groups`, so it holds only while this list lives and its groups stay
// unchanged. `workspace` copies for callers that need to keep the value.
const SharedWorkspace* ProjectsPaneList::findWorkspace(const UUID& workspaceID) const {
    for (const auto& group : groups) {
        for (const auto& workspace : group.workspaces) {
            if (workspace.id == workspaceID) return &workspace;
        }
    }
    return nullptr;
}

std::optional<SharedWorkspace> ProjectsPaneList::workspace(const std::optional<ProjectsPaneSelection>& selection) const {
    if (!selection || !selection->isProject()) return std::nullopt;
    if (const auto* found = findWorkspace(selection->workspaceID)) return *found;
    return std::nullopt;
}

namespace ProjectsPanePresentation {

ProjectsPaneList list(const std::vector<SharedWorkspace>& workspaces, int invitationCount,
                      std::vector<WorkspaceProject> deletedLocal, Instant now, std::string_view localeID) {
    ProjectsPaneList made;
    made.invitationCount = invitationCount;
    made.deletedLocal = std::move(deletedLocal);
    // The live workspaces are pointed to: the groups copy each once, where it is listed.
    std::vector<const SharedWorkspace*> live;
    live.reserve(workspaces.size());
    for (const auto& workspace : workspaces) {
        if (!workspace.deletedAt) {
            // These pointers lead into the caller's vector, which must stay unchanged until the
            // grouping below has read them.
            live.push_back(&workspace);
        } else if (workspace.deletedAt->addingSeconds(WorkspaceLifecycle::retention) > now) {
            // A workspace deleted Monday at 12:00 is listed until just before Wednesday 00:00,
            // given 36 hours of retention. From then on it matches neither branch and appears
            // nowhere in the list.
            made.deletedShared.push_back(workspace);
        }
    }
    // Both dates can be dereferenced unchecked because only workspaces with a deletion date were
    // pushed. The id breaks ties, so the order does not depend on how the input was sorted.
    std::stable_sort(made.deletedShared.begin(), made.deletedShared.end(),
                     [](const SharedWorkspace& lhs, const SharedWorkspace& rhs) {
                         if (*lhs.deletedAt != *rhs.deletedAt) return *lhs.deletedAt > *rhs.deletedAt;
                         return lhs.id.uuidString() < rhs.id.uuidString();
                     });
    made.groups = WorkspaceOwnerGrouping::groups(live, now, localeID);
    return made;
}

std::optional<ProjectsPaneSelection> selection(const std::optional<ProjectsPaneSelection>& keeping,
                                               const ProjectsPaneList& list) {
    const auto order = list.order();
    if (keeping && std::find(order.begin(), order.end(), *keeping) != order.end()) return keeping;
    // The invitations come first in the order, yet a project is preferred: with invitations, A and
    // B listed and nothing kept, A is selected. The invitations win only when there is no project.
    const auto firstProject = std::find_if(order.begin(), order.end(),
                                           [](const ProjectsPaneSelection& entry) { return entry.isProject(); });
    if (firstProject != order.end()) return *firstProject;
    if (!order.empty()) return order.front();
    return std::nullopt;
}

std::optional<ProjectsPaneSelection> selectionAfterChange(const std::optional<ProjectsPaneSelection>& keeping,
                                                          const std::vector<ProjectsPaneSelection>& previousOrder,
                                                          const ProjectsPaneList& list,
                                                          const std::optional<UUID>& openWorkspaceID) {
    if (!previousOrder.empty() && openWorkspaceID) {
        const auto opened = ProjectsPaneSelection::project(*openWorkspaceID);
        const auto workspace = list.workspace(opened);
        const bool appeared = std::find(previousOrder.begin(), previousOrder.end(), opened) == previousOrder.end();
        // Absence from the previous order is not enough, since an open workspace that is not
        // listed now would pass that test too. The lookup proves it is a live entry, and the role
        // leaves out projects of other people.
        if (appeared && workspace && workspace->role == SharedWorkspaceRole::owner) return opened;
    }
    return selection(keeping, list);
}

ProjectsPaneDetail detail(const std::optional<ProjectsPaneSelection>& selected, const ProjectsPaneList& list) {
    const auto kept = selection(selected, list);
    if (!kept) return ProjectsPaneDetail::empty();
    switch (kept->kind) {
        case ProjectsPaneSelection::Kind::invitations: return ProjectsPaneDetail::invitations();
        case ProjectsPaneSelection::Kind::recentlyDeleted: return ProjectsPaneDetail::recentlyDeleted();
        case ProjectsPaneSelection::Kind::project: break;
    }
    // `workspace` returns a copy, so moving out of it leaves the list untouched.
    if (auto workspace = list.workspace(kept)) return ProjectsPaneDetail::project(std::move(*workspace));
    return ProjectsPaneDetail::empty();
}

std::optional<ProjectsPaneSelection> step(const std::optional<ProjectsPaneSelection>& from, int by,
                                          const ProjectsPaneList& list) {
    const auto order = list.order();
    if (order.empty()) return std::nullopt;
    const auto found = from ? std::find(order.begin(), order.end(), *from) : order.end();
    // A selection that is no longer listed is treated like none.
    if (found == order.end()) return by < 0 ? order.back() : order.front();
    // Signed arithmetic keeps a step before the start negative instead of wrapping to a huge
    // index. With four entries, index 3 and +1 give 4, clamped to 3; index 0 and −1 give −1,
    // clamped to 0.
    const auto index = static_cast<long long>(found - order.begin()) + by;
    return order[static_cast<std::size_t>(std::clamp(index, 0LL, static_cast<long long>(order.size()) - 1))];
}

bool reportsAgents(const SharedWorkspace& workspace, const std::unordered_map<UUID, AgentReportingState>& states) {
    if (workspace.projects.empty()) return false;
    // A project without an entry in `states` counts as not reporting.
    const auto found = states.find(workspace.projects.front().id);
    return found != states.end() && found->second.isOn();
}

std::string groupTitle(const WorkspaceOwnerGroup& group) {
    if (group.isSharedWithViewer) return "Shared with you";
    return group.owner.displayName();
}

std::string peopleLine(const SharedWorkspace& workspace) {
    const bool anyPending = std::any_of(workspace.invites.begin(), workspace.invites.end(), [](const auto& invite) {
        return invite.status == SharedWorkspaceInvite::pendingStatus;
    });
    // One member with one pending invite gets the members line, as does a workspace whose member
    // list is empty.
    if (anyPending || workspace.members.size() != 1) return WorkspaceSettingsProjection::membersLine(workspace);
    return "Just you";
}

std::string rowSubtitle(const SharedWorkspace& workspace, bool isOpen) {
    return isOpen ? "Open \u00B7 " + peopleLine(workspace) : peopleLine(workspace);
}

std::string ownerLine(const SharedWorkspace& workspace) {
    // The team is checked before the role, so the owner of a team's workspace reads the team's
    // name and not "Yours".
    if (workspace.ownerTeam) return "Owned by " + workspace.ownerTeam->name;
    return workspace.role == SharedWorkspaceRole::owner ? "Yours" : "Shared with you";
}

std::string roleTitle(const SharedWorkspace& workspace) {
    return workspace.role == SharedWorkspaceRole::owner ? "Owner" : "Member";
}

}  // namespace ProjectsPanePresentation

}  // namespace dovede
