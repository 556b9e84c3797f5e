#include "core/projections/settings/WorkspaceOwnerGrouping.hpp"

#include <algorithm>

#include "core/projections/settings/WorkspaceSettingsProjection.hpp"
#include "core/support/text/DovedeTextOrder.hpp"

namespace dovede::WorkspaceOwnerGrouping {

std::vector<WorkspaceOwnerGroup> groups(const std::vector<SharedWorkspace>& workspaces, Instant now,
                                        std::string_view localeID) {
    // Owners in the order first met; a team is the same owner only by both id and name.
    std::vector<WorkspaceOwnerGroup> grouped;
    for (const auto& workspace : workspaces) {
        if (!WorkspaceSettingsProjection::isInsideRestoreWindow(workspace, now)) continue;
        const WorkspaceBillingOwner owner = workspace.billingOwner();
        // Someone else's personal project is not the user's own: it is listed apart.
        const bool sharedWithViewer = !owner.isTeam() && workspace.role != SharedWorkspaceRole::owner;
        auto group = std::find_if(grouped.begin(), grouped.end(), [&](const WorkspaceOwnerGroup& candidate) {
            return candidate.owner == owner && candidate.isSharedWithViewer == sharedWithViewer;
        });
        if (group == grouped.end()) group = grouped.insert(grouped.end(), WorkspaceOwnerGroup{owner, {}, sharedWithViewer});
        group->workspaces.push_back(workspace);
    }
    for (auto& group : grouped) {
        group.workspaces = WorkspaceSettingsProjection::visibleWorkspaces(group.workspaces, now, localeID);
    }
    struct Keyed {
        bool isTeam;
        bool isSharedWithViewer;
        std::string nameKey;
        std::string idText;
        WorkspaceOwnerGroup* group;
    };
    std::vector<Keyed> keyed;
    for (auto& group : grouped) {
        keyed.push_back({group.owner.isTeam(), group.isSharedWithViewer,
                         group.owner.isTeam() ? DovedeTextOrder::sortKey(group.owner.displayName(), localeID)
                                              : std::string(),
                         group.owner.id(), &group});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& lhs, const Keyed& rhs) {
        if (lhs.isTeam != rhs.isTeam) return lhs.isTeam;
        if (lhs.isSharedWithViewer != rhs.isSharedWithViewer) return rhs.isSharedWithViewer;
        if (lhs.nameKey != rhs.nameKey) return lhs.nameKey < rhs.nameKey;
        return lhs.idText < rhs.idText;
    });
    std::vector<WorkspaceOwnerGroup> ordered;
    ordered.reserve(keyed.size());
    for (auto& entry : keyed) ordered.push_back(std::move(*entry.group));
    return ordered;
}

}  // namespace dovede::WorkspaceOwnerGrouping
