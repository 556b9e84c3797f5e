/*
 * Turns a workspace snapshot into the lists and counts that concern one person. The inbox,
 * decided, tagged and thread queries unwrap their optional argument and hand the work to a
 * projection factory, so the factories are only called with a real identifier. The blocker list
 * and the sidebar badge are computed here by walking the snapshot directly. The functions keep no
 * state and do not call each other, so they can be called in any order; results agree with one
 * another only when the caller passes the same snapshot, viewer and moment.
 */
#include "core/projections/headsup/HeadsUpQueries.hpp"

#include <algorithm>

#include "core/projections/assumptions/AssumptionProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpDecidedProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"

namespace dovede::HeadsUpQueries {

std::vector<HeadsUpItem> items(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& viewer, Instant now,
                               const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                               std::optional<HeadsUpItemKind> filter, const std::unordered_map<PersonID, std::string>& toldApartNames) {
    if (!viewer) return {};
    auto found = HeadsUpProjectionFactory::items(snapshot, *viewer, now, blockerOwnerNames, toldApartNames);
    // The filter runs on the finished inbox, so it cannot change how items are built or ordered:
    // erase_if keeps the remaining ones in their relative order.
    if (filter) std::erase_if(found, [&](const HeadsUpItem& item) { return item.kind() != *filter; });
    return found;
}

std::vector<RecentlyDecidedItem> recentlyDecided(const WorkspaceSnapshot& snapshot,
                                                 const std::optional<PersonID>& viewer, Instant now,
                                                 const std::unordered_map<PersonID, std::string>& toldApartNames) {
    if (!viewer) return {};
    // The window is in seconds: 1209600 / 86400 = 14 days counted back from `now`. The limit of 20
    // is passed along with it, so both bounds are set in the header and not here.
    return HeadsUpDecidedProjectionFactory::items(snapshot, *viewer, now, recentlyDecidedWindow, recentlyDecidedLimit,
                                                  toldApartNames);
}

std::vector<AssumptionCardProjection> taggedCards(const WorkspaceSnapshot& snapshot,
                                                  const std::optional<PersonID>& viewer,
                                                  std::optional<AssumptionFilter> filter, Instant now) {
    if (!viewer) return {};
    return AssumptionProjectionFactory::taggedCards(snapshot, *viewer, filter, now);
}

AssumptionMetricsProjection taggedMetrics(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& viewer) {
    // Metrics are a value and not a list, so a missing viewer needs an explicit zero instead of an
    // empty result.
    if (!viewer) return AssumptionMetricsProjection::zero();
    return AssumptionProjectionFactory::taggedMetrics(snapshot, *viewer);
}

std::vector<AssumptionThreadEntryProjection> thread(const WorkspaceSnapshot& snapshot,
                                                    const std::optional<AssumptionID>& assumptionID,
                                                    const std::unordered_map<PersonID, std::string>& toldApartNames) {
    if (!assumptionID) return {};
    return AssumptionProjectionFactory::thread(*assumptionID, snapshot, toldApartNames);
}

HeadsUpRows rows(const WorkspaceSnapshot& snapshot, const ReplyViewer& viewer, Instant now,
                 const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames, const std::unordered_map<PersonID, std::string>& toldApartNames) {
    // The viewer goes into the result before the person is looked up, so a caller gets it back
    // even when there are no rows.
    HeadsUpRows rows{viewer, {}};
    const auto* account = viewer.agent.account();
    // Both steps can fail separately: there may be no account, or an account without a person. The
    // pointer has to be tested first, since the second test reads through it.
    if (account != nullptr && account->person) {
        rows.items =
            HeadsUpProjectionFactory::items(snapshot, *account->person, now, blockerOwnerNames, toldApartNames);
    }
    return rows;
}

std::vector<BlockerInboxItem> blockersAwaitingMe(const WorkspaceSnapshot& snapshot,
                                                 const std::optional<PersonID>& viewer) {
    if (!viewer) return {};
    std::vector<BlockerInboxItem> items;
    for (const auto& [itemID, blocker] : snapshot.blockers) {
        if (blocker.ownerID == viewer) items.push_back(BlockerInboxItem{itemID, blocker});
    }
    // The snapshot's map order is not a display order, hence the sort. Waits starting at 100, none
    // and 40 come out as 40, 100, none.
    std::sort(items.begin(), items.end(), [](const BlockerInboxItem& lhs, const BlockerInboxItem& rhs) {
        const auto& a = lhs.blocker.waitingSince;
        const auto& b = rhs.blocker.waitingSince;
        // When just one side has a date, that side goes first. Past this line both have one or
        // neither does, which is why the next line tests only `a` before reading both.
        if (a.has_value() != b.has_value()) return a.has_value();
        if (a && *a != *b) return *a < *b;
        // Task identifiers are the map's keys and so differ, which makes the order total and the
        // same on each call.
        return lhs.id < rhs.id;
    });
    return items;
}

std::optional<std::int64_t> sidebarNotificationCount(NavigationSection section, const WorkspaceSnapshot& snapshot,
                                                     const std::optional<PersonID>& viewer,
                                                     const std::unordered_set<WorkItemID>& personalItemIDs,
                                                     std::size_t pendingInvitationCount) {
    std::int64_t count = 0;
    switch (section) {
        case NavigationSection::work: {
            if (!viewer) return std::nullopt;
            // Read in place: the count needs no order and no copy of any task.
            for (const auto& id : personalItemIDs) {
                // Each identifier must exist in this snapshot, because at() throws on a missing
                // key; pass a set taken from the same snapshot.
                const WorkItem& item = snapshot.workItems.at(id);
                if (item.status == WorkStatus::complete) continue;
                const auto& affected = item.affectedPersonIDs;
                // Searching for the first match counts a task once, even if the viewer were listed
                // in it twice.
                if (std::find(affected.begin(), affected.end(), *viewer) != affected.end()) ++count;
            }
            break;
        }
        // The invitations are the account's, not a person's: no viewer is needed.
        case NavigationSection::settings: count = static_cast<std::int64_t>(pendingInvitationCount); break;
        // The heads-up and momentum counts come with the features that own those lists.
        case NavigationSection::headsUp:
        case NavigationSection::meetings:
        case NavigationSection::momentum: return std::nullopt;
    }
    // Zero becomes no value, so a caller never has to tell an empty badge from a badge reading 0.
    if (count == 0) return std::nullopt;
    return count;
}

}  // namespace dovede::HeadsUpQueries
