/*
 * Sorts workspaces into groups by owner, then orders both the contents of the groups and the
 * groups themselves. A first pass drops lapsed workspaces and collects pointers per owner,
 * WorkspaceSettingsProjection::visibleOrder arranges each collection, and a final sort over
 * precomputed keys arranges the groups. Copies of workspaces are made only once their order is
 * settled.
 */
#include "core/projections/settings/WorkspaceOwnerGrouping.hpp"

#include <algorithm>

#include "core/projections/settings/WorkspaceSettingsProjection.hpp"
#include "core/support/text/DovedeTextOrder.hpp"

namespace dovede::WorkspaceOwnerGrouping {

// The pointers refer to elements of the caller's vector, which outlives this call, and the result
// holds copies, so none of them escapes.
std::vector<WorkspaceOwnerGroup> groups(const std::vector<SharedWorkspace>& workspaces, Instant now,
                                        std::string_view localeID) {
    std::vector<const SharedWorkspace*> pointed;
    pointed.reserve(workspaces.size());
    for (const auto& workspace : workspaces) pointed.push_back(&workspace);
    return groups(pointed, now, localeID);
}

std::vector<WorkspaceOwnerGroup> groups(const std::vector<const SharedWorkspace*>& workspaces, Instant now,
                                        std::string_view localeID) {
    // Owners in the order first met; a team is the same owner only by both id and name.
    // Each group's workspaces are pointed to until they are put in order, then copied once.
    std::vector<WorkspaceOwnerGroup> grouped;
    // Runs parallel to grouped: members[i] belongs to grouped[i], so the two must grow together.
    std::vector<std::vector<const SharedWorkspace*>> members;
    for (const SharedWorkspace* pointed : workspaces) {
        const SharedWorkspace& workspace = *pointed;
        // visibleOrder applies the same test later, but without it here an owner whose workspaces
        // have all lapsed would still get a group, and an empty one.
        if (!WorkspaceSettingsProjection::isInsideRestoreWindow(workspace, now)) continue;
        const WorkspaceBillingOwner owner = workspace.billingOwner();
        // Someone else's personal project is not the user's own: it is listed apart.
        const bool sharedWithViewer = !owner.isTeam() && workspace.role != SharedWorkspaceRole::owner;
        auto group = std::find_if(grouped.begin(), grouped.end(), [&](const WorkspaceOwnerGroup& candidate) {
            return candidate.owner == owner && candidate.isSharedWithViewer == sharedWithViewer;
        });
        if (group == grouped.end()) {
            // Inserting can move the elements, so the iterator is replaced by the one insert
            // returns; the index computed below depends on that.
            group = grouped.insert(grouped.end(), WorkspaceOwnerGroup{owner, {}, sharedWithViewer});
            members.emplace_back();
        }
        members[static_cast<std::size_t>(group - grouped.begin())].push_back(pointed);
    }
    for (std::size_t index = 0; index < grouped.size(); ++index) {
        const auto visible = WorkspaceSettingsProjection::visibleOrder(members[index], now, localeID);
        auto& listed = grouped[index].workspaces;
        listed.reserve(visible.size());
        for (const SharedWorkspace* workspace : visible) listed.push_back(*workspace);
    }
    // Holds the sort keys so that each is computed once per group rather than at each comparison.
    // The group pointer leads into grouped, which must not grow or be reordered from here on.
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
        // Returning the right-hand flag puts false before true, so the viewer's own group precedes
        // those shared by others. Team groups all carry false and go on to the name.
        if (lhs.isSharedWithViewer != rhs.isSharedWithViewer) return rhs.isSharedWithViewer;
        if (lhs.nameKey != rhs.nameKey) return lhs.nameKey < rhs.nameKey;
        // Groups without a team have an empty name key, so among them the id text decides.
        return lhs.idText < rhs.idText;
    });
    std::vector<WorkspaceOwnerGroup> ordered;
    ordered.reserve(keyed.size());
    // Each group is moved out through its one pointer, and grouped is not read afterwards.
    for (auto& entry : keyed) ordered.push_back(std::move(*entry.group));
    return ordered;
}

}  // namespace dovede::WorkspaceOwnerGrouping
